#include "engine/io/ParticleDescription.h"

#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/io/Base64.h"
#include "engine/io/ImageInfo.h"

namespace pe {

namespace {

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
    if (readPngSize(std::span<const uint8_t>(*raw))) return raw;
    return inflateBytes(*raw);
}

void readParticleFields(const PlistValue& d, ParticleConfig& c) {
    c.maxParticles = d["maxParticles"].asInt(0);
    c.angle = d["angle"].asFloat();
    c.angleVariance = d["angleVariance"].asFloat();
    c.duration = d["duration"].asFloat(-1);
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
    if (d.has("emissionRate")) {
        c.emissionRate = d["emissionRate"].asFloat();
    } else {
        // Enough to keep the pool full over one lifespan.
        c.emissionRate = c.particleLifespan > 0 ? static_cast<float>(c.maxParticles) / c.particleLifespan : 0;
    }
    c.textureFileName = d["textureFileName"].asString();
    c.yCoordFlipped = d["yCoordFlipped"].asInt(1);
}

ParticleConfig damagedParticles(std::string_view source, std::string_view reason) {
    reportMissingAsset("particle description", source, reason);
    return ParticleConfig{};
}

ParticleConfig particlesFrom(const std::optional<PlistValue>& root, const std::string& error, std::string_view source) {
    if (!root) return damagedParticles(source, error);
    if (!root->isDict()) return damagedParticles(source, "top value is not a dictionary");
    if (!root->has("maxParticles")) return damagedParticles(source, "no maxParticles");

    ParticleConfig config;
    readParticleFields(*root, config);
    std::string embedded = (*root)["textureImageData"].asString();
    if (embedded.find_first_not_of(" \t\r\n") != std::string::npos) {
        if (auto bytes = unpackTextureData(embedded)) {
            config.textureImageData = std::move(*bytes);
        } else {
            log("particle description %.*s: embedded texture is damaged, using \"%s\"", static_cast<int>(source.size()),
                source.data(), config.textureFileName.c_str());
        }
    }
    config.ok = true;
    return config;
}

}  // namespace

ParticleConfig readParticleConfig(const std::filesystem::path& file) {
    std::string error;
    std::optional<PlistValue> root = readPlistQuietly(file, error);
    return particlesFrom(root, error, file.string());
}

ParticleConfig parseParticleConfig(std::string_view xml, std::string_view sourceName) {
    std::string error;
    std::optional<PlistValue> root = parsePlistQuietly(xml, error);
    return particlesFrom(root, error, sourceName);
}

}  // namespace pe
