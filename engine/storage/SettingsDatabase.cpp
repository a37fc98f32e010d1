#include "engine/storage/SettingsDatabase.h"
#include <sqlite3.h>
#include <climits>

namespace eng {

namespace {

// Written to PRAGMA user_version; a file with any other version is not ours to read.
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

// Errors that say the file itself is bad, as opposed to one that is busy or a disk that hiccups.
bool isDamage(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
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

}  // namespace

SettingsDatabase::~SettingsDatabase() { close(); }

void SettingsDatabase::close() {
    sqlite3_finalize(_upsert);
    _upsert = nullptr;
    sqlite3_close_v2(_db);
    _db = nullptr;
}

SettingsDatabase::OpenResult SettingsDatabase::open(const std::string& path, SettingMap& rows, std::string& why) {
    close();
    rows.clear();
    const int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, why);
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(_db, "main") == 1) {
        close();
        why = "the file cannot be written";
        return OpenResult::Damaged;
    }
    // Nothing is written until the file is known to be ours: a file set aside keeps its bytes.
    bool fresh = false;
    OpenResult result = check(why);
    if (result == OpenResult::Ok) result = inspectSchema(fresh, why);
    if (result == OpenResult::Ok) result = configure(why);
    if (result == OpenResult::Ok && fresh && !exec(kCreateSchema, why)) result = fail(sqlite3_errcode(_db), why);
    if (result == OpenResult::Ok) result = load(rows, why);
    if (result == OpenResult::Ok && sqlite3_prepare_v2(_db, kUpsert, -1, &_upsert, nullptr) != SQLITE_OK) {
        result = fail(sqlite3_errcode(_db), why);
    }
    if (result != OpenResult::Ok) {
        rows.clear();
        close();
    }
    return result;
}

bool SettingsDatabase::openInMemory(std::string& why) {
    close();
    if (sqlite3_open(":memory:", &_db) == SQLITE_OK && exec(kCreateSchema, why) &&
        sqlite3_prepare_v2(_db, kUpsert, -1, &_upsert, nullptr) == SQLITE_OK) {
        return true;
    }
    if (_db && why.empty()) why = sqlite3_errmsg(_db);
    close();
    return false;
}

SettingsDatabase::OpenResult SettingsDatabase::fail(int code, std::string& why) {
    why = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
    close();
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
    close();
    return OpenResult::Damaged;
}

// Durability. WAL with synchronous=NORMAL: a commit appends its frames to the "-wal" file with
// write() before sqlite3_step returns, so a set that has returned is in the kernel and survives
// the process being killed (SIGKILL, a crash, the system reaping the app); a torn tail of the log
// is dropped by its checksums and never damages the file. NORMAL skips the fsync per commit that
// FULL would cost on every change the game makes; the log and the file are synced at each
// checkpoint, which flush() asks for, so flushed settings survive a power cut as well. A file
// system that refuses WAL keeps the rollback journal, which gives the same guarantee for a kill.
SettingsDatabase::OpenResult SettingsDatabase::configure(std::string& why) {
    if (!exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", why)) {
        return fail(sqlite3_errcode(_db), why);
    }
    return OpenResult::Ok;
}

SettingsDatabase::OpenResult SettingsDatabase::inspectSchema(bool& fresh, std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    const char* sql = "SELECT (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_schema)";
    if (sqlite3_prepare_v2(_db, sql, -1, &stmt, nullptr) != SQLITE_OK) return fail(sqlite3_errcode(_db), why);
    const int rc = sqlite3_step(stmt);
    const int version = sqlite3_column_int(stmt, 0);
    const int objects = sqlite3_column_int(stmt, 1);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return fail(sqlite3_errcode(_db), why);

    fresh = version == 0 && objects == 0;
    if (fresh) return OpenResult::Ok;
    if (version != kSchemaVersion) {
        why = version == 0 ? "it holds tables that are not settings"
                           : "its schema version is " + std::to_string(version) + ", expected " +
                                 std::to_string(kSchemaVersion);
        close();
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

SettingsDatabase::OpenResult SettingsDatabase::load(SettingMap& rows, std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM settings", -1, &stmt, nullptr) != SQLITE_OK) {
        const int code = sqlite3_errcode(_db);
        if ((code & 0xff) != SQLITE_ERROR) return fail(code, why);
        why = std::string("its settings table is malformed: ") + sqlite3_errmsg(_db);
        close();
        return OpenResult::Damaged;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        SettingValue value;
        if (!decodeValue(stmt, value)) {
            sqlite3_finalize(stmt);
            why = "setting '" + key + "' holds a value of the wrong kind";
            close();
            return OpenResult::Damaged;
        }
        rows[std::move(key)] = std::move(value);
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

bool SettingsDatabase::checkpoint(std::string& why) {
    if (!_db) return true;
    if (sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK) return true;
    why = sqlite3_errmsg(_db);
    return false;
}

}  // namespace eng
