/*
 * Holds the text table of the selected language, answers text lookups from it and tells registered
 * screen elements when the language changes. readTable turns a language index into a parsed table
 * through parseTable and a cache kept for the process; loadData and changeLanguage install the
 * result in _table. changeLanguage replaces table, index, font family and stored setting before it
 * starts a round of calls, so an element asking for its texts then already gets the new ones.
 * Elements may leave the list while a round runs, so their slots are emptied first and compacted
 * when the outermost round ends.
 */
#include "data/Localization.h"
#include <rapidjson/document.h>
#include <map>
#include <string>
#include "data/ILocalized.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/JsonText.h"
#include "engine/files/LookupBoundCache.h"
#include "engine/storage/SettingsStore.h"
#include "engine/text/FontSettings.h"

// Defined here rather than in the header, so users of Localization need not include rapidjson.
struct Localization::Table {
    rapidjson::Document document;
};

Localization* Localization::_instance = nullptr;

namespace {

constexpr const char* kLanguageKey = "cur_lang_index";

// The position is the stored language index. Reordering the files would give players another
// language than they chose and break applyFontFamily, which counts on 6, 7 and 8 being KR, JP and
// CH.
constexpr const char* kTableFiles[Localization::LANGUAGE_COUNT] = {
    "new/texts/Localization_EN.json", "new/texts/Localization_FR.json", "new/texts/Localization_GE.json",
    "new/texts/Localization_PO.json", "new/texts/Localization_SP.json", "new/texts/Localization_IT.json",
    "new/texts/Localization_KR.json", "new/texts/Localization_JP.json", "new/texts/Localization_CH.json",
};

// The shipped tables are a few kilobytes nesting 2 levels; a table is one object of entries.
constexpr std::size_t kMaxBytes = std::size_t(4) << 20;
constexpr unsigned kMaxDepth = 8;
// Bad entries: this many lines per table, then one line with the count of the rest.
constexpr int kFaultLines = 3;

// An entry is {"value": text, "scale": whole number (optional)}; anything else reads as a
// missing text, and is said once at load.
const char* entryFault(const rapidjson::Value& entry) {
    if (!entry.IsObject()) return "is not an object";
    const auto value = entry.FindMember("value");
    // FindMember may only be called on an object, hence the check before it.
    if (value == entry.MemberEnd() || !value->value.IsString()) return "has no text \"value\"";
    const auto scale = entry.FindMember("scale");
    // A missing "scale" is fine, but 1.5 or a quoted "2" is reported. Such an entry still gives
    // its text in getString, with scale 0.
    if (scale != entry.MemberEnd() && !scale->value.IsInt()) return "has a \"scale\" that is not a whole number";
    return nullptr;
}

bool validIndex(int index) { return index >= 0 && index < Localization::LANGUAGE_COUNT; }

// The texts of Korean (6), Japanese (7) and Chinese (8) need faces of their own scripts.
void applyFontFamily(int index) {
    eng::FontFamily family = index == 6   ? eng::FontFamily::Korean
                             : index == 7 ? eng::FontFamily::Japanese
                             : index == 8 ? eng::FontFamily::Chinese
                                          : eng::FontFamily::Latin;
    eng::FontSettings::setFamily(family);
}

}  // namespace

Localization* Localization::getInstance() {
    // _instance stays null until the constructor returns, so nothing the constructor calls may ask
    // for the instance: that would start a second construction.
    if (!_instance) _instance = new Localization();
    return _instance;
}

void Localization::destroyInstance() {
    delete _instance;
    _instance = nullptr;
}

const char* Localization::getTableFile(int index) { return validIndex(index) ? kTableFiles[index] : nullptr; }

Localization::Localization() {
    const int stored = eng::SettingsStore::getInstance()->getIntegerForKey(kLanguageKey, 0);
    // A stored 12 becomes 0 here, but the setting itself is not rewritten. If the table then fails
    // to load, _current keeps its index and lookups give "".
    _current = validIndex(stored) ? stored : 0;
    loadData(_current);
    applyFontFamily(_current);
}

Localization::~Localization() {
    // Clears the pointer for a direct delete too, so that elements destroyed later see
    // hasInstance() as false and skip unregistering.
    if (_instance == this) _instance = nullptr;
    applyFontFamily(0);
}

std::shared_ptr<const Localization::Table> Localization::readTable(int index) {
    if (!validIndex(index)) {
        eng::log("Localization: no language %d", index);
        return nullptr;
    }
    // Parsed tables are kept for the process, as layouts are: each level run of the simulator
    // makes a new instance for its new player, and the files only change when FileUtils says so.
    static eng::LookupBoundCache<std::map<int, std::shared_ptr<const Table>>> kept;
    // Indexing the map creates a null slot for a language not read yet. A failed read or parse
    // leaves it null, so the next call tries the file again instead of remembering the failure.
    std::shared_ptr<const Table>& table = kept.get()[index];
    if (table) return table;
    std::string text, fault;
    if (!eng::FileUtils::getInstance()->getContents(kTableFiles[index], text, kMaxBytes, &fault)) {
        eng::log("Localization: cannot read %s (%s)", kTableFiles[index], fault.c_str());
        return nullptr;
    }
    table = parseTable(kTableFiles[index], text);
    return table;
}

std::unique_ptr<Localization::Table> Localization::parseTable(const char* file, const std::string& text) {
    auto table = std::make_unique<Table>();
    std::string fault;
    if (!eng::JsonText::parse(text, table->document, fault, kMaxDepth)) {
        eng::log("Localization: %s: %s", file, fault.c_str());
        return nullptr;
    }
    // Valid JSON such as [] gets past the parser, but the lookups call FindMember on the root and
    // need an object.
    if (!table->document.IsObject()) {
        eng::log("Localization: %s is not a JSON object", file);
        return nullptr;
    }
    int bad = 0;
    const rapidjson::Value& root = table->document;
    for (auto it = root.MemberBegin(); it != root.MemberEnd(); ++it) {
        const char* entry = entryFault(it->value);
        // bad is raised only for faulty entries, since && stops at a null fault. With 5 bad
        // entries, 3 are logged one by one and the line after the loop reports 2 more. Bad entries
        // never reject the table.
        if (entry && ++bad <= kFaultLines) eng::log("Localization: %s: \"%.60s\" %s", file, it->name.GetString(), entry);
    }
    if (bad > kFaultLines) eng::log("Localization: %s: %d more bad entries", file, bad - kFaultLines);
    return table;
}

bool Localization::checkTableText(const char* file, const std::string& text) {
    // Goes straight to parseTable, past the cache, so the parsed table is freed on return.
    return parseTable(file, text) != nullptr;
}

bool Localization::loadData(int index) {
    // Changes neither _current nor the font family; changeLanguage does the complete switch.
    _table = readTable(index);
    if (_table) return true;
    // An empty object, not a null document, keeps FindMember valid in getString and hasString. It
    // is filled before the move because _table only gives const access.
    auto empty = std::make_shared<Table>();
    empty->document.SetObject();
    _table = std::move(empty);
    return false;
}

const char* Localization::getString(const char* key, int* scale) const {
    // Reset first, so that each early return below leaves the scale at 0.
    if (scale) *scale = 0;
    if (!key || !_table) return "";
    const rapidjson::Value& root = _table->document;
    const auto member = root.FindMember(key);
    if (member == root.MemberEnd() || !member->value.IsObject()) return "";
    const rapidjson::Value& entry = member->value;
    const auto value = entry.FindMember("value");
    if (value == entry.MemberEnd() || !value->value.IsString()) return "";
    if (scale) {
        const auto found = entry.FindMember("scale");
        if (found != entry.MemberEnd() && found->value.IsInt()) *scale = found->value.GetInt();
    }
    return value->value.GetString();
}

bool Localization::hasString(const char* key) const {
    // Tells a missing key from an empty text: for {"value": ""} this is true, while getString
    // gives "" in both cases.
    if (!key || !_table) return false;
    const rapidjson::Value& root = _table->document;
    const auto member = root.FindMember(key);
    if (member == root.MemberEnd() || !member->value.IsObject()) return false;
    const auto value = member->value.FindMember("value");
    return value != member->value.MemberEnd() && value->value.IsString();
}

bool Localization::changeLanguage(int index) {
    if (!validIndex(index) || index == _current) return false;
    // Read into a local first, so a failure leaves the current table in use, unlike loadData,
    // which would replace it with an empty one.
    std::shared_ptr<const Table> table = readTable(index);
    if (!table) return false;
    _table = std::move(table);
    _current = index;
    applyFontFamily(index);
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    store->setIntegerForKey(kLanguageKey, index);
    store->flush();
    // Comes last, after the choice is flushed. An element may call changeLanguage again from here:
    // the inner round then finishes first, and the rest of this round reads the newer table.
    onLanguageChanged();
    return true;
}

void Localization::registerLocalized(ILocalized* listener) {
    if (!listener || isRegistered(listener)) return;
    _listeners.add(listener);
}

// During a round the slot is only emptied: removing it would shift the later elements under
// the round's index, and a new element at the freed address must not be taken for the old one.
void Localization::unregisterLocalized(ILocalized* listener) {
    if (!listener) return;
    const int32_t index = _listeners.find([listener](ILocalized* item) { return item == listener; });
    if (index < 0) return;
    if (_notifyDepth > 0) {
        _listeners.items[index] = nullptr;
    } else {
        _listeners.removeAt(index);
    }
}

bool Localization::isRegistered(ILocalized* listener) const {
    // The null test matters during a round: emptied slots hold null and would otherwise match a
    // null listener.
    return listener && _listeners.find([listener](ILocalized* item) { return item == listener; }) >= 0;
}

int Localization::getRegisteredCount() const {
    int count = 0;
    // Slots emptied during a round are not counted, so this can be less than _listeners.count.
    for (ILocalized* listener : _listeners) count += listener != nullptr;
    return count;
}

void Localization::onLanguageChanged() {
    ++_notifyDepth;
    // The count is taken once, so elements appended during the round lie beyond it. The list
    // cannot shrink meanwhile, because removal only empties slots while _notifyDepth is above 0.
    const int32_t count = _listeners.count;
    for (int32_t i = 0; i < count; ++i) {
        if (ILocalized* listener = _listeners.items[i]) listener->onLanguageChanged();
    }
    // Only the outermost round compacts: doing it in a nested one would shift elements under the
    // index of the round still running outside.
    if (--_notifyDepth == 0) dropEmptySlots();
}

void Localization::dropEmptySlots() {
    // Runs from the end, so a removal moves only slots already checked. For A, null, null, B it
    // removes index 2, then 1, and leaves A, B in their order.
    for (int32_t i = _listeners.count - 1; i >= 0; --i) {
        if (!_listeners.items[i]) _listeners.removeAt(i);
    }
}
