#pragma once
#include "engine/storage/SettingValue.h"
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

using SettingMap = std::unordered_map<std::string, SettingValue>;

// The SQLite file behind SettingsStore: one table of typed values under a schema version.
// It reports problems and never logs; the store decides what the player sees.
class SettingsDatabase {
public:
    enum class OpenResult {
        Ok,
        Damaged,      // the file is unusable as it is (not a database, failed check, wrong schema, unreadable)
        Unavailable,  // the file may be fine but cannot be used now (locked, out of memory, I/O error)
    };

    SettingsDatabase() = default;
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;
    ~SettingsDatabase();

    // Opens or creates the file, checks it and reads every setting into `rows`. On failure the
    // connection is closed and `why` says what is wrong.
    OpenResult open(const std::string& path, SettingMap& rows, std::string& why);
    // A database with no file behind it, for when the file cannot be used at all.
    bool openInMemory(std::string& why);
    void close();

    // Stores one setting in its own transaction; false (with `why`) when SQLite refuses it.
    bool write(const std::string& key, const SettingValue& value, std::string& why);
    // Copies the write-ahead log into the main file with both synced (see the .cpp).
    bool checkpoint(std::string& why);

private:
    OpenResult configure(std::string& why);
    OpenResult check(std::string& why);
    OpenResult inspectSchema(bool& fresh, std::string& why);
    OpenResult load(SettingMap& rows, std::string& why);
    OpenResult fail(int code, std::string& why);
    bool exec(const char* sql, std::string& why);

    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
};

}  // namespace eng
