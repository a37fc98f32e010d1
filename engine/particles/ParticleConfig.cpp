/*
 * Reads a particle effect from JSON text into a ParticleConfig and derives its emission rate.
 * parse limits the text's size and nesting, resets the output to defaults, then lets a Reader
 * overwrite the fields whose keys are present. Reader keeps the first fault and carries on, so
 * readAll needs no checks between fields. Rules on a field's final value, default or read, run
 * last, and an empty error string means success.
 */
#include "engine/particles/ParticleConfig.h"
#include <rapidjson/document.h>
#include <algorithm>
#include <cmath>
#include "engine/files/JsonText.h"

namespace eng {

namespace {

using Value = rapidjson::Value;

// The shipped effects are under 2 KB, nest 2 levels and hold at most 40 particles; an effect of
// millions of particles would allocate them all up front and stall every frame.
constexpr std::size_t kMaxBytes = std::size_t(1) << 20;
constexpr unsigned kMaxDepth = 16;
constexpr int kMaxParticles = 10000;
// Times, speeds, sizes and angles beyond this are damage (and keep every product finite).
constexpr double kMaxMagnitude = 1e6;
// A life shorter than this would emit particles faster than anything can draw them.
constexpr float kMinLife = 0.001f;

// A NaN fails the comparison too, so it is rejected along with oversized values.
bool sane(const Value& v) { return v.IsNumber() && std::fabs(v.GetDouble()) <= kMaxMagnitude; }

// Typed access to one JSON object. An absent key leaves the output at its default, and a bad value
// leaves it unchanged and records a fault. Holds a reference, so the object must outlive the
// reader.
class Reader {
public:
    explicit Reader(const Value& object) : _object(object) {}
    const std::string& error() const { return _error; }

    void number(const char* key, float& out) {
        if (const Value* v = find(key)) {
            if (sane(*v)) out = v->GetFloat();
            else fail(key, "must be a number within +-1000000");
        }
    }
    // IsInt refuses numbers written with a fraction, so 16.0 is a fault while 16 is accepted.
    void integer(const char* key, int& out) {
        if (const Value* v = find(key)) {
            if (v->IsInt() && v->GetInt() > 0 && v->GetInt() <= kMaxParticles) out = v->GetInt();
            else fail(key, "must be a whole number 1..10000");
        }
    }
    void text(const char* key, std::string& out) {
        if (const Value* v = find(key)) {
            if (v->IsString()) out = v->GetString();
            else fail(key, "must be text");
        }
    }
    void vec2(const char* key, Vec2& out) {
        if (const Value* v = find(key)) {
            if (v->IsArray() && v->Size() == 2 && sane((*v)[0]) && sane((*v)[1]))
                out = Vec2((*v)[0].GetFloat(), (*v)[1].GetFloat());
            else fail(key, "must be [x, y]");
        }
    }
    void color(const char* key, Color4B& out) {
        const Value* v = find(key);
        if (!v) return;
        if (!v->IsArray() || v->Size() != 4) return fail(key, "must be [r, g, b, a] of 0..255");
        // Channels are gathered here first, so a fault in a later one leaves the output colour
        // untouched.
        uint8_t channels[4];
        for (rapidjson::SizeType i = 0; i < 4; ++i) {
            const Value& c = (*v)[i];
            if (!c.IsNumber() || c.GetDouble() < 0.0 || c.GetDouble() > 255.0)
                return fail(key, "must be [r, g, b, a] of 0..255");
            // The range check above makes the cast fit a byte; fractions are dropped, so 127.9
            // becomes 127.
            channels[i] = uint8_t(c.GetDouble());
        }
        out = Color4B(channels[0], channels[1], channels[2], channels[3]);
    }
    void positionType(const char* key, ParticlePositionType& out) {
        std::string name;
        text(key, name);
        // Empty when the key is absent or text() has just recorded a fault; either way the default
        // placement stays.
        if (name.empty()) return;
        if (name == "free") out = ParticlePositionType::Free;
        else if (name == "relative") out = ParticlePositionType::Relative;
        else if (name == "grouped") out = ParticlePositionType::Grouped;
        else fail(key, "must be \"free\", \"relative\" or \"grouped\"");
    }

private:
    const Value* find(const char* key) const {
        auto it = _object.FindMember(key);
        return it == _object.MemberEnd() ? nullptr : &it->value;
    }
    void fail(const char* key, const char* what) {
        // Later faults are ignored, so the message names the first bad field in readAll's order,
        // not in the file's.
        if (_error.empty()) _error = std::string("\"") + key + "\" " + what;
    }

    const Value& _object;
    std::string _error;
};

void readAll(Reader& r, ParticleConfig& c) {
    r.text("texture", c.texture);
    r.number("duration", c.duration);
    r.integer("maxParticles", c.maxParticles);
    r.number("emissionRate", c.emissionRate);
    r.number("life", c.life);
    r.number("lifeVar", c.lifeVar);
    r.number("speed", c.speed);
    r.number("speedVar", c.speedVar);
    r.number("angle", c.angle);
    r.number("angleVar", c.angleVar);
    r.vec2("gravity", c.gravity);
    r.vec2("posVar", c.posVar);
    r.number("startSize", c.startSize);
    r.number("startSizeVar", c.startSizeVar);
    r.number("endSize", c.endSize);
    r.number("endSizeVar", c.endSizeVar);
    r.number("startSpin", c.startSpin);
    r.number("startSpinVar", c.startSpinVar);
    r.number("endSpin", c.endSpin);
    r.number("endSpinVar", c.endSpinVar);
    r.color("startColor", c.startColor);
    r.color("endColor", c.endColor);
    r.positionType("positionType", c.positionType);
}

}  // namespace

bool ParticleConfig::parse(const std::string& json, ParticleConfig& out, std::string& error) {
    // Checked before parsing, so oversized text costs no parsing work or memory.
    if (json.size() > kMaxBytes) {
        error = "larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    rapidjson::Document doc;
    if (!JsonText::parse(json, doc, error, kMaxDepth)) return false;
    if (!doc.IsObject()) {
        error = "not a JSON object";
        return false;
    }
    // Clears whatever the caller's object held, so that absent keys mean defaults. From here on a
    // failure can leave it partly filled.
    out = ParticleConfig{};
    Reader reader(doc);
    readAll(reader, out);
    error = reader.error();
    // Runs after reading because it applies to the final value. It also keeps the division in
    // effectiveEmissionRate away from zero.
    if (error.empty() && out.life < kMinLife) error = "\"life\" must be at least 0.001";
    // -1 is exact in a float, so the comparison is reliable; -0.5 is refused, while 0 passes.
    if (error.empty() && out.duration < 0.0f && out.duration != -1.0f) error = "\"duration\" must be -1 or at least 0";
    return error.empty();
}

float ParticleConfig::effectiveEmissionRate() const {
    // The fallback emits a full set of particles per lifetime: 16 particles living 2 seconds give
    // 8 per second. A negative rate takes it as well. Dividing relies on a nonzero life, which
    // parse ensures but a hand-filled config must provide itself.
    return emissionRate > 0.0f ? emissionRate : float(maxParticles) / life;
}

}  // namespace eng
