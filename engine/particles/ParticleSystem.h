#pragma once
#include <string>
#include <vector>
#include "engine/base/AffineTransform.h"
#include "engine/base/RefPtr.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleRandom.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

// A particle effect: emits from its position for the configured duration and simulates each
// particle from the dt handed to its update. Every draw it makes comes from its own
// generator (seeded from the file name), never from rand(). Each live particle is one
// textured quad (a plain quad when the texture cannot be loaded).
// A system made from a file removes itself from its parent once its duration is over and
// its last particle has died (`setAutoRemoveOnFinish`); the removal happens in its own
// update and keeps the system alive until the end of the frame, so a caller holding it
// from the same frame is safe.
class ParticleSystem : public Node {
public:
    // Null, with one log line naming the file and the fault, for a missing or invalid file.
    static ParticleSystem* create(const std::string& file);
    // Code-made systems do not remove themselves unless asked.
    static ParticleSystem* createWithConfig(const ParticleConfig& config);

    bool initWithFile(const std::string& file);
    bool initWithConfig(const ParticleConfig& config);

    // Stops emitting; live particles play out.
    void stopSystem();
    // Kills every particle and starts emitting again from the beginning of the duration.
    void resetSystem();
    // True while emitting.
    bool isActive() const { return _active; }
    std::size_t getParticleCount() const { return _particles.size(); }

    void setAutoRemoveOnFinish(bool on) { _autoRemove = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemove; }
    void setPositionType(ParticlePositionType type) { _config.positionType = type; }
    ParticlePositionType getPositionType() const { return _config.positionType; }
    // Seconds of emission from the last reset; -1 emits forever.
    void setDuration(float seconds) { _config.duration = seconds; }
    float getDuration() const { return _config.duration; }
    // Restarts the private generator, for effects that should differ from their file's default.
    void setRandomSeed(uint64_t seed) { _random.reseed(seed); }
    const ParticleConfig& getConfig() const { return _config; }
    Texture2D* getTexture() const { return _texture.get(); }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    ParticleSystem() = default;

private:
    // A particle lives in the space of the emitter at its birth: `birth` maps that space to
    // the world (Free) or to the parent (Relative); Grouped particles use the emitter's
    // current transform instead.
    struct Particle {
        Vec2 position, velocity;
        float color[4], colorDelta[4];
        float size = 0.0f, sizeDelta = 0.0f;
        float rotation = 0.0f, rotationDelta = 0.0f;
        float timeToLive = 0.0f;
        AffineTransform birth;
    };

    void emit();
    void emitDue(float dt);
    void simulate(float dt);
    AffineTransform birthTransform() const;
    AffineTransform particleToWorld(const Particle& particle, const AffineTransform& nodeToWorld,
                                    const AffineTransform& parentToWorld) const;
    void finish();

    ParticleConfig _config;
    ParticleRandom _random;
    RefPtr<Texture2D> _texture;
    std::vector<Particle> _particles;
    float _elapsed = 0.0f;
    float _emitCounter = 0.0f;
    bool _active = true;
    bool _autoRemove = false;
};

}  // namespace eng
