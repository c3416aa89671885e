// Particle emitters from the common particle-designer property list:
// gravity and radius modes, start and end colours, sizes and spins with
// their variances, life, emission rate, duration (-1: until stopped), angle
// and speed, blend factors, and the texture from its file or embedded in
// the description.
//
// Particles draw from a random generator of their own (fixed seed), never
// from the C library's rand(), which the game uses for its own numbers.
// A missing or damaged file: one log line and an empty, inactive emitter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "engine/io/ParticleDescription.h"
#include "engine/core/Renderer.h"

namespace pe {

class Texture;

class ParticleSystem : public Node {
public:
    // Where live particles are kept: FREE in the world (they stay behind
    // when the emitter moves), RELATIVE to the emitter's parent, GROUPED
    // with the emitter (they move with it).
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float DURATION_INFINITY = -1;

    ~ParticleSystem() override;

    // Stops emitting; live particles run out their lives.
    void stopSystem();
    // Starts again from the beginning (live particles vanish).
    void resetSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    // When on, the emitter leaves its parent once stopped and empty.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getEmissionRate() const { return emissionRate_; }
    void setTotalParticles(int n);
    int getTotalParticles() const { return totalParticles_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc getBlendFunc() const { return blend_; }
    Texture* getTexture() const { return texture_; }
    // The description file, as the game named it; empty when it could not be read.
    const std::string& getFileName() const { return fileName_; }

    void update(float dt) override;
    void draw(Renderer& r, const Affine& world, float opacity) override;
    NodeDescription describe() const override;
    // Changes by itself: never kept in a picture of still children.
    bool addDrawState(DrawState&) const override { return false; }
    // An emitter that is done and empty draws nothing until it starts again.
    bool addFrameState(DrawState& state) const override;

protected:
    ParticleSystem() = default;
    bool initWithFile(std::string_view plistFile);

private:
    struct Particle {
        Vec2 pos, startPos;
        ParticleColor color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    void loadTexture(std::string_view plistFile);
    void emitParticle();
    void advance(Particle& p, float dt) const;
    Vec2 emitterPosition() const;

    ParticleConfig config_;
    std::string fileName_;
    Texture* texture_ = nullptr;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    PositionType positionType_ = PositionType::FREE;
    float duration_ = DURATION_INFINITY;
    float emissionRate_ = 0;
    int totalParticles_ = 0;
    bool active_ = false;
    bool autoRemove_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

// Particles drawn as textured quads, one per particle, in one draw.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create(std::string_view plistFile);

protected:
    ParticleSystemQuad() = default;
};

}  // namespace pe
