/*
 * Answers every read from a map of typed values and writes each set through to SQLite for as long
 * as the file can be used. Opening loads the map from the file, setting aside a stray log or a
 * damaged file on the way. Setters meet in store() and getters in find(). When SQLite refuses a
 * write, commit or sync, stopSaving() switches one way to the map alone, so callers see no error.
 * One instance lives behind the static functions, and nested Transaction objects share a depth
 * counter that decides when SQLite commits and when the observer hears of the keys.
 */
#include "engine/storage/SettingsStore.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/SettingsDatabase.h"
#include <ctime>
#include <filesystem>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<SettingsStore> gInstance;
// Kept outside the instance, as is the default path, so both carry over when open() replaces the
// store.
SettingsStore::WriteObserver gWriteObserver;
std::string gDefaultPath;

const char* kindName(SettingKind kind) {
    switch (kind) {
        case SettingKind::Bool: return "bool";
        case SettingKind::Integer: return "integer";
        case SettingKind::Text: return "text";
    }
    return "?";
}

// "<path>.damaged-<unix time>", with "-2", "-3"... when that name (or its log's) is taken: a
// set-aside file is never overwritten.
std::string asideName(const std::string& path) {
    const std::string base = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    std::error_code ec;
    // The log's name is tested too because retryWithoutLog() can leave a "-wal" under an aside
    // name that has no main file. With the base name taken, the first candidate is base + "-2".
    for (int i = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++i) name = base + "-" + std::to_string(i);
    return name;
}

bool hasLog(const std::string& path) {
    std::error_code ec;
    // For a missing log file_size() returns the largest unsigned value and sets ec, so the size
    // test alone would pass; ec is read after the call. An empty log counts as none.
    return fs::file_size(path + "-wal", ec) > 0 && !ec;
}

// The SQLite companions travel with whatever they belong to, bytes untouched.
void moveCompanions(const std::string& path, const std::string& aside) {
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
    }
}

// The main file moves first: if that rename fails, the companions have not been touched and still
// sit beside the file they belong to.
bool moveAside(const std::string& path, const std::string& aside, std::string& error) {
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    moveCompanions(path, aside);
    return true;
}

// Keys a and b give 'a', 'b', and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) text += (text.empty() ? "'" : ", '") + key + "'";
    return text;
}

}  // namespace

SettingsStore::Transaction::Transaction(SettingsStore* store) : _store(store) { _store->begin(); }

// Runs however the scope is left, early return and exception included, and there is no rollback.
// The store must outlive this object, so don't replace or destroy the instance inside a
// transaction.
SettingsStore::Transaction::~Transaction() { _store->commit(); }

void SettingsStore::setWriteObserver(WriteObserver observer) { gWriteObserver = std::move(observer); }

SettingsStore* SettingsStore::open(const std::string& path) {
    // The old store has to go first: reset() alone would build the new one while the old still
    // held its connection, perhaps to the same file.
    destroyInstance();
    gInstance.reset(new SettingsStore(path));
    return gInstance.get();
}

SettingsStore* SettingsStore::getInstance() {
    if (!gInstance) {
        open(gDefaultPath.empty() ? FileUtils::getInstance()->getWritablePath() + "settings.db" : gDefaultPath);
    }
    return gInstance.get();
}

void SettingsStore::setDefaultPath(const std::string& path) { gDefaultPath = path; }

void SettingsStore::destroyInstance() { gInstance.reset(); }

SettingsStore::SettingsStore(std::string path) : _path(std::move(path)) {
    // No database behind a store in memory: every set goes to the map alone, which is all
    // that reads ever look at. Each guard on _memoryOnly below keeps the null database unused.
    if (_path == IN_MEMORY) {
        _memoryOnly = true;
        return;
    }
    _database = std::make_unique<SettingsDatabase>();
    openFile();
}

// Defaulted here because the header only declares SettingsDatabase, and unique_ptr needs the
// complete type to delete it.
SettingsStore::~SettingsStore() = default;

void SettingsStore::openFile() {
    std::string why;
    std::vector<std::string> badKeys;
    SettingsDatabase::OpenResult result = _database->open(_path, _values, badKeys, why);
    const bool refused = result == SettingsDatabase::OpenResult::Damaged || result == SettingsDatabase::OpenResult::Foreign ||
                         result == SettingsDatabase::OpenResult::ForeignLog;
    // Tried before any verdict on the file itself, since the log may be what spoils it. On success
    // the retry has already loaded the values and logged its own bad keys, so the first attempt's
    // results are dropped.
    if (refused && hasLog(_path) && retryWithoutLog(why)) return;
    if (!badKeys.empty()) {
        log("settings: %s holds values of the wrong kind under %s; those keys read as their defaults", _path.c_str(),
            joined(badKeys).c_str());
    }
    std::error_code ec;
    // Damaged alone leads to a fresh file. Foreign, ForeignLog and Unavailable leave the file in
    // place and stop saving, as does Damaged when there is no file to move.
    if (result == SettingsDatabase::OpenResult::Damaged && fs::exists(_path, ec)) return recover(why);
    if (result != SettingsDatabase::OpenResult::Ok) stopSaving("cannot use " + _path + " (" + why + ")");
}

// A log that makes a good file read as damaged or foreign (one left from another file, or
// restored with an older copy) is not replayed: it goes aside alone and the file is read as it is.
bool SettingsStore::retryWithoutLog(const std::string& why) {
    const std::string aside = asideName(_path);
    moveCompanions(_path, aside);
    std::string again;
    std::vector<std::string> badKeys;
    if (_database->open(_path, _values, badKeys, again) != SettingsDatabase::OpenResult::Ok) {
        // Both belong together after all: put the log back so the file is judged, or set aside, whole.
        moveCompanions(aside, _path);
        std::string ignored;
        // Run for the rows it can load into _values; its verdict is ignored, and openFile() goes
        // on with the one from its first attempt.
        _database->open(_path, _values, badKeys, ignored);
        return false;
    }
    log("settings: %s read as unusable with its log (%s); moved the log to %s-wal and kept the file", _path.c_str(),
        why.c_str(), aside.c_str());
    if (!badKeys.empty()) {
        log("settings: %s holds values of the wrong kind under %s; those keys read as their defaults", _path.c_str(),
            joined(badKeys).c_str());
    }
    return true;
}

void SettingsStore::recover(const std::string& why) {
    const std::string aside = asideName(_path);
    std::string error;
    if (!moveAside(_path, aside, error)) {
        stopSaving(_path + " is damaged (" + why + ") and cannot be moved aside (" + error + ")");
        return;
    }
    // Set once the damaged file has been moved, before the new one is tried, so wasRecovered() can
    // be true while isPersistent() is false.
    _recovered = true;
    std::string again;
    std::vector<std::string> badKeys;
    if (_database->open(_path, _values, badKeys, again) == SettingsDatabase::OpenResult::Ok) {
        log("settings: %s is damaged (%s); moved it to %s and started with defaults", _path.c_str(), why.c_str(),
            aside.c_str());
        return;
    }
    stopSaving(_path + " is damaged (" + why + "); moved it to " + aside + " but cannot start a new file (" + again +
               ")");
}

// From here on the file is left exactly as it is and every value lives in memory; the values
// read so far stay readable.
void SettingsStore::stopSaving(const std::string& why) {
    if (_memoryOnly) return;
    _memoryOnly = true;
    _savingFailed = true;
    // Keeps a pending commit() away from the closed database. _transactionDepth is left alone
    // because live Transaction objects still have to count it down.
    _transactionOpen = false;
    _database->close();
    log("settings: progress cannot be saved: %s; this run keeps its values in memory", why.c_str());
}

bool SettingsStore::takeUnsavedNotice() {
    if (!_savingFailed || _noticeTaken) return false;
    _noticeTaken = true;
    return true;
}

const SettingValue* SettingsStore::find(const std::string& key, SettingKind kind) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return nullptr;
    // The pointer leads into _values, and a later set of the same key overwrites what it shows, so
    // the getters copy from it at once.
    if (it->second.kind == kind) return &it->second;
    // insert().second is true only the first time a key is added, which limits the log to one line
    // per key, even if the key is later misread as yet another kind.
    if (_kindWarnings.insert(key).second) {
        log("settings: '%s' holds a %s, read as a %s; the default is used", key.c_str(), kindName(it->second.kind),
            kindName(kind));
    }
    return nullptr;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool def) const {
    const SettingValue* value = find(key, SettingKind::Bool);
    return value ? value->number != 0 : def;
}

int SettingsStore::getIntegerForKey(const std::string& key, int def) const {
    const SettingValue* value = find(key, SettingKind::Integer);
    return value ? value->number : def;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& def) const {
    const SettingValue* value = find(key, SettingKind::Text);
    return value ? value->text : def;
}

void SettingsStore::setBoolForKey(const std::string& key, bool v) { store(key, {SettingKind::Bool, v ? 1 : 0, {}}); }

void SettingsStore::setIntegerForKey(const std::string& key, int v) { store(key, {SettingKind::Integer, v, {}}); }

void SettingsStore::setStringForKey(const std::string& key, const std::string& v) {
    store(key, {SettingKind::Text, 0, v});
}

bool SettingsStore::hasKey(const std::string& key) const { return _values.count(key) != 0; }

std::optional<SettingKind> SettingsStore::kindOf(const std::string& key) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second.kind;
}

// The value is kept in memory even when SQLite refuses it, so the game plays on with what it set.
void SettingsStore::store(const std::string& key, SettingValue value) {
    if (!_memoryOnly) {
        std::string why;
        if (!_database->write(key, value, why)) stopSaving("cannot save '" + key + "' to " + _path + " (" + why + ")");
    }
    // Comes after the write because the move empties value. It also runs when stopSaving() was
    // just called, so the map holds the new value either way.
    _values[key] = std::move(value);
    if (_transactionDepth > 0) {
        // A key set twice in one transaction is listed twice, and the observer is called for it
        // twice.
        _uncommittedKeys.push_back(key);
    } else if (gWriteObserver) {
        gWriteObserver(key);
    }
}

void SettingsStore::begin() {
    // The depth is counted even in memory, to stay balanced with commit(). An outer begin() takes
    // it from 0 to 1 and opens the SQLite transaction; a nested one takes it from 1 to 2 and
    // returns.
    if (_transactionDepth++ > 0 || _memoryOnly) return;
    std::string why;
    _transactionOpen = _database->begin(why);
    if (!_transactionOpen) stopSaving("cannot write to " + _path + " (" + why + ")");
}

void SettingsStore::commit() {
    // With two nested transactions the inner end goes from 2 to 1 and returns; the outer goes from
    // 1 to 0 and commits for both.
    if (--_transactionDepth > 0) return;
    if (_transactionOpen) {
        _transactionOpen = false;
        std::string why;
        if (!_database->commit(why)) stopSaving("cannot save to " + _path + " (" + why + ")");
    }
    std::vector<std::string> keys;
    // Emptied before the observer runs, so a transaction opened from inside the observer starts
    // with a list of its own. The keys are reported even if the commit failed, since their values
    // stand in the map.
    keys.swap(_uncommittedKeys);
    if (gWriteObserver) {
        for (const std::string& key : keys) gWriteObserver(key);
    }
}

void SettingsStore::flush() {
    // Covers both a store at IN_MEMORY, whose _database is null, and one whose database
    // stopSaving() has closed.
    if (_memoryOnly) return;
    std::string why;
    if (!_database->checkpoint(why)) stopSaving("cannot sync " + _path + " (" + why + ")");
}

}  // namespace eng
