#pragma once
#include "engine/storage/SettingValue.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
// Failures never reach the game, and the player's values are never thrown away for a file that
// is merely unusable:
// - only a file SQLite reports as corrupt, or one that is not a database, is moved aside (bytes
//   untouched, its "-wal" and "-shm" with it) and a fresh file is started; a "-wal" beside a
//   good file that is not its own (another file's, or an earlier run's over a copy restored
//   since) is moved aside alone, never replayed, and the file is kept;
// - a file that cannot be written (read-only, locked by another program, a full disk, a newer
//   version of the game's file) keeps every value it holds readable, is never written again
//   this run, and the store goes on in memory: isPersistent() turns false and one log line says
//   that progress cannot be saved;
// - a row holding a value that is not of its kind (a boolean 2, an integer beyond 32 bits) is
//   skipped with one log line: that key reads as the caller's default, every other key is kept.
//
// A store opened at IN_MEMORY has no file at all: it reads and writes like any other and its
// values end with it. That is a choice (a simulator's runs start as new players and keep
// nothing), not a fault: it logs nothing and gives no unsaved notice.
class SettingsStore {
public:
    // The path of a store without a file (SQLite's own name for an in-memory database).
    static constexpr const char* IN_MEMORY = ":memory:";

    // Several sets committed as one: a kill in the middle keeps all of them or none. Nested
    // transactions join the outer one. Game thread only; keep it to a few sets.
    class Transaction {
    public:
        explicit Transaction(SettingsStore* store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        SettingsStore* _store;
    };

    // Called with the key after each set has been committed (the sets of a Transaction when it
    // ends). For tests that stop the process right after a chosen write; empty: none.
    using WriteObserver = std::function<void(const std::string& key)>;
    static void setWriteObserver(WriteObserver observer);

    // Opens (creating if needed) the file at `path` and makes it the live instance, closing any
    // previous one. Never null.
    static SettingsStore* open(const std::string& path);
    // The live instance; when there is none, opens the default path (see setDefaultPath).
    static SettingsStore* getInstance();
    // What getInstance() opens when no store is live: "" (the default) for "settings.db" in
    // FileUtils' writable folder at that moment, IN_MEMORY, or a file path.
    static void setDefaultPath(const std::string& path);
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
    // The kind the key holds; empty when absent.
    std::optional<SettingKind> kindOf(const std::string& key) const;
    // Syncs everything set so far to the disk (each set is already safe from a crash of the process).
    void flush();

    const std::string& path() const { return _path; }
    // True when open() found the file damaged and moved it aside.
    bool wasRecovered() const { return _recovered; }
    // True while every set reaches the file; false once the store runs on in memory.
    bool isPersistent() const { return !_memoryOnly; }
    bool isMemoryOnly() const { return _memoryOnly; }
    // True once, for the first caller after the store stopped saving: that screen tells the
    // player that progress cannot be saved. Never for a store opened at IN_MEMORY.
    bool takeUnsavedNotice();

private:
    explicit SettingsStore(std::string path);
    void openFile();
    bool retryWithoutLog(const std::string& why);
    void recover(const std::string& why);
    void stopSaving(const std::string& why);
    const SettingValue* find(const std::string& key, SettingKind kind) const;
    void store(const std::string& key, SettingValue value);
    void begin();
    void commit();

    std::string _path;
    std::unique_ptr<SettingsDatabase> _database;
    std::unordered_map<std::string, SettingValue> _values;
    mutable std::unordered_set<std::string> _kindWarnings;
    std::vector<std::string> _uncommittedKeys;
    int _transactionDepth = 0;
    bool _transactionOpen = false;
    bool _recovered = false;
    bool _memoryOnly = false;
    // Set when saving stopped on a fault (not for IN_MEMORY): the player is told once.
    bool _savingFailed = false;
    bool _noticeTaken = false;
};

}  // namespace eng
