#pragma once
#include "engine/storage/SettingValue.h"
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace eng {

class SettingsDatabase;

// The game's stored settings: booleans, 32-bit integers and texts under text keys, kept in one
// SQLite file. Every set is committed before it returns, so a write that has returned survives
// the process being killed; flush() also makes it survive a power cut. Reads come from a copy in
// memory loaded at open. Game thread only.
//
// Kinds: a key holds the kind it was last set with. Reading it as another kind (an integer read of
// a text key, a bool read of an integer key) returns the caller's default and logs once per key:
// converting would hide a programming error behind a guessed value.
//
// Failures never reach the game: a damaged or unreadable file is moved aside and a fresh store is
// started; a file that cannot be used at all (or a write SQLite refuses) leaves the values in
// memory for this run, with one log line.
class SettingsStore {
public:
    // Opens (creating if needed) the file at `path` and makes it the live instance, closing any
    // previous one. Never null.
    static SettingsStore* open(const std::string& path);
    // The live instance; when there is none, opens "settings.db" in FileUtils' writable folder.
    static SettingsStore* getInstance();
    // Closes the live instance; pointers to it become invalid.
    static void destroyInstance();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool getBoolForKey(const std::string& key, bool def) const;
    int getIntegerForKey(const std::string& key, int def) const;
    std::string getStringForKey(const std::string& key, const std::string& def) const;
    void setBoolForKey(const std::string& key, bool v);
    void setIntegerForKey(const std::string& key, int v);
    void setStringForKey(const std::string& key, const std::string& v);
    bool hasKey(const std::string& key) const;
    // Syncs everything set so far to the disk (each set is already safe from a crash of the process).
    void flush();

    const std::string& path() const { return _path; }
    // True when open() found the file damaged and moved it aside.
    bool wasRecovered() const { return _recovered; }
    // True when the values live in memory only (the file could not be used at all).
    bool isMemoryOnly() const { return _memoryOnly; }

private:
    explicit SettingsStore(std::string path);
    void openFile();
    void recover(const std::string& why);
    void fallBackToMemory(const std::string& message);
    const SettingValue* find(const std::string& key, SettingKind kind) const;
    void store(const std::string& key, SettingValue value);
    void reportWriteError(const std::string& key, const std::string& why);

    std::string _path;
    std::unique_ptr<SettingsDatabase> _database;
    std::unordered_map<std::string, SettingValue> _values;
    mutable std::unordered_set<std::string> _kindWarnings;
    bool _recovered = false;
    bool _memoryOnly = false;
    bool _writeErrorLogged = false;
};

}  // namespace eng
