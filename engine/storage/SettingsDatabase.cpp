#include "engine/storage/SettingsDatabase.h"
#include <sqlite3.h>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace eng {

namespace {

// Written to PRAGMA user_version; a file with any other version is not ours to write.
constexpr int kSchemaVersion = 1;
// Another process (a backup, a second copy of the game) may hold the lock for a moment.
constexpr int kBusyTimeoutMs = 200;

constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind BETWEEN 0 AND 2),"
    " value ANY NOT NULL"
    ") STRICT, WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

constexpr const char* kUpsert =
    "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// Only SQLite's own verdict on the file's bytes counts as damage; a lock, a permission or a
// full disk says nothing about the player's values.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool decodeValue(sqlite3_stmt* row, SettingValue& out) {
    const int kind = sqlite3_column_int(row, 1);
    const int type = sqlite3_column_type(row, 2);
    if (kind == static_cast<int>(SettingKind::Text)) {
        if (type != SQLITE_TEXT) return false;
        out.kind = SettingKind::Text;
        out.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)),
                        static_cast<size_t>(sqlite3_column_bytes(row, 2)));
        return true;
    }
    if (type != SQLITE_INTEGER) return false;
    const sqlite3_int64 number = sqlite3_column_int64(row, 2);
    if (kind == static_cast<int>(SettingKind::Bool)) {
        if (number != 0 && number != 1) return false;
        out.kind = SettingKind::Bool;
    } else if (kind == static_cast<int>(SettingKind::Integer)) {
        if (number < INT_MIN || number > INT_MAX) return false;
        out.kind = SettingKind::Integer;
    } else {
        return false;
    }
    out.number = static_cast<int>(number);
    return true;
}

// "file:<path>?immutable=1", the path's URI-special characters escaped.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

SettingsDatabase::~SettingsDatabase() { close(); }

void SettingsDatabase::close() {
    sqlite3_finalize(_upsert);
    _upsert = nullptr;
    sqlite3_close_v2(_db);
    _db = nullptr;
}

// A file that is refused is closed with its write-ahead log left as it was: folding a log that
// does not belong to the file into it would change the very bytes that are set aside.
void SettingsDatabase::keepLogOnClose(bool keep) {
    if (_db) sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
}

SettingsDatabase::OpenResult SettingsDatabase::open(const std::string& path, SettingMap& rows,
                                                    std::vector<std::string>& badKeys, std::string& why) {
    close();
    rows.clear();
    badKeys.clear();
    const OpenResult result = openChecked(path, rows, badKeys, why);
    if (result == OpenResult::Ok) {
        keepLogOnClose(false);
    } else {
        if (result == OpenResult::Damaged || result == OpenResult::ForeignLog) rows.clear();
        close();
    }
    return result;
}

SettingsDatabase::OpenResult SettingsDatabase::openChecked(const std::string& path, SettingMap& rows,
                                                           std::vector<std::string>& badKeys, std::string& why) {
    const int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    keepLogOnClose(true);
    if (rc != SQLITE_OK) return fail(rc, why);
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    const bool readOnly = sqlite3_db_readonly(_db, "main") == 1;

    // Nothing is written until the file is known to be ours and writable.
    bool fresh = false;
    int version = 0;
    OpenResult result = check(why);
    if (result == OpenResult::Unavailable) return readAlone(path, rows, badKeys);
    if (result == OpenResult::Ok) result = inspectSchema(fresh, version, why);
    if (result == OpenResult::Foreign) {
        // A newer game's file may still hold the values under the same table: read what it can.
        if (version > kSchemaVersion) {
            std::string ignored;
            load(rows, badKeys, ignored);
        }
        return result;
    }
    if (result != OpenResult::Ok) return result;
    if (readOnly) {
        if (!fresh) load(rows, badKeys, why);
        why = "the file cannot be written";
        return OpenResult::Unavailable;
    }
    if (!exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", why)) {
        if (fail(sqlite3_errcode(_db), why) == OpenResult::Unavailable) return readAlone(path, rows, badKeys);
        return OpenResult::Damaged;
    }
    if (fresh && !exec(kCreateSchema, why)) return fail(sqlite3_errcode(_db), why);
    result = load(rows, badKeys, why);
    if (result == OpenResult::Ok) result = checkLogBelongs(path, why);
    if (result != OpenResult::Ok) return result;
    startSession(path);
    if (sqlite3_prepare_v2(_db, kUpsert, -1, &_upsert, nullptr) != SQLITE_OK) return fail(sqlite3_errcode(_db), why);
    return OpenResult::Ok;
}

// Whether the write-ahead log beside the file is this file's own. Each run of the game gives the
// file a new random id, written in one commit into its header (application_id) and into the
// "session" table, and folded into the file at once; the run's later commits go to the log.
// So the file on the disk and the view through the log agree on the id unless the log was left
// by another file, or by an earlier run over a copy of the file restored since: SQLite cannot
// tell, and would read those values as this file's.
SettingsDatabase::OpenResult SettingsDatabase::checkLogBelongs(const std::string& path, std::string& why) {
    const uint32_t onDisk = headerId(path);
    if (onDisk == 0) return OpenResult::Ok;
    const uint32_t seen = static_cast<uint32_t>(queryInt("PRAGMA application_id"));
    const uint32_t marker = static_cast<uint32_t>(queryInt("SELECT id FROM session"));
    if (seen == onDisk && (marker == 0 || marker == onDisk)) return OpenResult::Ok;
    why = "its write-ahead log belongs to another file or an earlier copy of it";
    return OpenResult::ForeignLog;
}

// Only once the file holds everything so far: a new id in the log alone would make this run's
// log look foreign after a kill. When another reader keeps the log from being folded, the run
// keeps the id it found.
void SettingsDatabase::startSession(const std::string& path) {
    if (!foldLog()) return;
    const uint32_t previous = static_cast<uint32_t>(queryInt("PRAGMA application_id"));
    uint32_t id = previous;
    while (id == previous || id == 0 || id > INT32_MAX) sqlite3_randomness(sizeof id, &id);
    if (!markSession(id)) return;
    if (foldLog() && headerId(path) == id) return;
    markSession(previous);
}

bool SettingsDatabase::markSession(uint32_t id) {
    const std::string sql = "BEGIN IMMEDIATE; PRAGMA application_id = " + std::to_string(id) +
                            "; CREATE TABLE IF NOT EXISTS session (id INTEGER NOT NULL) STRICT;"
                            " DELETE FROM session;" +
                            (id != 0 ? " INSERT INTO session VALUES (" + std::to_string(id) + ");" : std::string()) +
                            " COMMIT;";
    std::string ignored;
    if (exec(sql.c_str(), ignored)) return true;
    exec("ROLLBACK", ignored);
    return false;
}

bool SettingsDatabase::foldLog() {
    int frames = -1;
    int folded = -1;
    const int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &frames, &folded);
    return rc == SQLITE_OK && frames == folded;
}

// The id as the main file holds it (bytes 68..71 of its header, big-endian); 0 when unknown.
uint32_t SettingsDatabase::headerId(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char bytes[72] = {};
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return 0;
    return uint32_t(bytes[68]) << 24 | uint32_t(bytes[69]) << 16 | uint32_t(bytes[70]) << 8 | uint32_t(bytes[71]);
}

int SettingsDatabase::queryInt(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    int value = 0;
    if (sqlite3_prepare_v2(_db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        value = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return value;
}

// The file cannot be used as a database now (a read-only file or folder in which the log's index
// cannot be made, a lock, an I/O error): its values are read from the file alone, without its
// log or locks, so that the player still sees them. Whatever this finds is never damage.
SettingsDatabase::OpenResult SettingsDatabase::readAlone(const std::string& path, SettingMap& rows,
                                                         std::vector<std::string>& badKeys) {
    close();
    std::string ignored;
    bool fresh = false;
    int version = 0;
    if (sqlite3_open_v2(immutableUri(path).c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK &&
        check(ignored) == OpenResult::Ok && inspectSchema(fresh, version, ignored) != OpenResult::Unavailable &&
        version >= kSchemaVersion) {
        load(rows, badKeys, ignored);
    }
    return OpenResult::Unavailable;
}

SettingsDatabase::OpenResult SettingsDatabase::fail(int code, std::string& why) {
    why = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
    return isDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
}

bool SettingsDatabase::exec(const char* sql, std::string& why) {
    char* message = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    why = message ? message : sqlite3_errmsg(_db);
    sqlite3_free(message);
    return false;
}

// Reading every page once finds a file that is not a database, a truncated one and broken pages
// before any setting is trusted.
SettingsDatabase::OpenResult SettingsDatabase::check(std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(_db, "PRAGMA quick_check(1)", -1, &stmt, nullptr) != SQLITE_OK) {
        return fail(sqlite3_errcode(_db), why);
    }
    const int rc = sqlite3_step(stmt);
    std::string verdict;
    if (rc == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return fail(sqlite3_errcode(_db), why);
    if (verdict == "ok") return OpenResult::Ok;
    why = "it failed its integrity check: " + verdict;
    return OpenResult::Damaged;
}

SettingsDatabase::OpenResult SettingsDatabase::inspectSchema(bool& fresh, int& version, std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    const char* sql = "SELECT (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_schema)";
    if (sqlite3_prepare_v2(_db, sql, -1, &stmt, nullptr) != SQLITE_OK) return fail(sqlite3_errcode(_db), why);
    const int rc = sqlite3_step(stmt);
    version = sqlite3_column_int(stmt, 0);
    const int objects = sqlite3_column_int(stmt, 1);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return fail(sqlite3_errcode(_db), why);

    fresh = version == 0 && objects == 0;
    if (fresh || version == kSchemaVersion) return OpenResult::Ok;
    why = version == 0 ? "it holds tables that are not settings"
                       : "its schema version is " + std::to_string(version) + ", expected " +
                             std::to_string(kSchemaVersion);
    return OpenResult::Foreign;
}

SettingsDatabase::OpenResult SettingsDatabase::load(SettingMap& rows, std::vector<std::string>& badKeys,
                                                    std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM settings", -1, &stmt, nullptr) != SQLITE_OK) {
        const int code = sqlite3_errcode(_db);
        if ((code & 0xff) != SQLITE_ERROR) return fail(code, why);
        why = std::string("its settings table is not ours: ") + sqlite3_errmsg(_db);
        return OpenResult::Foreign;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        SettingValue value;
        if (decodeValue(stmt, value)) {
            rows[std::move(key)] = std::move(value);
        } else {
            badKeys.push_back(std::move(key));
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return fail(sqlite3_errcode(_db), why);
    return OpenResult::Ok;
}

bool SettingsDatabase::write(const std::string& key, const SettingValue& value, std::string& why) {
    if (!_upsert) {
        why = "the settings file is not open";
        return false;
    }
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(_upsert, 2, static_cast<int>(value.kind));
    if (value.kind == SettingKind::Text) {
        sqlite3_bind_text(_upsert, 3, value.text.data(), static_cast<int>(value.text.size()), SQLITE_STATIC);
    } else {
        sqlite3_bind_int(_upsert, 3, value.number);
    }
    const int rc = sqlite3_step(_upsert);
    sqlite3_reset(_upsert);
    sqlite3_clear_bindings(_upsert);
    if (rc == SQLITE_DONE) return true;
    why = sqlite3_errmsg(_db);
    return false;
}

// IMMEDIATE takes the write lock at once, so a locked file fails here and not halfway through.
bool SettingsDatabase::begin(std::string& why) {
    if (!_db) {
        why = "the settings file is not open";
        return false;
    }
    return exec("BEGIN IMMEDIATE", why);
}

bool SettingsDatabase::commit(std::string& why) {
    if (!_db) {
        why = "the settings file is not open";
        return false;
    }
    if (exec("COMMIT", why)) return true;
    std::string ignored;
    exec("ROLLBACK", ignored);
    return false;
}

// Durability. WAL with synchronous=NORMAL: a commit appends its frames to the "-wal" file with
// write() before sqlite3_step returns, so a set that has returned is in the kernel and survives
// the process being killed (SIGKILL, a crash, the system reaping the app); a torn tail of the log
// is dropped by its checksums and never damages the file. NORMAL skips the fsync per commit that
// FULL would cost on every change the game makes; the log and the file are synced at each
// checkpoint, which flush() asks for, so flushed settings survive a power cut as well. A file
// system that refuses WAL keeps the rollback journal, which gives the same guarantee for a kill.
bool SettingsDatabase::checkpoint(std::string& why) {
    if (!_db) return true;
    const int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Another reader in the way only delays the copy; the committed sets are safe in the log.
    if (rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return true;
    why = sqlite3_errmsg(_db);
    return false;
}

}  // namespace eng
