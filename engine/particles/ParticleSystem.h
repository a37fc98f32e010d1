#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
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
// Each update counts down every particle's life, emits and removes the dead at once (so the
// count, the draws from the generator and the removal frame never wait for a draw), but the
// motion, colour, size and spin of the living are integrated only when the system is drawn:
// the steps since the last draw are kept (as runs of equal dt) and played then, particle by
// particle, in the same order and arithmetic as eager updates would have. A headless run,
// which never draws, then never moves a particle.
class ParticleSystem : public Node {
public:
    // Null, with one log line naming the file and the fault, for a missing or invalid file.
    static ParticleSystem* create(std::string_view file);
    // Code-made systems do not remove themselves unless asked.
    static ParticleSystem* createWithConfig(const ParticleConfig& config);

    bool initWithFile(std::string_view file);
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
    void setPositionType(ParticlePositionType type);
    ParticlePositionType getPositionType() const { return _config->positionType; }
    // Seconds of emission from the last reset; -1 emits forever.
    void setDuration(float seconds);
    float getDuration() const { return _config->duration; }
    // Restarts the private generator, for effects that should differ from their file's default.
    void setRandomSeed(uint64_t seed) { _random.reseed(seed); }
    const ParticleConfig& getConfig() const { return *_config; }
    Texture2D* getTexture() const { return _texture.get(); }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    ParticleSystem() = default;
    ~ParticleSystem() override;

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
        // Steps (counted from _firstPendingStep's base) whose motion is already applied.
        uint64_t movedUpTo = 0;
    };
    // `count` updates in a row with the same dt, not yet applied to the particles' motion.
    struct PendingSteps {
        float dt;
        uint64_t count;
    };

    // Takes the config as it is (shared with the cache and every system of the same file)
    // until a setter changes it for this system alone.
    bool initShared(std::shared_ptr<const ParticleConfig> config);
    ParticleConfig& ownConfig();
    // Particle buffers of finished systems, reused by the next effects: a pop starts many.
    static std::vector<std::vector<Particle>>& spareBuffers();
    void emit();
    void emitDue(float dt);
    void simulate(float dt);
    // Applies the pending steps to every living particle's motion.
    void catchUp();
    void move(Particle& p, float dt) const;
    AffineTransform birthTransform() const;
    AffineTransform particleToWorld(const Particle& particle, const AffineTransform& nodeToWorld,
                                    const AffineTransform& parentToWorld) const;
    void finish();

    std::shared_ptr<const ParticleConfig> _config;
    ParticleRandom _random;
    RefPtr<Texture2D> _texture;
    std::vector<Particle> _particles;
    // Runs of distinct dts kept for the next draw before they are applied anyway; kept in the
    // node itself, so an effect that is never drawn costs no memory of its own.
    static constexpr std::size_t kMaxPendingRuns = 16;
    std::array<PendingSteps, kMaxPendingRuns> _pending{};
    std::size_t _pendingRuns = 0;
    // Updates since the particles were last caught up; a particle born since then starts at
    // the step of its birth.
    uint64_t _steps = 0;
    float _elapsed = 0.0f;
    float _emitCounter = 0.0f;
    bool _active = true;
    bool _autoRemove = false;
};

}  // namespace eng
