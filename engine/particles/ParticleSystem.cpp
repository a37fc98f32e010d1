#include "engine/particles/ParticleSystem.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include "engine/base/Log.h"
#include "engine/particles/ParticleConfigCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/sprites/TextureCache.h"

namespace eng {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// A particle drawn with a zero or negative life would never be seen; keep it for one instant.
constexpr float kShortestLife = 1e-3f;
// Spare particle buffers kept for later effects, and the largest kept (in particles).
constexpr std::size_t kMostSpareBuffers = 32;
constexpr std::size_t kLargestSpareBuffer = 512;

// FNV-1a: the same file always starts its generator at the same place.
uint64_t seedFor(std::string_view text) {
    uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ULL;
    return hash;
}

Texture2D* loadTexture(const std::string& name) {
    Director* director = Director::getInstance();
    if (name.empty() || !director || !director->getTextureCache()) return nullptr;
    return director->getTextureCache()->addImage(name);
}

}  // namespace

ParticleSystem* ParticleSystem::create(std::string_view file) {
    auto* system = new ParticleSystem();
    if (system->initWithFile(file)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* system = new ParticleSystem();
    if (system->initWithConfig(config)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

bool ParticleSystem::initWithFile(std::string_view file) {
    // Outside a run there is no Director to keep the parsed file: a one-use cache stands in.
    Director* director = Director::getInstance();
    ParticleConfigCache scratch;
    ParticleConfigCache* cache = director ? director->getParticleConfigCache() : &scratch;
    std::string error;
    std::shared_ptr<const ParticleConfig> config = cache->share(file, error);
    if (!config) {
        log("ParticleSystem: %s", error.c_str());
        return false;
    }
    if (!initShared(std::move(config))) return false;
    _random.reseed(seedFor(file));
    _autoRemove = true;
    return true;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    return initShared(std::make_shared<const ParticleConfig>(config));
}

bool ParticleSystem::initShared(std::shared_ptr<const ParticleConfig> config) {
    if (!Node::init()) return false;
    _config = std::move(config);
    if (_config->maxParticles < 1) ownConfig().maxParticles = 1;
    if (_config->life < kShortestLife) ownConfig().life = kShortestLife;
    _texture = loadTexture(_config->texture);
    const std::size_t capacity = std::size_t(_config->maxParticles);
    std::vector<std::vector<Particle>>& spares = spareBuffers();
    for (std::size_t i = spares.size(); i-- > 0;) {
        if (spares[i].capacity() < capacity) continue;
        _particles.swap(spares[i]);
        spares.erase(spares.begin() + std::ptrdiff_t(i));
        break;
    }
    _particles.reserve(capacity);
    scheduleUpdate();
    return true;
}

ParticleSystem::~ParticleSystem() {
    std::vector<std::vector<Particle>>& spares = spareBuffers();
    if (_particles.capacity() == 0 || _particles.capacity() > kLargestSpareBuffer ||
        spares.size() >= kMostSpareBuffers) {
        return;
    }
    _particles.clear();
    spares.push_back(std::move(_particles));
}

std::vector<std::vector<ParticleSystem::Particle>>& ParticleSystem::spareBuffers() {
    // Never destroyed: a system released during the program's exit still finds it.
    static auto* spares = new std::vector<std::vector<Particle>>();
    return *spares;
}

ParticleConfig& ParticleSystem::ownConfig() {
    auto own = std::make_shared<ParticleConfig>(*_config);
    ParticleConfig& config = *own;
    _config = std::move(own);
    return config;
}

void ParticleSystem::setPositionType(ParticlePositionType type) {
    if (_config->positionType != type) ownConfig().positionType = type;
}

void ParticleSystem::setDuration(float seconds) {
    if (_config->duration != seconds) ownConfig().duration = seconds;
}

void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _config->duration;
    _emitCounter = 0.0f;
}

void ParticleSystem::resetSystem() {
    _particles.clear();
    _pendingRuns = 0;
    _steps = 0;
    _active = true;
    _elapsed = 0.0f;
    _emitCounter = 0.0f;
}

void ParticleSystem::update(float dt) {
    simulate(dt);
    if (_active) emitDue(dt);
    if (!_active && _particles.empty()) finish();
}

void ParticleSystem::simulate(float dt) {
    // Every living particle of every system, every frame: a plain walk over the buffer. A
    // dead particle takes the last one's place, which is then counted down in its turn.
    Particle* p = _particles.data();
    Particle* end = p + _particles.size();
    while (p != end) {
        p->timeToLive -= dt;
        if (!(p->timeToLive <= 0.0f)) {
            ++p;
            continue;
        }
        if (p != --end) *p = *end;
    }
    _particles.erase(_particles.begin() + (end - _particles.data()), _particles.end());
    if (_particles.empty()) {
        // Nobody is left to move: what was pending is owed to no one.
        _pendingRuns = 0;
        _steps = 0;
        return;
    }
    // Compared bit for bit: a -0 step must be applied as -0.
    if (_pendingRuns == 0 || std::bit_cast<uint32_t>(_pending[_pendingRuns - 1].dt) != std::bit_cast<uint32_t>(dt)) {
        // Many distinct dts (a window whose frames vary, never drawn) would fill the list:
        // apply them instead once it is full.
        if (_pendingRuns == kMaxPendingRuns) catchUp();
        _pending[_pendingRuns++] = PendingSteps{dt, 0};
    }
    ++_pending[_pendingRuns - 1].count;
    ++_steps;
}

void ParticleSystem::move(Particle& p, float dt) const {
    p.velocity += _config->gravity * dt;
    p.position += p.velocity * dt;
    for (int c = 0; c < 4; ++c) p.color[c] = std::clamp(p.color[c] + p.colorDelta[c] * dt, 0.0f, 255.0f);
    p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    p.rotation += p.rotationDelta * dt;
}

void ParticleSystem::catchUp() {
    for (Particle& p : _particles) {
        uint64_t first = 0;
        for (std::size_t r = 0; r < _pendingRuns; ++r) {
            const PendingSteps& run = _pending[r];
            const uint64_t end = first + run.count;
            for (uint64_t step = std::max(first, p.movedUpTo); step < end; ++step) move(p, run.dt);
            first = end;
        }
        p.movedUpTo = 0;
    }
    _pendingRuns = 0;
    _steps = 0;
}

void ParticleSystem::emitDue(float dt) {
    const float interval = 1.0f / _config->effectiveEmissionRate();
    const std::size_t capacity = std::size_t(_config->maxParticles);
    _emitCounter += dt;
    while (_particles.size() < capacity && _emitCounter >= interval) {
        emit();
        _emitCounter -= interval;
    }
    // A full system does not save up a burst for when slots free.
    if (_particles.size() >= capacity) _emitCounter = std::min(_emitCounter, interval);
    _elapsed += dt;
    // Summed 1/60 s steps fall a hair short of whole durations.
    if (_config->duration >= 0.0f && _elapsed + 1e-5f >= _config->duration) stopSystem();
}

void ParticleSystem::emit() {
    const ParticleConfig& c = *_config;
    Particle p;
    p.timeToLive = std::max(kShortestLife, c.life + c.lifeVar * _random.symmetric());
    p.position = Vec2(c.posVar.x * _random.symmetric(), c.posVar.y * _random.symmetric());
    const float angle = (c.angle + c.angleVar * _random.symmetric()) * kDegreesToRadians;
    const float speed = c.speed + c.speedVar * _random.symmetric();
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.size = std::max(0.0f, c.startSize + c.startSizeVar * _random.symmetric());
    const float endSize = c.endSize < 0.0f ? p.size : std::max(0.0f, c.endSize + c.endSizeVar * _random.symmetric());
    p.sizeDelta = (endSize - p.size) / p.timeToLive;
    p.rotation = c.startSpin + c.startSpinVar * _random.symmetric();
    const float endSpin = c.endSpin + c.endSpinVar * _random.symmetric();
    p.rotationDelta = (endSpin - p.rotation) / p.timeToLive;
    const uint8_t from[4] = {c.startColor.r, c.startColor.g, c.startColor.b, c.startColor.a};
    const uint8_t to[4] = {c.endColor.r, c.endColor.g, c.endColor.b, c.endColor.a};
    for (int i = 0; i < 4; ++i) {
        p.color[i] = from[i];
        p.colorDelta[i] = (float(to[i]) - float(from[i])) / p.timeToLive;
    }
    p.birth = birthTransform();
    // Born after this update's motion: its own starts with the next update.
    p.movedUpTo = _steps;
    _particles.push_back(p);
}

AffineTransform ParticleSystem::birthTransform() const {
    switch (_config->positionType) {
        case ParticlePositionType::Free: return getNodeToWorldTransform();
        case ParticlePositionType::Relative: return getNodeToParentTransform();
        case ParticlePositionType::Grouped: break;
    }
    return AffineTransform::IDENTITY;
}

AffineTransform ParticleSystem::particleToWorld(const Particle& particle, const AffineTransform& nodeToWorld,
                                                const AffineTransform& parentToWorld) const {
    switch (_config->positionType) {
        case ParticlePositionType::Free: return particle.birth;
        case ParticlePositionType::Relative: return parentToWorld.after(particle.birth);
        case ParticlePositionType::Grouped: break;
    }
    return nodeToWorld;
}

void ParticleSystem::finish() {
    if (!_autoRemove || !getParent()) return;
    // The scheduler is inside this update; the pool keeps the node alive until the frame ends.
    retain();
    autorelease();
    removeFromParent();
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    catchUp();
    const AffineTransform parentToWorld = nodeToWorld.after(getNodeToParentTransform().inverted());
    const Rect source = _texture ? Rect(0.0f, 0.0f, float(_texture->getPixelsWide()), float(_texture->getPixelsHigh()))
                                 : Rect::ZERO;
    for (const Particle& p : _particles) {
        const AffineTransform toWorld = particleToWorld(p, nodeToWorld, parentToWorld);
        const float half = p.size * 0.5f;
        // Node rotation is clockwise; Vec2::rotated turns counter-clockwise.
        const float turn = -p.rotation * kDegreesToRadians;
        auto corner = [&](float x, float y) { return toWorld.apply(p.position + Vec2(x, y).rotated(turn)); };
        const Quad quad{corner(-half, -half), corner(half, -half), corner(-half, half), corner(half, half)};
        const Color4B color(uint8_t(p.color[0] * state.color.r / 255.0f), uint8_t(p.color[1] * state.color.g / 255.0f),
                            uint8_t(p.color[2] * state.color.b / 255.0f), uint8_t(p.color[3] * state.opacity));
        if (_texture) renderer.drawTexture(_texture.get(), source, false, quad, color);
        else renderer.drawSolid(quad, color);
    }
}

}  // namespace eng
