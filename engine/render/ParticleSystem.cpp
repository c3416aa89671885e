/*
 * Runs a particle emitter described by a plist file. Loading copies the settings, finds a texture
 * and starts the updates; each update emits what is due, then ages, moves or removes the live
 * particles, and draw() turns those left into one indexed triangle list. Particles store an offset
 * from their birth point together with the emitter's position at birth, and the position type
 * decides how draw() combines the two. Stopping ends emission only: live particles run out first,
 * and an emitter set to remove itself leaves its parent after the last one.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/core/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/io/ImageInfo.h"
#include "engine/core/Renderer.h"

namespace pe {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
constexpr float kSameAsStart = -1;  // an end size of -1 keeps the start size

// One generator for every emitter, apart from the C library's rand().
std::minstd_rand& particleRandom() {
    // The fixed seed gives the same sequence in each run. The emitters share it, so adding one
    // shifts the numbers the others get.
    static std::minstd_rand gen(0x5EED);
    return gen;
}

// Uniform in [-1, 1].
float random11() {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    return d(particleRandom());
}

// Spreads evenly around the base: 10 with variance 2 gives 8 to 12.
float vary(float base, float variance) { return base + variance * random11(); }

ParticleColor varyColor(const ParticleColor& base, const ParticleColor& variance) {
    auto c = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return {c(vary(base.r, variance.r)), c(vary(base.g, variance.g)), c(vary(base.b, variance.b)),
            c(vary(base.a, variance.a))};
}

// Textures decode with straight alpha; a file written for premultiplied
// images (source factor ONE) gets the straight equivalent.
BlendFunc straightAlpha(BlendFunc b) {
    // ONE with ZERO is a plain overwrite with no alpha involved, so it stays as it is.
    if (b.src == blend::ONE && b.dst != blend::ZERO) b.src = blend::SRC_ALPHA;
    return b;
}

ParticleSystem::PositionType readPositionType(std::string_view xml, std::string_view name) {
    // Not every description has it; the common tools default to free.
    std::optional<PlistValue> root = parsePlist(xml, name);
    int t = root ? (*root)["positionType"].asInt(0) : 0;
    if (t == 1) return ParticleSystem::PositionType::RELATIVE;
    if (t == 2) return ParticleSystem::PositionType::GROUPED;
    return ParticleSystem::PositionType::FREE;
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(std::string_view plistFile) {
    auto* p = autoreleased(new ParticleSystemQuad());
    // The result is not checked: a description that cannot be loaded still gives a node, not null.
    p->initWithFile(plistFile);
    return p;
}

ParticleSystem::~ParticleSystem() {
    if (texture_) texture_->release();
}

bool ParticleSystem::initWithFile(std::string_view plistFile) {
    std::optional<std::vector<uint8_t>> bytes = readAsset(plistFile);
    if (!bytes) {
        reportMissingAsset("particle description", plistFile);
        return false;
    }
    config_ = parseParticleConfig(asText(*bytes), plistFile);
    if (!config_.ok) return false;
    fileName_ = std::string(plistFile);
    positionType_ = readPositionType(asText(*bytes), plistFile);
    duration_ = config_.duration;
    emissionRate_ = config_.emissionRate;
    setTotalParticles(config_.maxParticles);
    blend_ = straightAlpha(config_.blendFunc);
    // The file's source position is where the emitter starts.
    setPosition(config_.sourcePosition);
    loadTexture(plistFile);
    active_ = true;
    scheduleUpdate();
    return true;
}

void ParticleSystem::loadTexture(std::string_view plistFile) {
    std::string dir = std::filesystem::path(plistFile).parent_path().string();
    std::string name = config_.textureFileName;
    // The texture name is relative to the description: "fx/fire.plist" naming "fire.png" looks for
    // "fx/fire.png".
    if (!dir.empty() && !name.empty()) name = dir + "/" + name;
    TextureCache& cache = TextureCache::instance();
    Texture* t = name.empty() ? nullptr : cache.getTextureForKey(name);
    // The order is cache, asset, embedded picture. With no embedded data addImage is tried even
    // for a missing asset, as there is nothing else to fall back on.
    if (!t && !name.empty() && (assetExists(name) || config_.textureImageData.empty())) t = cache.addImage(name);
    if (!t && !config_.textureImageData.empty()) {
        // The picture travels inside the description.
        std::string key = name.empty() ? std::string(plistFile) + "#texture" : name;
        Size size = readPngSize(std::span<const uint8_t>(config_.textureImageData)).value_or(Size{});
        t = Texture::createFromEncoded(key, config_.textureImageData, size);
        cache.addTexture(key, t);
    }
    if (!t && name.empty()) log("particle description %.*s names no texture", static_cast<int>(plistFile.size()), plistFile.data());
    // The emitter holds its own reference, released in the destructor.
    if (t) t->retain();
    texture_ = t;
}

void ParticleSystem::setTotalParticles(int n) {
    totalParticles_ = std::max(n, 0);
    // Lowering the limit drops the surplus particles at once, from the end of the list.
    if (particles_.size() > static_cast<size_t>(totalParticles_)) particles_.resize(static_cast<size_t>(totalParticles_));
    particles_.reserve(static_cast<size_t>(totalParticles_));
}

// --- running --------------------------------------------------------------------

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    // Without a valid description there is nothing to emit, so the emitter is not started.
    if (!config_.ok) return;
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// The frame of reference for births and drawing: world space for FREE, the node's position in its
// parent for RELATIVE, and unused for GROUPED, whose particles move with the node.
Vec2 ParticleSystem::emitterPosition() const {
    switch (positionType_) {
        case PositionType::FREE: return convertToWorldSpace({0, 0});
        case PositionType::RELATIVE: return position_;
        default: return {};
    }
}

void ParticleSystem::emitParticle() {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, vary(c.particleLifespan, c.particleLifespanVariance));
    p.pos = {c.sourcePositionVariance.x * random11(), c.sourcePositionVariance.y * random11()};
    p.startPos = emitterPosition();

    // The rates below divide by the lifetime, which the variance can bring down to 0; the floor
    // keeps them finite.
    float life = std::max(p.timeToLive, 1e-6f);
    p.color = varyColor(c.startColor, c.startColorVariance);
    ParticleColor end = varyColor(c.finishColor, c.finishColorVariance);
    // Change per second: a channel going from 1 to 0 over 2 seconds gets -0.5.
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};

    p.size = std::max(0.0f, vary(c.startParticleSize, c.startParticleSizeVariance));
    if (c.finishParticleSize != kSameAsStart)
        p.deltaSize = (std::max(0.0f, vary(c.finishParticleSize, c.finishParticleSizeVariance)) - p.size) / life;

    p.rotation = vary(c.rotationStart, c.rotationStartVariance);
    p.deltaRotation = (vary(c.rotationEnd, c.rotationEndVariance) - p.rotation) / life;

    float angle = vary(c.angle, c.angleVariance) * kDegToRad;
    if (c.emitterType == ParticleConfig::kGravity) {
        float speed = vary(c.speed, c.speedVariance);
        p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = vary(c.radialAcceleration, c.radialAccelVariance);
        p.tangentialAccel = vary(c.tangentialAcceleration, c.tangentialAccelVariance);
        // Stored rotation is clockwise in degrees while atan2 runs counterclockwise, hence the
        // minus: a particle moving straight up gets -90.
        if (c.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
    } else {
        // The radius runs from the outer to the inner value over the life.
        p.radius = vary(c.maxRadius, c.maxRadiusVariance);
        p.deltaRadius = (vary(c.minRadius, c.minRadiusVariance) - p.radius) / life;
        p.angle = angle;
        p.degreesPerSecond = vary(c.rotatePerSecond, c.rotatePerSecondVariance) * kDegToRad;
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (config_.emitterType == ParticleConfig::kGravity) {
        Vec2 radial;
        // A particle exactly on its birth point has no outward direction, and dividing by its zero
        // length must be avoided.
        if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos / p.pos.length();
        // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
        Vec2 tangential{-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel};
        Vec2 accel = radial * p.radialAccel + tangential + config_.gravity;
        // The velocity is changed first and the move uses the new one; swapping the two lines
        // would alter the paths.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // The position comes from angle and radius alone, so the random start offset from
        // emitParticle is overwritten. Angle 0 lies to the left, at (-radius, 0).
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        float interval = 1 / emissionRate_;
        size_t total = static_cast<size_t>(totalParticles_);
        // Time is not saved up while the list is full, so room that opens later is not filled in
        // one burst.
        if (particles_.size() < total) emitCounter_ += dt;
        // Emits for the whole time that has built up and keeps the remainder: at 10 per second and
        // dt 0.25, two particles are born and 0.05 seconds carry over.
        while (particles_.size() < total && emitCounter_ > interval) {
            emitParticle();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        if (duration_ != DURATION_INFINITY && duration_ < elapsed_) stopSystem();
    }
    // Particles born just above are aged and moved by the same dt.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            advance(p, dt);
            ++i;
        } else {
            // The last particle fills the gap, which avoids shifting the rest. `i` stays put so
            // that the moved one is updated next; the drawing order may change.
            p = particles_.back();
            particles_.pop_back();
        }
    }
    if (!active_ && particles_.empty() && autoRemove_ && parent_) {
        // Leaving the parent inside our own update: the pool keeps us alive
        // until the frame ends.
        unscheduleUpdate();
        retain();
        autorelease();
        removeFromParent();
    }
}

// --- drawing ----------------------------------------------------------------------

void ParticleSystem::draw(Renderer& r, const Affine& world, float opacity) {
    if (!r.drawsPixels() || !texture_ || particles_.empty() || opacity <= 0) return;
    Vec2 here = emitterPosition();
    // The buffers are members, so their memory is reused from frame to frame.
    vertices_.clear();
    indices_.clear();
    for (const Particle& p : particles_) {
        // Free and relative particles stay where they were born when the emitter moves.
        Vec2 at = positionType_ == PositionType::GROUPED ? p.pos : p.pos - (here - p.startPos);
        float half = p.size / 2;
        float rad = -p.rotation * kDegToRad;  // clockwise degrees
        float cs = std::cos(rad), sn = std::sin(rad);
        auto corner = [&](float x, float y) { return world.apply({at.x + x * cs - y * sn, at.y + x * sn + y * cs}); };
        // Colours may drift outside 0 to 1 as they advance; they are clamped here, since a larger
        // value would wrap in a byte.
        auto ch = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        Color4B c{ch(p.color.r), ch(p.color.g), ch(p.color.b), ch(p.color.a * opacity)};
        int base = static_cast<int>(vertices_.size());
        vertices_.push_back({corner(-half, -half), {0, 1}, c});
        vertices_.push_back({corner(half, -half), {1, 1}, c});
        vertices_.push_back({corner(-half, half), {0, 0}, c});
        vertices_.push_back({corner(half, half), {1, 0}, c});
        // Two triangles share the diagonal between corners 1 and 2, so four vertices serve six
        // indices.
        for (int k : {0, 1, 2, 2, 1, 3}) indices_.push_back(base + k);
    }
    r.drawTriangles(texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                    static_cast<int>(indices_.size()), blend_);
}

NodeDescription ParticleSystem::describe() const {
    NodeDescription d;
    d.kind = "particles";
    d.image = fileName_;
    d.hasActive = true;
    d.active = active_;
    return d;
}

bool ParticleSystem::addFrameState(DrawState& s) const {
    // While it emits or has live particles, the picture can change with each update, so no state
    // is recorded for it.
    if (active_ || !particles_.empty()) return false;
    return Node::addDrawState(s);
}

}  // namespace pe
