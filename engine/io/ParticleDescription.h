// Particle-emitter descriptions: the property list of the common particle
// designer, read into one struct.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Plist.h"

namespace pe {

struct ParticleColor {
    float r = 0, g = 0, b = 0, a = 0;  // 0..1
    bool operator==(const ParticleColor&) const = default;
};

// Every field of the common particle-designer description. Units as in the
// file: seconds, degrees, points, points per second.
struct ParticleConfig {
    bool ok = false;
    int maxParticles = 0;
    float angle = 0, angleVariance = 0;
    float duration = -1;  // -1: runs until stopped
    BlendFunc blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    ParticleColor startColor, startColorVariance, finishColor, finishColorVariance;
    float startParticleSize = 0, startParticleSizeVariance = 0;
    float finishParticleSize = 0, finishParticleSizeVariance = 0;  // -1: same as start
    Vec2 sourcePosition, sourcePositionVariance;
    float speed = 0, speedVariance = 0;
    float particleLifespan = 0, particleLifespanVariance = 0;
    int emitterType = 0;  // 0 gravity, 1 radius
    Vec2 gravity;
    float radialAcceleration = 0, radialAccelVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelVariance = 0;
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    bool rotationIsDir = false;
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    float emissionRate = 0;  // particles per second; maxParticles / lifespan when not given
    std::string textureFileName;           // relative to the description's folder
    std::vector<uint8_t> textureImageData;  // embedded image, already unpacked; empty if none
    int yCoordFlipped = 1;                  // the file's value, for the renderer
    // Numbers the file had beyond what the engine draws, each brought within
    // its bound: "maxParticles 2147483647 (now 10000)". Told in one log line.
    std::vector<std::string> outOfBounds;

    static constexpr int kGravity = 0;
    static constexpr int kRadius = 1;

    // The bounds. The game's own descriptions stay far inside them (160
    // particles, 280 a second, sizes of 40 points, speeds of 420).
    static constexpr int kMaxParticles = 10000;         // the pool, reserved whole
    static constexpr float kMaxEmissionRate = 100000;   // particles a second
    static constexpr float kMaxSeconds = 3600;          // duration, lifespan
    static constexpr float kMaxSize = 4096;             // points
    static constexpr float kMaxDistance = 100000;       // positions, radii (points), speeds, accelerations (per s, s²)
    static constexpr float kMaxDegrees = 1e6f;          // angles, rotations, turns a second
    // Colours and their variances: 0..1 and -1..1; emitterType: kGravity or kRadius.
};

// Missing or damaged file: one log line, reportMissingAsset, ok == false.
ParticleConfig readParticleConfig(const std::filesystem::path& file);
// The same for a description's text in memory (an asset's bytes).
ParticleConfig parseParticleConfig(std::string_view xml, std::string_view sourceName);

}  // namespace pe
