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

const char* kindName(SettingKind kind) {
    switch (kind) {
        case SettingKind::Bool: return "bool";
        case SettingKind::Integer: return "integer";
        case SettingKind::Text: return "text";
    }
    return "?";
}

// "<path>.damaged-<unix time>", with "-2", "-3"... when that name is taken: a set-aside file is
// never overwritten.
std::string asideName(const std::string& path) {
    const std::string base = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    std::error_code ec;
    for (int i = 2; fs::exists(name, ec); ++i) name = base + "-" + std::to_string(i);
    return name;
}

// Moves the file and its SQLite companions aside together: a stale "-wal" left beside a new file
// would be replayed into it.
bool moveAside(const std::string& path, std::string& aside, std::string& error) {
    aside = asideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
    }
    return true;
}

}  // namespace

SettingsStore* SettingsStore::open(const std::string& path) {
    destroyInstance();
    gInstance.reset(new SettingsStore(path));
    return gInstance.get();
}

SettingsStore* SettingsStore::getInstance() {
    if (!gInstance) open(FileUtils::getInstance()->getWritablePath() + "settings.db");
    return gInstance.get();
}

void SettingsStore::destroyInstance() { gInstance.reset(); }

SettingsStore::SettingsStore(std::string path) : _path(std::move(path)), _database(std::make_unique<SettingsDatabase>()) {
    openFile();
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::openFile() {
    std::string why;
    const SettingsDatabase::OpenResult result = _database->open(_path, _values, why);
    if (result == SettingsDatabase::OpenResult::Ok) return;
    std::error_code ec;
    if (result == SettingsDatabase::OpenResult::Damaged && fs::exists(_path, ec)) {
        recover(why);
        return;
    }
    fallBackToMemory("settings: cannot open " + _path + " (" + why + "); settings are kept in memory only this run");
}

void SettingsStore::recover(const std::string& why) {
    std::string aside;
    std::string error;
    if (!moveAside(_path, aside, error)) {
        fallBackToMemory("settings: " + _path + " is damaged (" + why + ") and cannot be moved aside (" + error +
                         "); settings are kept in memory only this run");
        return;
    }
    _recovered = true;
    std::string again;
    if (_database->open(_path, _values, again) == SettingsDatabase::OpenResult::Ok) {
        log("settings: %s is damaged (%s); moved it to %s and started with defaults", _path.c_str(), why.c_str(),
            aside.c_str());
        return;
    }
    fallBackToMemory("settings: " + _path + " is damaged (" + why + "); moved it to " + aside +
                     " but cannot start a new file (" + again + "); settings are kept in memory only this run");
}

void SettingsStore::fallBackToMemory(const std::string& message) {
    log("%s", message.c_str());
    _memoryOnly = true;
    _values.clear();
    std::string why;
    // When even memory fails every write reports through reportWriteError and reads still work.
    _database->openInMemory(why);
}

const SettingValue* SettingsStore::find(const std::string& key, SettingKind kind) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return nullptr;
    if (it->second.kind == kind) return &it->second;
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

// The value is kept in memory even when SQLite refuses it, so the game plays on with what it set.
void SettingsStore::store(const std::string& key, SettingValue value) {
    std::string why;
    if (!_database->write(key, value, why)) reportWriteError("'" + key + "'", why);
    _values[key] = std::move(value);
}

void SettingsStore::flush() {
    std::string why;
    if (!_database->checkpoint(why)) reportWriteError("on flush", why);
}

// Logged once: a full or vanished disk fails every later write the same way.
void SettingsStore::reportWriteError(const std::string& what, const std::string& why) {
    if (_writeErrorLogged) return;
    _writeErrorLogged = true;
    log("settings: cannot save %s to %s (%s); unsaved changes live in memory only, further errors are not logged",
        what.c_str(), _path.c_str(), why.c_str());
}

}  // namespace eng
