/*
 * Turns a parsed property list into a ParticleConfig the engine can draw. Both public readers
 * parse quietly, then hand the root or the error to particlesFrom, which refuses a root that is no
 * emitter, copies the fields, bounds the numbers and unpacks an embedded texture. The order
 * matters: bounding works on fields already read, and a missing emission rate is worked out from
 * values already bounded. A list that is unusable as a whole gives a default config with ok false,
 * while odd numbers or a broken embedded texture are logged and the config still counts as good.
 */
#include "engine/io/ParticleDescription.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/io/Base64.h"
#include "engine/io/ImageInfo.h"

namespace pe {

namespace {

// Joins prefix and suffix into one key per component: "startColor" and "Red" look up
// "startColorRed". The order of the calls is the order of r, g, b, a in ParticleColor.
ParticleColor readColor(const PlistValue& d, std::string_view prefix) {
    auto component = [&](std::string_view suffix) {
        std::string key(prefix);
        key += suffix;
        return d[key].asFloat();
    };
    return {component("Red"), component("Green"), component("Blue"), component("Alpha")};
}

// The first of several spellings that the file has.
float readFloat(const PlistValue& d, std::initializer_list<std::string_view> keys, float def = 0) {
    // A spelling that is present ends the search even if its value is no number; the later
    // spellings are then not tried.
    for (std::string_view key : keys) {
        if (d.has(key)) return d[key].asFloat(def);
    }
    return def;
}

// Embedded textures are base64 of a gzip (or zlib) stream; some tools embed
// the image uncompressed.
std::optional<std::vector<uint8_t>> unpackTextureData(std::string_view base64) {
    std::optional<std::vector<uint8_t>> raw = decodeBase64(base64);
    if (!raw || raw->empty()) return std::nullopt;
    // A readable PNG header marks an image stored as it is. Any other bytes go to inflateBytes and
    // have to be a gzip or zlib stream.
    if (readPngSize(std::span<const uint8_t>(*raw))) return raw;
    return inflateBytes(*raw);
}

// Copies the dictionary field by field without judging the values, so keepWithinBounds has to run
// on the result before it is used. Keys are matched exactly, down to the lower-case x and y that
// end the position and gravity keys.
void readParticleFields(const PlistValue& d, ParticleConfig& c) {
    // asInt holds a number beyond int at the end of its range, so a huge count arrives as
    // 2147483647 and is cut to kMaxParticles later.
    c.maxParticles = d["maxParticles"].asInt(0);
    c.angle = d["angle"].asFloat();
    c.angleVariance = d["angleVariance"].asFloat();
    c.duration = d["duration"].asFloat(-1);
    // The defaults are the usual pair for colours already multiplied by their alpha.
    c.blendFunc = {d["blendFuncSource"].asInt(blend::ONE), d["blendFuncDestination"].asInt(blend::ONE_MINUS_SRC_ALPHA)};
    c.startColor = readColor(d, "startColor");
    c.startColorVariance = readColor(d, "startColorVariance");
    c.finishColor = readColor(d, "finishColor");
    c.finishColorVariance = readColor(d, "finishColorVariance");
    c.startParticleSize = d["startParticleSize"].asFloat();
    c.startParticleSizeVariance = d["startParticleSizeVariance"].asFloat();
    c.finishParticleSize = d["finishParticleSize"].asFloat();
    c.finishParticleSizeVariance = d["finishParticleSizeVariance"].asFloat();
    c.sourcePosition = {d["sourcePositionx"].asFloat(), d["sourcePositiony"].asFloat()};
    c.sourcePositionVariance = {d["sourcePositionVariancex"].asFloat(), d["sourcePositionVariancey"].asFloat()};
    c.speed = d["speed"].asFloat();
    c.speedVariance = d["speedVariance"].asFloat();
    c.particleLifespan = d["particleLifespan"].asFloat();
    c.particleLifespanVariance = d["particleLifespanVariance"].asFloat();
    c.emitterType = d["emitterType"].asInt(ParticleConfig::kGravity);
    c.gravity = {d["gravityx"].asFloat(), d["gravityy"].asFloat()};
    c.radialAcceleration = d["radialAcceleration"].asFloat();
    // Files spell this key in two ways; the bounds table and its notes know only the short one.
    c.radialAccelVariance = readFloat(d, {"radialAccelVariance", "radialAccelerationVariance"});
    c.tangentialAcceleration = d["tangentialAcceleration"].asFloat();
    c.tangentialAccelVariance = readFloat(d, {"tangentialAccelVariance", "tangentialAccelerationVariance"});
    c.rotationStart = d["rotationStart"].asFloat();
    c.rotationStartVariance = d["rotationStartVariance"].asFloat();
    c.rotationEnd = d["rotationEnd"].asFloat();
    c.rotationEndVariance = d["rotationEndVariance"].asFloat();
    c.rotationIsDir = d["rotationIsDir"].asBool(false);
    c.maxRadius = d["maxRadius"].asFloat();
    c.maxRadiusVariance = d["maxRadiusVariance"].asFloat();
    c.minRadius = d["minRadius"].asFloat();
    c.minRadiusVariance = d["minRadiusVariance"].asFloat();
    c.rotatePerSecond = d["rotatePerSecond"].asFloat();
    c.rotatePerSecondVariance = d["rotatePerSecondVariance"].asFloat();
    // An absent rate is filled in by keepWithinBounds, once pool size and lifespan are bounded.
    c.emissionRate = d["emissionRate"].asFloat();
    c.textureFileName = d["textureFileName"].asString();
    c.yCoordFlipped = d["yCoordFlipped"].asInt(1);
}

// ---- bounds ----

using FloatOf = float& (*)(ParticleConfig&);

// One row of the bounds table: the key named in a note, a way to reach the field, and an inclusive
// range. The field is a function because a member pointer cannot reach a nested float such as
// sourcePosition.x. least must not exceed most, or std::clamp is undefined, and each range in the
// table includes 0, which is what a NaN becomes.
struct FloatBound {
    const char* key;
    FloatOf field;
    float least, most;
};

using P = ParticleConfig;
// The lambda captures nothing, so it converts to FloatOf. The written return type is needed:
// without it the lambda would return a copy of the float and no longer match.
#define PE_FIELD(expr) [](ParticleConfig& c) -> float& { return c.expr; }

// Every real number of a description and the range the engine honours.
const FloatBound kFloatBounds[] = {
    {"angle", PE_FIELD(angle), -P::kMaxDegrees, P::kMaxDegrees},
    {"angleVariance", PE_FIELD(angleVariance), -P::kMaxDegrees, P::kMaxDegrees},
    {"duration", PE_FIELD(duration), -1, P::kMaxSeconds},
    {"startParticleSize", PE_FIELD(startParticleSize), 0, P::kMaxSize},
    {"startParticleSizeVariance", PE_FIELD(startParticleSizeVariance), -P::kMaxSize, P::kMaxSize},
    {"finishParticleSize", PE_FIELD(finishParticleSize), -1, P::kMaxSize},
    {"finishParticleSizeVariance", PE_FIELD(finishParticleSizeVariance), -P::kMaxSize, P::kMaxSize},
    {"sourcePositionx", PE_FIELD(sourcePosition.x), -P::kMaxDistance, P::kMaxDistance},
    {"sourcePositiony", PE_FIELD(sourcePosition.y), -P::kMaxDistance, P::kMaxDistance},
    {"sourcePositionVariancex", PE_FIELD(sourcePositionVariance.x), -P::kMaxDistance, P::kMaxDistance},
    {"sourcePositionVariancey", PE_FIELD(sourcePositionVariance.y), -P::kMaxDistance, P::kMaxDistance},
    {"speed", PE_FIELD(speed), -P::kMaxDistance, P::kMaxDistance},
    {"speedVariance", PE_FIELD(speedVariance), -P::kMaxDistance, P::kMaxDistance},
    {"particleLifespan", PE_FIELD(particleLifespan), 0, P::kMaxSeconds},
    {"particleLifespanVariance", PE_FIELD(particleLifespanVariance), -P::kMaxSeconds, P::kMaxSeconds},
    {"gravityx", PE_FIELD(gravity.x), -P::kMaxDistance, P::kMaxDistance},
    {"gravityy", PE_FIELD(gravity.y), -P::kMaxDistance, P::kMaxDistance},
    {"radialAcceleration", PE_FIELD(radialAcceleration), -P::kMaxDistance, P::kMaxDistance},
    {"radialAccelVariance", PE_FIELD(radialAccelVariance), -P::kMaxDistance, P::kMaxDistance},
    {"tangentialAcceleration", PE_FIELD(tangentialAcceleration), -P::kMaxDistance, P::kMaxDistance},
    {"tangentialAccelVariance", PE_FIELD(tangentialAccelVariance), -P::kMaxDistance, P::kMaxDistance},
    {"rotationStart", PE_FIELD(rotationStart), -P::kMaxDegrees, P::kMaxDegrees},
    {"rotationStartVariance", PE_FIELD(rotationStartVariance), -P::kMaxDegrees, P::kMaxDegrees},
    {"rotationEnd", PE_FIELD(rotationEnd), -P::kMaxDegrees, P::kMaxDegrees},
    {"rotationEndVariance", PE_FIELD(rotationEndVariance), -P::kMaxDegrees, P::kMaxDegrees},
    {"maxRadius", PE_FIELD(maxRadius), -P::kMaxDistance, P::kMaxDistance},
    {"maxRadiusVariance", PE_FIELD(maxRadiusVariance), -P::kMaxDistance, P::kMaxDistance},
    {"minRadius", PE_FIELD(minRadius), -P::kMaxDistance, P::kMaxDistance},
    {"minRadiusVariance", PE_FIELD(minRadiusVariance), -P::kMaxDistance, P::kMaxDistance},
    {"rotatePerSecond", PE_FIELD(rotatePerSecond), -P::kMaxDegrees, P::kMaxDegrees},
    {"rotatePerSecondVariance", PE_FIELD(rotatePerSecondVariance), -P::kMaxDegrees, P::kMaxDegrees},
    {"emissionRate", PE_FIELD(emissionRate), 0, P::kMaxEmissionRate},
    {"startColorRed", PE_FIELD(startColor.r), 0, 1},
    {"startColorGreen", PE_FIELD(startColor.g), 0, 1},
    {"startColorBlue", PE_FIELD(startColor.b), 0, 1},
    {"startColorAlpha", PE_FIELD(startColor.a), 0, 1},
    {"startColorVarianceRed", PE_FIELD(startColorVariance.r), -1, 1},
    {"startColorVarianceGreen", PE_FIELD(startColorVariance.g), -1, 1},
    {"startColorVarianceBlue", PE_FIELD(startColorVariance.b), -1, 1},
    {"startColorVarianceAlpha", PE_FIELD(startColorVariance.a), -1, 1},
    {"finishColorRed", PE_FIELD(finishColor.r), 0, 1},
    {"finishColorGreen", PE_FIELD(finishColor.g), 0, 1},
    {"finishColorBlue", PE_FIELD(finishColor.b), 0, 1},
    {"finishColorAlpha", PE_FIELD(finishColor.a), 0, 1},
    {"finishColorVarianceRed", PE_FIELD(finishColorVariance.r), -1, 1},
    {"finishColorVarianceGreen", PE_FIELD(finishColorVariance.g), -1, 1},
    {"finishColorVarianceBlue", PE_FIELD(finishColorVariance.b), -1, 1},
    {"finishColorVarianceAlpha", PE_FIELD(finishColorVariance.a), -1, 1},
};

#undef PE_FIELD

// Ten significant digits show any int in full: 2147483647 stays as it is, where plain %g would
// print 2.14748e+09. The longest result, with sign and exponent, fits the buffer.
std::string numberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// Brings every number into what the engine can draw (a pool it can hold, no
// infinities or NaNs in the motion, colours within 0..1) and notes each one
// that was not, with the value it had.
void keepWithinBounds(const PlistValue& d, ParticleConfig& c) {
    // The value as the file wrote it, where it has one (a number beyond a
    // type's range reads back held at its end).
    auto note = [&](const char* key, double was, double now) {
        // The lookup uses the table's key, so a value read through its second spelling has no text
        // here and is printed from the float instead. A written count of 99999999999 is noted as
        // "maxParticles 99999999999 (now 10000)".
        std::string written = d[key].sourceText();
        c.outOfBounds.push_back(std::string(key) + " " + (written.empty() ? numberText(was) : written) + " (now " +
                                numberText(now) + ")");
    };
    if (c.maxParticles < 0 || c.maxParticles > P::kMaxParticles) {
        int kept = std::clamp(c.maxParticles, 0, P::kMaxParticles);
        note("maxParticles", d["maxParticles"].asReal(c.maxParticles), kept);
        c.maxParticles = kept;
    }
    // The type is a choice and not an amount, so it is not clamped to the nearer end: 7 becomes
    // gravity (0), not radius (1).
    if (c.emitterType != P::kGravity && c.emitterType != P::kRadius) {
        note("emitterType", c.emitterType, P::kGravity);
        c.emitterType = P::kGravity;
    }
    for (const FloatBound& b : kFloatBounds) {
        float& v = b.field(c);
        if (v >= b.least && v <= b.most) continue;  // NaN fails both
        // std::clamp would hand a NaN back, since comparisons with it are false, so a NaN becomes
        // 0. Other values go to the nearer end: a duration of 5000 becomes 3600, a startColorRed
        // of -0.5 becomes 0.
        float kept = std::isnan(v) ? std::clamp(0.0f, b.least, b.most) : std::clamp(v, b.least, b.most);
        note(b.key, v, kept);
        v = kept;
    }
    // Has to follow the loop, which bounds the lifespan used here: 160 particles living 0.5
    // seconds give 320 a second. A lifespan of 0 gives a rate of 0 instead of a division by zero.
    // A rate the file does have is kept, even if it is 0.
    if (!d.has("emissionRate")) {
        // Enough to keep the pool full over one lifespan.
        float rate = c.particleLifespan > 0 ? static_cast<float>(c.maxParticles) / c.particleLifespan : 0;
        // A very short lifespan can ask for too much: 10000 particles over 0.01 seconds would be a
        // million a second and is held at 100000. This is not noted, as the file never wrote that
        // number.
        c.emissionRate = std::min(rate, P::kMaxEmissionRate);
    }
}

// One line for each description, however often it is read.
void tellOutOfBounds(std::string_view source, const std::vector<std::string>& fields) {
    if (!isFirstAssetReport("bounded particle numbers\n" + std::string(source))) return;
    std::string list;
    for (const std::string& f : fields) list += (list.empty() ? "" : ", ") + f;
    // A string_view need not end in a zero byte, so its length is passed along with "%.*s".
    log("particle description %.*s: numbers beyond what the engine draws were bounded: %s",
        static_cast<int>(source.size()), source.data(), list.c_str());
}

// Shared way out for a description that cannot be used: reports the reason once and returns a
// config whose ok is still false and whose pool is 0.
ParticleConfig damagedParticles(std::string_view source, std::string_view reason) {
    reportMissingAsset("particle description", source, reason);
    return ParticleConfig{};
}

// Common second half of both readers. error is read only when root is empty, and source serves
// only to name the description in reports.
ParticleConfig particlesFrom(const std::optional<PlistValue>& root, const std::string& error, std::string_view source) {
    if (!root) return damagedParticles(source, error);
    if (!root->isDict()) return damagedParticles(source, "top value is not a dictionary");
    // The one key a description must have; without it the dictionary is taken to be some other
    // property list.
    if (!root->has("maxParticles")) return damagedParticles(source, "no maxParticles");

    ParticleConfig config;
    readParticleFields(*root, config);
    keepWithinBounds(*root, config);
    if (!config.outOfBounds.empty()) tellOutOfBounds(source, config.outOfBounds);
    std::string embedded = (*root)["textureImageData"].asString();
    // Blank text counts as no embedded texture, so it is not logged as damaged.
    if (embedded.find_first_not_of(" \t\r\n") != std::string::npos) {
        // A damaged texture does not fail the description: textureImageData stays empty and
        // textureFileName remains to load from.
        if (auto bytes = unpackTextureData(embedded)) {
            config.textureImageData = std::move(*bytes);
        } else {
            log("particle description %.*s: embedded texture is damaged, using \"%s\"", static_cast<int>(source.size()),
                source.data(), config.textureFileName.c_str());
        }
    }
    // Set only here, past the early returns, so ok means the list was a usable emitter, not that
    // each number was kept as written.
    config.ok = true;
    return config;
}

}  // namespace

// Reads quietly because particlesFrom reports the failure itself; readPlist would add a second
// line for the same file. The temporary string behind the source name lives until the call
// returns.
ParticleConfig readParticleConfig(const std::filesystem::path& file) {
    std::string error;
    std::optional<PlistValue> root = readPlistQuietly(file, error);
    return particlesFrom(root, error, file.string());
}

// xml is needed only during the call, since the config holds its own copies of what it keeps.
ParticleConfig parseParticleConfig(std::string_view xml, std::string_view sourceName) {
    std::string error;
    std::optional<PlistValue> root = parsePlistQuietly(xml, error);
    return particlesFrom(root, error, sourceName);
}

}  // namespace pe
