#pragma once
#include "engine/storage/SettingValue.h"
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

using SettingMap = std::unordered_map<std::string, SettingValue>;

// The SQLite file behind SettingsStore: one table of typed values under a schema version.
// It reports problems and never logs; the store decides what the player sees. Until a file is
// accepted nothing is written to it, and closing it never folds its write-ahead log into it.
class SettingsDatabase {
public:
    enum class OpenResult {
        Ok,
        Damaged,      // SQLite reports the file as corrupt or as not a database
        Foreign,      // an intact database that is not ours to write (another schema version, other tables)
        ForeignLog,   // the file reads well, but through a write-ahead log that is not its own
        Unavailable,  // the file may be fine but cannot be written now (read-only, locked, out of memory, I/O)
    };

    SettingsDatabase() = default;
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;
    ~SettingsDatabase();

    // Opens or creates the file, checks it and reads every setting into `rows`; rows whose value
    // is not of their kind are left out and named in `badKeys`. On failure the connection is
    // closed and `why` says what is wrong; for Foreign and Unavailable `rows` still holds what
    // could be read (a read-only or newer file keeps the player's values readable).
    OpenResult open(const std::string& path, SettingMap& rows, std::vector<std::string>& badKeys, std::string& why);
    void close();
    bool isOpen() const { return _db != nullptr; }

    // Stores one setting (in its own transaction unless begin() opened one); false (with `why`)
    // when SQLite refuses it.
    bool write(const std::string& key, const SettingValue& value, std::string& why);
    bool begin(std::string& why);
    bool commit(std::string& why);
    // Copies the write-ahead log into the main file with both synced (see the .cpp).
    bool checkpoint(std::string& why);

private:
    OpenResult openChecked(const std::string& path, SettingMap& rows, std::vector<std::string>& badKeys,
                           std::string& why);
    OpenResult readAlone(const std::string& path, SettingMap& rows, std::vector<std::string>& badKeys);
    OpenResult check(std::string& why);
    OpenResult inspectSchema(bool& fresh, int& version, std::string& why);
    OpenResult load(SettingMap& rows, std::vector<std::string>& badKeys, std::string& why);
    OpenResult checkLogBelongs(const std::string& path, std::string& why);
    void startSession(const std::string& path);
    bool markSession(uint32_t id);
    bool foldLog();
    static uint32_t headerId(const std::string& path);
    int queryInt(const char* sql);
    OpenResult fail(int code, std::string& why);
    void keepLogOnClose(bool keep);
    bool exec(const char* sql, std::string& why);

    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
};

}  // namespace eng
