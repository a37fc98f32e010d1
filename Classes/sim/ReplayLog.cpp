/*
 * Turns a recorded level attempt into text with one JSON object per line, and reads such text back
 * with checks on type and range. Writing goes through the line functions, which text joins into a
 * whole log; reading goes from load to parse, which hands each line to readLine and on to the
 * reader for its kind. The readers share one error string through Fields: once it holds a fault,
 * further field reads do nothing, so a caller can read several fields in a row and test once.
 * Member names must stay the same on both sides.
 */
#include "sim/ReplayLog.h"
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include "engine/files/FileUtils.h"
#include "engine/files/JsonText.h"

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;
using Value = rapidjson::Value;

// A game clock far outside any real date is damage.
constexpr long long MAX_CLOCK = 1LL << 40;
// In seconds: 18 * 3600 = 64800, allowed on either side of zero.
constexpr int MAX_UTC_OFFSET = 18 * 3600;
constexpr int MAX_STORED_VALUES = 4096;
constexpr int MAX_TOUCH_ID = 1 << 20;
constexpr int MAX_KEY_CODE = 1 << 16;
// Design coordinates of a touch stay near the 720 x 1280 screen; far beyond it is damage.
constexpr double MAX_COORDINATE = 1e6;

// Indexed by eng::TouchPhase when writing and searched when reading, where the position found is
// cast back to the enum, so the order here must be the enum's.
const char* const PHASE_NAMES[] = {"began", "moved", "ended", "cancelled"};
// Indexed by StoredValue::Kind when writing, while readStoredValue compares with the same three
// words as literals, so a changed name has to change in both places.
const char* const KIND_NAMES[] = {"bool", "int", "text"};

// Returns a copy because the buffer is a local of the calling function and its text dies with it.
std::string finish(rapidjson::StringBuffer& buffer) { return std::string(buffer.GetString(), buffer.GetSize()); }

// Reads the named members of one line's object, keeping the first fault in `error`.
class Fields {
public:
    Fields(const Value& object, std::string& error) : _object(object), _error(error) {}

    // Null means that error is set, either just now by a missing member or by an earlier read, so
    // the typed readers below simply return false on null.
    const Value* find(const char* name) {
        if (!_error.empty()) return nullptr;
        auto member = _object.FindMember(name);
        if (member == _object.MemberEnd()) {
            _error = std::string("no \"") + name + "\"";
            return nullptr;
        }
        return &member->value;
    }
    // Takes a value already found, which lets an array entry be checked and reported under the
    // name of its array; the template below looks the member up first.
    bool whole(const Value* value, const char* name, long long min, long long max, long long& out) {
        if (!value) return false;
        std::string why;
        if (eng::JsonText::wholeNumber(*value, min, max, out, why)) return true;
        _error = std::string("\"") + name + "\": " + why;
        return false;
    }
    template <typename T>
    bool whole(const char* name, long long min, long long max, T& out) {
        long long value = 0;
        if (!whole(find(name), name, min, max, value)) return false;
        // The cast keeps the value only if min and max both fit T, so callers must pass a range
        // that does.
        out = static_cast<T>(value);
        return true;
    }
    bool flag(const Value* value, const char* name, bool& out) {
        if (!value) return false;
        if (value->IsBool()) {
            out = value->GetBool();
            return true;
        }
        _error = std::string("\"") + name + "\" is " + eng::JsonText::kindOf(*value) + ", not true or false";
        return false;
    }
    bool flag(const char* name, bool& out) { return flag(find(name), name, out); }
    bool text(const Value* value, const char* name, std::string& out) {
        if (!value) return false;
        if (value->IsString()) {
            // Copied with its length, so text containing a zero byte is not cut there.
            out.assign(value->GetString(), value->GetStringLength());
            return true;
        }
        _error = std::string("\"") + name + "\" is " + eng::JsonText::kindOf(*value) + ", not text";
        return false;
    }
    bool text(const char* name, std::string& out) { return text(find(name), name, out); }
    bool number(const char* name, double limit, double& out) {
        const Value* value = find(name);
        if (!value) return false;
        // IsNumber comes first because GetDouble may only be called on a number. The limit is
        // inclusive for both signs: with 360, -360 passes and 360.5 is refused.
        if (value->IsNumber() && std::isfinite(value->GetDouble()) && std::fabs(value->GetDouble()) <= limit) {
            out = value->GetDouble();
            return true;
        }
        _error = std::string("\"") + name + "\" is not a number within " + std::to_string(static_cast<long long>(limit));
        return false;
    }
    // An array of exactly `count` entries.
    const Value* array(const char* name, rapidjson::SizeType count) {
        const Value* value = find(name);
        if (!value) return nullptr;
        // Callers use the entry's position as the index into the header's own array, so a longer
        // array must not get past this test.
        if (value->IsArray() && value->Size() == count) return value;
        _error = std::string("\"") + name + "\" is not an array of " + std::to_string(count);
        return nullptr;
    }

private:
    const Value& _object;
    // Refers to the caller's string, so two Fields over the same string stop each other, and a
    // string that already holds text turns every read off.
    std::string& _error;
};

// Takes a row such as ["coins", "int", 250]. The kind word and the JSON type must agree, so "bool"
// with the value 1 is refused. A bool is kept in number as 1 or 0; text goes into its own member.
bool readStoredValue(const Value& row, ReplayLog::StoredValue& out, std::string& error) {
    if (!row.IsArray() || row.Size() != 3 || !row[0].IsString() || !row[1].IsString()) {
        error = "\"player\": an entry is not [key, kind, value]";
        return false;
    }
    out.key = row[0].GetString();
    const std::string kind = row[1].GetString();
    const Value& value = row[2];
    if (kind == "bool" && value.IsBool()) {
        out.kind = ReplayLog::StoredValue::Kind::Bool;
        out.number = value.GetBool() ? 1 : 0;
    } else if (kind == "int" && value.IsInt()) {
        out.kind = ReplayLog::StoredValue::Kind::Integer;
        out.number = value.GetInt();
    } else if (kind == "text" && value.IsString()) {
        out.kind = ReplayLog::StoredValue::Kind::Text;
        out.text.assign(value.GetString(), value.GetStringLength());
    } else {
        error = "\"player\": \"" + out.key + "\" is not a " + kind + " value of kind bool, int or text";
        return false;
    }
    return true;
}

bool readRecipe(const Value& object, ReplayLog::Recipe& out, std::string& error) {
    if (!object.IsObject()) {
        error = "\"recipe\" is not an object";
        return false;
    }
    Fields fields(object, error);
    double noise = 0.0;
    fields.flag("bot", out.bot);
    fields.number("aimNoise", 360.0, noise);
    fields.whole("frameCap", 1, ReplayLog::MAX_FRAME, out.frameCap);
    const Value* shots = fields.find("shots");
    // Has to come before shots is used: the pointer is null exactly when error is set.
    if (!error.empty()) return false;
    if (!shots->IsArray()) {
        error = "\"shots\" is not an array";
        return false;
    }
    for (const Value& shot : shots->GetArray()) {
        if (!shot.IsNumber() || std::fabs(shot.GetDouble()) > 360.0) {
            error = "\"shots\": an entry is not an angle in degrees";
            return false;
        }
        out.shots.push_back(static_cast<float>(shot.GetDouble()));
    }
    out.aimNoise = static_cast<float>(noise);
    // Set last, so a recipe that failed halfway is not marked present.
    out.present = true;
    return true;
}

bool readHeader(const Value& object, ReplayLog::Header& out, std::string& error) {
    Fields fields(object, error);
    int version = 0;
    // The version is settled before the other fields are read, so a log of another version is
    // reported as such and not as lacking some field.
    if (!fields.whole("replay", 0, std::numeric_limits<int>::max(), version)) return false;
    if (version != ReplayLog::VERSION) {
        error = "version " + std::to_string(version) + ", this game reads version " + std::to_string(ReplayLog::VERSION);
        return false;
    }
    const Value* build = fields.find("build");
    if (build && !build->IsObject()) error = "\"build\" is not an object";
    if (!error.empty()) return false;
    // Shares error with fields: a missing "commit" found here also silences the reads that follow.
    // The test above guarantees that build is not null.
    Fields buildFields(*build, error);
    buildFields.text("commit", out.commit);
    buildFields.text("type", out.buildType);
    fields.text("source", out.source);
    fields.whole("level", 1, std::numeric_limits<int>::max(), out.level);
    fields.text("levelHash", out.levelHash);
    fields.whole("seed", 0, std::numeric_limits<uint32_t>::max(), out.seed);
    fields.whole("runSeed", 0, std::numeric_limits<uint32_t>::max(), out.runSeed);
    fields.whole("clock", 0, MAX_CLOCK, out.clock);
    fields.flag("clockRuns", out.clockRuns);
    fields.whole("utcOffset", -MAX_UTC_OFFSET, MAX_UTC_OFFSET, out.utcOffset);
    fields.whole("friendTarget", 0, 1000000, out.friendTarget);
    fields.flag("challenge", out.challenge);
    fields.flag("firstWinToday", out.firstWinToday);
    // array returns null after any earlier fault, so the block is skipped and the function fails
    // at the latest at the test after "player".
    if (const Value* quota = fields.array("cannonQuota", BUBBLE_COLOR_COUNT)) {
        for (rapidjson::SizeType i = 0; i < quota->Size(); ++i) {
            long long value = 0;
            if (!fields.whole(&(*quota)[i], "cannonQuota", 0, 100000, value)) return false;
            out.cannonQuota[i] = static_cast<int>(value);
        }
    }
    if (const Value* items = fields.array("startItems", LEVEL_ITEM_COUNT)) {
        for (rapidjson::SizeType i = 0; i < items->Size(); ++i) {
            if (!fields.flag(&(*items)[i], "startItems", out.startItems[i])) return false;
        }
    }
    if (const Value* state = fields.array("gameState", 4)) {
        for (rapidjson::SizeType i = 0; i < state->Size(); ++i) {
            long long value = 0;
            if (!fields.whole(&(*state)[i], "gameState", 0, 100, value)) return false;
            out.gameState[i] = static_cast<int>(value);
        }
    }
    // The recipe is optional, and find would turn its absence into a fault, hence HasMember first.
    if (object.HasMember("recipe") && !readRecipe(object["recipe"], out.recipe, error)) return false;
    const Value* player = fields.find("player");
    if (!error.empty()) return false;
    if (!player->IsArray() || player->Size() > MAX_STORED_VALUES) {
        error = "\"player\" is not an array of at most " + std::to_string(MAX_STORED_VALUES) + " values";
        return false;
    }
    for (const Value& row : player->GetArray()) {
        ReplayLog::StoredValue value;
        if (!readStoredValue(row, value, error)) return false;
        out.player.push_back(value);
    }
    // The shape that hashText writes: two characters for 0x and sixteen digits make 18.
    if (out.levelHash.size() != 18 || out.levelHash.compare(0, 2, "0x") != 0) {
        error = "\"levelHash\" is not 0x and 16 hex digits";
        return false;
    }
    return true;
}

// A line with "key" is a key event and anything else is taken for a touch, so a line with neither
// fails for want of "touch".
bool readInput(const Value& object, unsigned frame, ReplayLog& out, std::string& error) {
    Fields fields(object, error);
    ReplayLog::Input input;
    input.frame = frame;
    eng::InputEvent& event = input.event;
    if (object.HasMember("key")) {
        event.kind = eng::InputEvent::Kind::Key;
        int key = 0;
        fields.whole("key", 0, MAX_KEY_CODE, key);
        event.key = static_cast<eng::KeyCode>(key);
        fields.flag("pressed", event.pressed);
    } else {
        std::string phase;
        if (!fields.text("touch", phase)) return false;
        int index = 0;
        while (index < 4 && phase != PHASE_NAMES[index]) ++index;
        // The index doubles as the enum value, 2 for "ended" for example; 4 means that no name
        // matched.
        if (index == 4) {
            error = "\"touch\" is \"" + phase + "\", not began, moved, ended or cancelled";
            return false;
        }
        event.phase = static_cast<eng::TouchPhase>(index);
        double x = 0.0, y = 0.0;
        fields.whole("id", 0, MAX_TOUCH_ID, event.touchId);
        fields.number("x", MAX_COORDINATE, x);
        fields.number("y", MAX_COORDINATE, y);
        event.location = eng::Vec2(static_cast<float>(x), static_cast<float>(y));
    }
    // One test covers all the reads above, and the event is added only after it, so a half-read
    // input never reaches out.inputs.
    if (!error.empty()) return false;
    out.inputs.push_back(input);
    return true;
}

bool readEnd(const Value& object, ReplayLog::End& out, std::string& error) {
    Fields fields(object, error);
    fields.text("end", out.outcome);
    fields.whole("frames", 0, ReplayLog::MAX_FRAME, out.frames);
    fields.text("hash", out.hash);
    // Besides reporting success, this makes readLine refuse every line that follows.
    out.present = error.empty();
    return out.present;
}

// One whole line: the header first, then inputs and aims in frame order, the end last.
bool readLine(const Value& object, std::size_t lineIndex, ReplayLog& out, unsigned& lastFrame, std::string& error) {
    if (!object.IsObject()) {
        error = "not a JSON object";
        return false;
    }
    if (lineIndex == 0) {
        if (!object.HasMember("replay")) {
            error = "not a replay log (the first line has no \"replay\" version)";
            return false;
        }
        return readHeader(object, out.header, error);
    }
    if (out.end.present) {
        error = "a line after the end line";
        return false;
    }
    // Looked for before "f", because an end line carries "frames" and no frame number of its own.
    if (object.HasMember("end")) {
        if (!readEnd(object, out.end, error)) return false;
        // An equal frame is allowed: with the last entry at frame 120, an end at 120 passes and
        // one at 119 fails.
        if (out.end.frames < lastFrame) error = "the end line's frames come before the last input";
        return error.empty();
    }
    unsigned frame = 0;
    Fields fields(object, error);
    if (!fields.whole("f", 0, ReplayLog::MAX_FRAME, frame)) return false;
    // Several events may share a frame, so only a step backwards is refused. lastFrame carries
    // over from line to line and covers inputs, aims and pauses together.
    if (frame < lastFrame) {
        error = "frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame);
        return false;
    }
    lastFrame = frame;
    if (object.HasMember("app")) {
        std::string app;
        if (!fields.text("app", app)) return false;
        if (app != "background" && app != "foreground") {
            error = "\"app\" is \"" + app + "\", not background or foreground";
            return false;
        }
        out.pauses.push_back({frame, app == "background"});
        return true;
    }
    if (!object.HasMember("aim")) return readInput(object, frame, out, error);
    double angle = 0.0;
    if (!fields.number("aim", 360.0, angle)) return false;
    out.aims.push_back({frame, static_cast<float>(angle)});
    return true;
}

// The counterpart of readHeader, which requires every field written here except the recipe. A
// field dropped or renamed on this side alone makes new logs unreadable.
void writeHeaderFields(Writer& writer, const ReplayLog::Header& header) {
    writer.Key("build");
    writer.StartObject();
    writer.Key("commit");
    writer.String(header.commit.c_str());
    writer.Key("type");
    writer.String(header.buildType.c_str());
    writer.EndObject();
    writer.Key("source");
    writer.String(header.source.c_str());
    writer.Key("level");
    writer.Int(header.level);
    writer.Key("levelHash");
    writer.String(header.levelHash.c_str());
    writer.Key("seed");
    writer.Uint(header.seed);
    writer.Key("runSeed");
    writer.Uint(header.runSeed);
    writer.Key("clock");
    writer.Int64(header.clock);
    writer.Key("clockRuns");
    writer.Bool(header.clockRuns);
    writer.Key("utcOffset");
    writer.Int(header.utcOffset);
    writer.Key("cannonQuota");
    writer.StartArray();
    for (int quota : header.cannonQuota) writer.Int(quota);
    writer.EndArray();
    writer.Key("friendTarget");
    writer.Int(header.friendTarget);
    writer.Key("startItems");
    writer.StartArray();
    for (bool item : header.startItems) writer.Bool(item);
    writer.EndArray();
    writer.Key("challenge");
    writer.Bool(header.challenge);
    writer.Key("gameState");
    writer.StartArray();
    for (int value : header.gameState) writer.Int(value);
    writer.EndArray();
    writer.Key("firstWinToday");
    writer.Bool(header.firstWinToday);
    // This return skips the rest of the function, so a field meant for every log has to be written
    // above it.
    if (!header.recipe.present) return;
    writer.Key("recipe");
    writer.StartObject();
    writer.Key("shots");
    writer.StartArray();
    for (float shot : header.recipe.shots) writer.Double(shot);
    writer.EndArray();
    writer.Key("bot");
    writer.Bool(header.recipe.bot);
    writer.Key("aimNoise");
    writer.Double(header.recipe.aimNoise);
    writer.Key("frameCap");
    writer.Uint(header.recipe.frameCap);
    writer.EndObject();
}

}  // namespace

// Zero padding gives a fixed length of 18, which readHeader insists on for the level hash: 255
// becomes 0x00000000000000ff.
std::string ReplayLog::hashText(uint64_t hash) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, hash);
    return text;
}

// The 64-bit FNV-1a hash: each byte is xored in first and the product taken after, wrapping modulo
// 2^64. Swapping the two steps or changing a constant would give hashes that no longer match those
// in existing logs.
uint64_t ReplayLog::fnv1a64(const std::string& bytes) {
    uint64_t hash = 14695981039346656037ull;
    // Read as unsigned, since a negative char would be sign-extended and flip the upper bits of
    // the hash as well, with results that differ between platforms.
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The version goes out with the other fields on one line without a newline, like the other line
// functions; whoever writes the log adds it. The player's values are stored with their kind, so
// that they can be read back as the same type.
std::string ReplayLog::headerLine(const Header& header) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("replay");
    writer.Int(VERSION);
    writeHeaderFields(writer, header);
    writer.Key("player");
    writer.StartArray();
    for (const StoredValue& value : header.player) {
        writer.StartArray();
        writer.String(value.key.c_str());
        writer.String(KIND_NAMES[static_cast<int>(value.kind)]);
        if (value.kind == StoredValue::Kind::Bool) {
            writer.Bool(value.number != 0);
        } else if (value.kind == StoredValue::Kind::Integer) {
            writer.Int(value.number);
        } else {
            // The explicit size keeps zero bytes inside the text, as readStoredValue does on the
            // way back.
            writer.String(value.text.c_str(), static_cast<rapidjson::SizeType>(value.text.size()));
        }
        writer.EndArray();
    }
    writer.EndArray();
    writer.EndObject();
    return finish(buffer);
}

// Writes one event in the form readInput takes: the presence of "key" is what tells a key line
// from a touch line.
std::string ReplayLog::inputLine(unsigned frame, const eng::InputEvent& event) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("f");
    writer.Uint(frame);
    if (event.kind == eng::InputEvent::Kind::Key) {
        writer.Key("key");
        writer.Int(static_cast<int>(event.key));
        writer.Key("pressed");
        writer.Bool(event.pressed);
    } else {
        writer.Key("touch");
        writer.String(PHASE_NAMES[static_cast<int>(event.phase)]);
        writer.Key("id");
        writer.Int(event.touchId);
        // Floats widen to doubles exactly and the writer prints the shortest text that reads
        // back to the same double, so the replayed touch lands on the very same point.
        writer.Key("x");
        writer.Double(event.location.x);
        writer.Key("y");
        writer.Double(event.location.y);
    }
    writer.EndObject();
    return finish(buffer);
}

// readLine refuses an angle beyond 360 either way, so writing a larger one gives a log that cannot
// be loaded.
std::string ReplayLog::aimLine(const Aim& aim) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("f");
    writer.Uint(aim.frame);
    writer.Key("aim");
    writer.Double(aim.angle);
    writer.EndObject();
    return finish(buffer);
}

std::string ReplayLog::pauseLine(const Pause& pause) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("f");
    writer.Uint(pause.frame);
    writer.Key("app");
    // readLine accepts just these two words, and turns "background" back into true.
    writer.String(pause.background ? "background" : "foreground");
    writer.EndObject();
    return finish(buffer);
}

// frames must not be lower than the frame of the last entry written, or parse refuses the whole
// log.
std::string ReplayLog::endLine(const End& end) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("end");
    writer.String(end.outcome.c_str());
    writer.Key("frames");
    writer.Uint(end.frames);
    writer.Key("hash");
    writer.String(end.hash.c_str());
    writer.EndObject();
    return finish(buffer);
}

// Merges the three separately kept lists behind the header. Two indices remember how far the
// pauses and aims have been written, and before each input upTo adds those due by its frame. With
// a pause and an aim at frame 10 and an input at 12, the lines come out as pause, aim, input.
std::string ReplayLog::text() const {
    std::string out = headerLine(header) + "\n";
    std::size_t nextPause = 0;
    std::size_t nextAim = 0;
    // Within a frame: the pause, then the aims (traced before the frame runs), then the input.
    auto upTo = [&](unsigned frame) {
        while (nextPause < pauses.size() && pauses[nextPause].frame <= frame) out += pauseLine(pauses[nextPause++]) + "\n";
        while (nextAim < aims.size() && aims[nextAim].frame <= frame) out += aimLine(aims[nextAim++]) + "\n";
    };
    for (const Input& input : inputs) {
        upTo(input.frame);
        out += inputLine(input.frame, input.event) + "\n";
    }
    // Writes the pauses and aims that come after the last input, or all of them when there is no
    // input.
    upTo(MAX_FRAME);
    if (end.present) out += endLine(end) + "\n";
    return out;
}

// Looks only at the last entry of each list, so each list must be in frame order. Inputs ending at
// 300, aims at 420 and pauses at 90 give 420; with all three empty the result is 0.
unsigned ReplayLog::lastFrame() const {
    unsigned last = 0;
    if (!inputs.empty()) last = inputs.back().frame;
    if (!aims.empty() && aims.back().frame > last) last = aims.back().frame;
    if (!pauses.empty() && pauses.back().frame > last) last = pauses.back().frame;
    return last;
}

// Resets out first, then fills it line by line, so after a failure it may hold the lines read
// before the fault.
bool ReplayLog::parse(const std::string& text, ReplayLog& out, std::string& error) {
    out = ReplayLog();
    std::size_t start = 0;
    std::size_t lineIndex = 0;
    unsigned lastFrame = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        const bool whole = newline != std::string::npos;
        const std::string line = text.substr(start, whole ? newline - start : std::string::npos);
        // A final newline leaves start at the end of the text, so no empty line is read after it.
        start = whole ? newline + 1 : text.size();
        rapidjson::Document doc;
        // Fresh for each line, because Fields reads nothing while its error string holds text.
        std::string fault;
        if (!eng::JsonText::parse(line, doc, fault)) {
            // A crash can cut the last line in two: the log holds up to the line before.
            if (!whole && lineIndex > 0) {
                // Counts as success with the earlier lines kept, and cutShort tells the caller. A
                // last line that lacks only its newline still parses and is read in full below.
                out.cutShort = true;
                return true;
            }
            error = "line " + std::to_string(lineIndex + 1) + ": " + fault;
            return false;
        }
        if (!readLine(doc, lineIndex, out, lastFrame, fault)) {
            error = "line " + std::to_string(lineIndex + 1) + ": " + fault;
            return false;
        }
        ++lineIndex;
    }
    // Reached with no lines only when the text is empty, since any other text either adds a line
    // or returns above.
    if (lineIndex == 0) error = "empty, not a replay log";
    return lineIndex > 0;
}

bool ReplayLog::load(const std::string& path, ReplayLog& out, std::string& error) {
    std::string text;
    // The message used if readFile fails without putting its own into fault. The string is then
    // reused for parse, so a bad line reads as path, line number and cause.
    std::string fault = "cannot be read";
    if (!eng::FileUtils::readFile(path, text, MAX_BYTES, &fault)) {
        error = path + ": " + fault;
        return false;
    }
    if (!parse(text, out, fault)) {
        error = path + ": " + fault;
        return false;
    }
    return true;
}
