/*
 * Checks a key-value store kept in a SQLite file, mostly by preparing the file in some state,
 * opening the store on it and comparing values, log lines and raw bytes. The store is one instance
 * per process: destroying it closes the file, which has to happen before a test reads, replaces or
 * hands the file to a child process. Kills, a full disk and lost rights are played out in forked
 * children, whose result comes back as an exit status. The fixture gives each test its own folder
 * and collects the engine's log in a global list.
 */
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using eng::SettingsStore;

namespace {

// Global because the log sink is a plain function and cannot carry the fixture along. A forked
// child appends to its own copy, so lines logged there have to be checked there.
std::vector<std::string> gLogLines;
void captureLog(const char* line) { gLogLines.emplace_back(line); }

// A file that cannot be opened reads as an empty string, with no error.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held; empty bytes leave a file of length 0.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Works through a connection of its own, beside or instead of the store's, and runs all statements
// in the text. A failed ASSERT here leaves only this helper, not the test that called it.
void execSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so it must free it; on success error is still null, which
    // sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close(db);
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/settings-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _dir = pattern;
        _path = _dir + "/settings.db";
        gLogLines.clear();
        eng::setLogSink(captureLog);
    }

    // The store goes first, while its folder and the log sink are still there. Default path,
    // observer and sink belong to the process and would leak into the next test if they were not
    // reset.
    void TearDown() override {
        SettingsStore::destroyInstance();
        SettingsStore::setDefaultPath("");
        SettingsStore::setWriteObserver(nullptr);
        eng::setLogSink(nullptr);
        std::error_code ec;
        // The error_code overload does not throw, so a folder that cannot be removed does not fail
        // the test.
        fs::remove_all(_dir, ec);
    }

    // Plays a restart: values read afterwards come from the file and not from the old instance's
    // memory. Pointers to the old store are dead after this call, so callers take the returned
    // one.
    SettingsStore* reopen() {
        SettingsStore::destroyInstance();
        return SettingsStore::open(_path);
    }

    // Files the store moved aside, without their SQLite companions.
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(_dir)) {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 matches only at the start of the name. Logs that were moved
            // aside end in "-wal" and are left out, so a test about them has to list the folder
            // itself.
            if (name.rfind("settings.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                found.push_back(entry.path().string());
            }
        }
        return found;
    }

    std::string _dir;
    std::string _path;
};

TEST_F(SettingsStoreTest, EveryKindRoundTripsAndSurvivesReopen) {
    SettingsStore* store = SettingsStore::open(_path);
    EXPECT_FALSE(store->wasRecovered());
    EXPECT_FALSE(store->hasKey("toplevel"));
    EXPECT_EQ(store->getIntegerForKey("toplevel", 1), 1);
    EXPECT_TRUE(store->getBoolForKey("first", true));
    EXPECT_EQ(store->getStringForKey("lasttime", "0"), "0");

    // The explicit length keeps the zero byte and what follows: a, 0, b and the two bytes of an
    // accented letter make 5. Without it the text would end after "a".
    const std::string binaryText("a\0b\xc3\xa9", 5);
    store->setIntegerForKey("toplevel", 15);
    store->setIntegerForKey("low", INT_MIN);
    store->setIntegerForKey("high", INT_MAX);
    store->setBoolForKey("first", false);
    store->setBoolForKey("musicswitch", true);
    store->setStringForKey("lasttime", "1700000000");
    store->setStringForKey("empty", "");
    store->setStringForKey("binary", binaryText);
    // Set twice on purpose: the later value must win, both in memory and in the file.
    store->setIntegerForKey("booster0", -1);
    store->setIntegerForKey("booster0", 3);

    // The first pass reads from the store that did the setting. The reopen at its end makes the
    // second pass read what reached the file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopen");
        EXPECT_EQ(store->getIntegerForKey("toplevel", 1), 15);
        EXPECT_EQ(store->getIntegerForKey("low", 0), INT_MIN);
        EXPECT_EQ(store->getIntegerForKey("high", 0), INT_MAX);
        EXPECT_EQ(store->getIntegerForKey("booster0", -1), 3);
        EXPECT_FALSE(store->getBoolForKey("first", true));
        EXPECT_TRUE(store->getBoolForKey("musicswitch", false));
        EXPECT_EQ(store->getStringForKey("lasttime", "0"), "1700000000");
        // hasKey tells a stored empty text from a missing key; the read below must then give ""
        // and not the default.
        EXPECT_TRUE(store->hasKey("empty"));
        EXPECT_EQ(store->getStringForKey("empty", "default"), "");
        EXPECT_EQ(store->getStringForKey("binary", ""), binaryText);
        store->flush();
        store = reopen();
    }
    EXPECT_TRUE(gLogLines.empty());
}

// A key keeps the kind it was last set with; a read of another kind gets the caller's default.
TEST_F(SettingsStoreTest, ReadOfTheWrongKindGivesTheDefaultAndLogsOncePerKey) {
    SettingsStore* store = SettingsStore::open(_path);
    store->setStringForKey("star17", "3");
    store->setIntegerForKey("coin", 1);
    // Both reads return the default of their own call, 7 and then 8, yet log one line between
    // them. The two wrong reads of "coin" share another, which makes two lines in all.
    EXPECT_EQ(store->getIntegerForKey("star17", 7), 7);
    EXPECT_EQ(store->getIntegerForKey("star17", 8), 8);
    EXPECT_TRUE(store->getBoolForKey("coin", true));
    EXPECT_EQ(store->getStringForKey("coin", "x"), "x");
    ASSERT_EQ(gLogLines.size(), 2u);
    EXPECT_NE(gLogLines[0].find("star17"), std::string::npos);

    // Setting the key with another kind changes its kind, in memory at once and in the file too,
    // so after the reopen the integer read gets its default 9.
    store->setBoolForKey("coin", true);
    EXPECT_TRUE(store->getBoolForKey("coin", false));
    EXPECT_EQ(reopen()->getIntegerForKey("coin", 9), 9);
}

TEST_F(SettingsStoreTest, KeysAndTextsAreBoundNeverSpliced) {
    // Quotes, a semicolon, a whole SQL statement, printf marks and the empty key: built into a
    // statement or a format as text, some of these would break it or change its meaning.
    const std::vector<std::string> keys = {
        "it's", "\"quoted\"", "a;b", "x'); DROP TABLE settings; --", "%s%d", "", "key with spaces"};
    SettingsStore* store = SettingsStore::open(_path);
    for (size_t i = 0; i < keys.size(); ++i) {
        store->setIntegerForKey(keys[i], static_cast<int>(i) + 100);
        // The suffix gives the text a key of its own; under the same key it would replace the
        // integer just set.
        store->setStringForKey(keys[i] + "#text", keys[i]);
    }
    store = reopen();
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store->getIntegerForKey(keys[i], -1), static_cast<int>(i) + 100) << keys[i];
        EXPECT_EQ(store->getStringForKey(keys[i] + "#text", "?"), keys[i]);
    }
    EXPECT_FALSE(store->wasRecovered());
}

// The child never flushes or closes: what it set must already be on its way to the disk when
// each set returns.
TEST_F(SettingsStoreTest, WritesThatReturnedSurviveSigkill) {
    // No store is open in the parent at this point. A SQLite connection must not be carried across
    // a fork, so the child opens its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore* store = SettingsStore::open(_path);
        // i % 4 also stores zeros, which is why the reads below use -1 as default: a lost key
        // cannot pass for a stored 0.
        for (int i = 1; i <= 200; ++i) store->setIntegerForKey("star" + std::to_string(i), i % 4);
        store->setStringForKey("lasttime", "1700000123");
        store->setBoolForKey("first", false);
        store->setIntegerForKey("toplevel", 201);
        // SIGKILL cannot be caught, so no destructor or exit handler gets to save anything. What
        // the process had already written to the file stays with the system. The _exit is reached
        // only if raise fails, and the WIFSIGNALED check then stops the test.
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    SettingsStore* store = SettingsStore::open(_path);
    EXPECT_FALSE(store->wasRecovered());
    for (int i = 1; i <= 200; ++i) {
        EXPECT_EQ(store->getIntegerForKey("star" + std::to_string(i), -1), i % 4) << i;
    }
    EXPECT_EQ(store->getStringForKey("lasttime", "0"), "1700000123");
    EXPECT_FALSE(store->getBoolForKey("first", true));
    EXPECT_EQ(store->getIntegerForKey("toplevel", 1), 201);
}

// One way to prepare the file at a path, with a name for the failure trace. It also serves intact
// files the store must leave alone. make must leave no store open, since the tests read the file's
// bytes straight afterwards.
struct DamageCase {
    const char* name;
    void (*make)(const std::string& path);
};

// The bytes run 7, 138, 18 and so on, the same in every run, and do not begin with SQLite's file
// header.
void makeGarbage(const std::string& path) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) % 251));
    writeBytes(path, bytes);
}

void makeTruncated(const std::string& path) {
    SettingsStore* store = SettingsStore::open(path);
    for (int i = 0; i < 400; ++i) store->setStringForKey("score" + std::to_string(i), std::string(60, 'a' + i % 26));
    // Closing the store first brings the main file up to date; read earlier, it could still lack
    // values that sit in the log.
    SettingsStore::destroyInstance();
    const std::string whole = readBytes(path);
    ASSERT_GT(whole.size(), 8u * 4096u);
    // Keeps the valid header but loses the later pages. A SQLite file is a whole number of pages
    // long, so half of it plus 100 bytes ends in the middle of a page.
    writeBytes(path, whole.substr(0, whole.size() / 2 + 100));
}

// A sound SQLite file that simply has no settings table.
void makeForeignDatabase(const std::string& path) {
    execSql(path, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
}

// The store itself writes the file, so table and values are in order; only the version number then
// goes past what the store accepts for writing. The value 5 lets a test check that such a file can
// still be read.
void makeFutureVersion(const std::string& path) {
    SettingsStore::open(path)->setIntegerForKey("toplevel", 5);
    SettingsStore::destroyInstance();
    execSql(path, "PRAGMA user_version = 2;");
}

void makeMissingTable(const std::string& path) {
    // Opening alone must create the settings table, or the DROP below would fail.
    SettingsStore::open(path);
    SettingsStore::destroyInstance();
    execSql(path, "DROP TABLE settings; CREATE TABLE other (x);");
}

TEST_F(SettingsStoreTest, DamagedFileIsSetAsideAndAFreshStoreStarts) {
    const DamageCase cases[] = {
        {"garbage bytes", makeGarbage},
        {"truncated database", makeTruncated},
    };
    for (const DamageCase& damage : cases) {
        SCOPED_TRACE(damage.name);
        // The store is closed before its folder is removed, and the folder is emptied so that
        // files set aside in the previous round are not counted in this one.
        SettingsStore::destroyInstance();
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        damage.make(_path);
        const std::string original = readBytes(_path);
        // Some makers open a store themselves; only lines from the opening under test should
        // count.
        gLogLines.clear();

        SettingsStore* store = SettingsStore::open(_path);
        EXPECT_TRUE(store->wasRecovered());
        EXPECT_TRUE(store->isPersistent());
        ASSERT_EQ(gLogLines.size(), 1u);
        EXPECT_NE(gLogLines[0].find(_path), std::string::npos) << gLogLines[0];
        const std::vector<std::string> aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(gLogLines[0].find(aside[0]), std::string::npos) << gLogLines[0];
        // Comparing inside EXPECT_TRUE keeps thousands of binary bytes out of the failure message.
        EXPECT_TRUE(readBytes(aside[0]) == original) << "the damaged bytes are kept as they were";

        EXPECT_FALSE(store->hasKey("toplevel"));
        EXPECT_FALSE(store->hasKey("coin"));
        store->setIntegerForKey("toplevel", 9);
        store = reopen();
        // wasRecovered speaks of the latest opening only: the fresh file is an ordinary store by
        // now.
        EXPECT_FALSE(store->wasRecovered());
        EXPECT_EQ(store->getIntegerForKey("toplevel", 1), 9);
    }
}

// Intact databases that are not ours to write: nothing is set aside, the file keeps every byte,
// the game runs on in memory and is told once that progress cannot be saved.
TEST_F(SettingsStoreTest, IntactFileOfAnotherKindIsNeverSetAsideNorWritten) {
    const DamageCase cases[] = {
        {"another program's database", makeForeignDatabase},
        {"newer schema version", makeFutureVersion},
        {"settings table missing", makeMissingTable},
    };
    for (const DamageCase& kind : cases) {
        SCOPED_TRACE(kind.name);
        SettingsStore::destroyInstance();
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        kind.make(_path);
        const std::string original = readBytes(_path);
        gLogLines.clear();

        SettingsStore* store = SettingsStore::open(_path);
        EXPECT_FALSE(store->wasRecovered());
        EXPECT_FALSE(store->isPersistent());
        ASSERT_EQ(gLogLines.size(), 1u);
        EXPECT_NE(gLogLines[0].find("progress cannot be saved"), std::string::npos) << gLogLines[0];
        // The set must be accepted and readable although it goes nowhere: neither it nor the flush
        // may add a second log line or touch the file.
        store->setIntegerForKey("coin", 77);
        store->flush();
        EXPECT_EQ(store->getIntegerForKey("coin", 0), 77);
        // The first call hands out the notice and clears it, so the player can be told once and
        // not at every check.
        EXPECT_TRUE(store->takeUnsavedNotice());
        EXPECT_FALSE(store->takeUnsavedNotice());
        EXPECT_EQ(gLogLines.size(), 1u);
        // Closed before the bytes are compared, so a write made on closing would be noticed too.
        SettingsStore::destroyInstance();
        EXPECT_TRUE(asideFiles().empty());
        EXPECT_TRUE(readBytes(_path) == original) << "the file is never overwritten";
    }
}

// Not being allowed to write the file is no reason to hide its values: 5 comes from the file,
// where a store started empty would give the default 1.
TEST_F(SettingsStoreTest, NewerGamesFileKeepsItsValuesReadable) {
    makeFutureVersion(_path);
    SettingsStore* store = SettingsStore::open(_path);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(store->getIntegerForKey("toplevel", 1), 5);
}

// One row the game cannot read as its kind costs that key only.
TEST_F(SettingsStoreTest, BadRowGivesItsKeyTheDefaultAndKeepsEveryOtherKey) {
    // The columns are key, kind and value, with kind 0 for a boolean, 1 for an integer and 2 for a
    // text. 4294967296 is 2 to the power of 32, one more than 32 bits can hold.
    const std::pair<const char*, const char*> rows[] = {
        {"a boolean 2", "INSERT INTO settings VALUES ('musicswitch', 0, 2);"},
        {"an integer past 32 bits", "INSERT INTO settings VALUES ('coin', 1, 4294967296);"},
        {"text in an integer row", "INSERT INTO settings VALUES ('coin', 1, 'lots');"},
        {"a number in a text row", "INSERT INTO settings VALUES ('lasttime', 2, 1700000000);"},
    };
    for (const auto& [name, sql] : rows) {
        SCOPED_TRACE(name);
        SettingsStore::destroyInstance();
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        SettingsStore* store = SettingsStore::open(_path);
        store->setIntegerForKey("toplevel", 42);
        store->setIntegerForKey("jewel", 300);
        store->setBoolForKey("soundswitch", false);
        SettingsStore::destroyInstance();
        execSql(_path, "DELETE FROM settings WHERE key IN ('musicswitch', 'coin', 'lasttime');");
        execSql(_path, sql);
        gLogLines.clear();

        store = SettingsStore::open(_path);
        EXPECT_FALSE(store->wasRecovered());
        EXPECT_TRUE(store->isPersistent());
        EXPECT_TRUE(asideFiles().empty());
        ASSERT_EQ(gLogLines.size(), 1u);
        // Each round spoils one of the three keys, and the single line must name it in quotes.
        EXPECT_TRUE(gLogLines[0].find("'musicswitch'") != std::string::npos ||
                    gLogLines[0].find("'coin'") != std::string::npos ||
                    gLogLines[0].find("'lasttime'") != std::string::npos)
            << gLogLines[0];
        // The two keys the round did not spoil were never stored, so they give their defaults as
        // well and the same checks serve every round.
        EXPECT_TRUE(store->getBoolForKey("musicswitch", true));
        EXPECT_EQ(store->getIntegerForKey("coin", 0), 0);
        EXPECT_EQ(store->getStringForKey("lasttime", "0"), "0");
        EXPECT_EQ(store->getIntegerForKey("toplevel", 1), 42);
        EXPECT_EQ(store->getIntegerForKey("jewel", 0), 300);
        EXPECT_FALSE(store->getBoolForKey("soundswitch", true));

        // The next set of the key replaces the bad row.
        store->setIntegerForKey("coin", 5);
        store->setBoolForKey("musicswitch", false);
        store->setStringForKey("lasttime", "9");
        gLogLines.clear();
        store = reopen();
        // Silence on reopening shows that the bad row is gone from the file and not merely covered
        // in memory.
        EXPECT_TRUE(gLogLines.empty());
        EXPECT_EQ(store->getIntegerForKey("coin", 0), 5);
        EXPECT_FALSE(store->getBoolForKey("musicswitch", true));
        EXPECT_EQ(store->getStringForKey("lasttime", "0"), "9");
    }
}

TEST_F(SettingsStoreTest, SecondRecoveryInTheSameSecondKeepsBothDamagedFiles) {
    makeGarbage(_path);
    SettingsStore::open(_path);
    SettingsStore::destroyInstance();
    // Overwrites the fresh store that the first recovery left at this path, so the second opening
    // meets damage again and needs another name to move it to.
    makeGarbage(_path);
    SettingsStore::open(_path);
    // Two distinct names, whichever second each recovery fell in.
    EXPECT_EQ(asideFiles().size(), 2u);
    EXPECT_EQ(gLogLines.size(), 2u);
}

TEST_F(SettingsStoreTest, EmptyFileIsANewStoreNotDamage) {
    // SQLite takes a file of length 0 as a new, empty database, and the store follows it: nothing
    // is set aside or logged.
    writeBytes(_path, "");
    SettingsStore* store = SettingsStore::open(_path);
    EXPECT_FALSE(store->wasRecovered());
    store->setBoolForKey("ifls", false);
    EXPECT_FALSE(reopen()->getBoolForKey("ifls", true));
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_TRUE(gLogLines.empty());
}

TEST_F(SettingsStoreTest, FileThatCannotBeCreatedLeavesAWorkingStoreInMemory) {
    // None of the folders on this path exist, and the store does not create them.
    SettingsStore* store = SettingsStore::open(_dir + "/no/such/folder/settings.db");
    EXPECT_TRUE(store->isMemoryOnly());
    EXPECT_FALSE(store->wasRecovered());
    ASSERT_EQ(gLogLines.size(), 1u);
    EXPECT_NE(gLogLines[0].find("memory"), std::string::npos);
    store->setIntegerForKey("coin", 40);
    store->flush();
    EXPECT_EQ(store->getIntegerForKey("coin", 0), 40);
    EXPECT_EQ(gLogLines.size(), 1u);
}

// A write SQLite refuses at run time (here: the table vanished under it) is logged once and
// the game still reads what it set.
TEST_F(SettingsStoreTest, RuntimeWriteErrorIsLoggedOnceAndValuesStayReadable) {
    SettingsStore* store = SettingsStore::open(_path);
    store->setIntegerForKey("coin", 1);
    // Done through a second connection while the store is open, so the store learns of it only
    // when its next write fails.
    execSql(_path, "DROP TABLE settings;");
    store->setIntegerForKey("coin", 2);
    store->setStringForKey("lasttime", "55");
    store->flush();
    // Two failed sets and a flush share one line.
    EXPECT_EQ(gLogLines.size(), 1u);
    EXPECT_EQ(store->getIntegerForKey("coin", 0), 2);
    EXPECT_EQ(store->getStringForKey("lasttime", ""), "55");
}

TEST_F(SettingsStoreTest, GetInstanceOpensTheWritableFolderAndOpenReplacesIt) {
    // Has to come before the first getInstance, which opens its file in the writable folder and
    // then keeps returning that store.
    eng::FileUtils::getInstance()->setWritablePath(_dir);
    SettingsStore* store = SettingsStore::getInstance();
    EXPECT_EQ(store->path(), _dir + "/settings.db");
    EXPECT_EQ(SettingsStore::getInstance(), store);
    store->setIntegerForKey("energy", 4);

    SettingsStore* other = SettingsStore::open(_dir + "/other.db");
    EXPECT_EQ(SettingsStore::getInstance(), other);
    EXPECT_FALSE(other->hasKey("energy"));
    SettingsStore::destroyInstance();
    // With the other store destroyed, getInstance goes back to the default file and not to the
    // last one opened. The 4 shows that open had closed the first store with its value saved.
    EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("energy", 0), 4);
    SettingsStore::destroyInstance();
    // TearDown does not reset FileUtils, whose writable path points into the folder about to be
    // removed.
    eng::FileUtils::destroyInstance();
}

// A store in memory works like a file's (kinds, transactions, the observer) but touches no
// file: nothing appears in the writable folder or under the current folder's ":memory:", no
// line is logged, and the player is never told that progress cannot be saved.
TEST_F(SettingsStoreTest, StoreInMemoryKeepsValuesForItsLifeAndWritesNoFile) {
    eng::FileUtils::getInstance()->setWritablePath(_dir);
    // Back to the folder the tests started in however this test ends.
    struct InFolder {
        // The old folder is noted before the change. With _dir as current folder, a store that
        // took ":memory:" for a file name would leave that file where the check for an empty
        // folder finds it.
        explicit InFolder(const std::string& dir) : before(fs::current_path()) { fs::current_path(dir); }
        ~InFolder() { fs::current_path(before); }
        fs::path before;
    } inDir(_dir);
    SettingsStore::setDefaultPath(SettingsStore::IN_MEMORY);
    std::vector<std::string> heard;
    SettingsStore::setWriteObserver([&heard](const std::string& key) { heard.push_back(key); });

    SettingsStore* store = SettingsStore::getInstance();
    EXPECT_EQ(store->path(), ":memory:");
    store->setIntegerForKey("toplevel", 12);
    store->setBoolForKey("musicoff", true);
    {
        SettingsStore::Transaction both(store);
        store->setStringForKey("lasttime", "1700000000");
        store->setIntegerForKey("jewel", 40);
        // Still only "toplevel" and "musicoff": the two sets in this block reach the observer when
        // the transaction ends, in the order they were made.
        EXPECT_EQ(heard.size(), 2u);
    }
    store->flush();
    EXPECT_EQ(heard, (std::vector<std::string>{"toplevel", "musicoff", "lasttime", "jewel"}));
    EXPECT_EQ(store->getIntegerForKey("toplevel", 0), 12);
    EXPECT_TRUE(store->getBoolForKey("musicoff", false));
    EXPECT_EQ(store->getStringForKey("lasttime", ""), "1700000000");
    EXPECT_EQ(store->getIntegerForKey("jewel", 0), 40);
    EXPECT_EQ(store->getIntegerForKey("lasttime", -1), -1);
    EXPECT_FALSE(store->isPersistent());
    // No notice although the store is not persistent: memory was asked for here, so nothing was
    // lost against expectation.
    EXPECT_FALSE(store->takeUnsavedNotice());
    ASSERT_EQ(gLogLines.size(), 1u);  // the wrong-kind read above, nothing about saving
    // One check covers both places, since _dir is the writable folder and the current one.
    EXPECT_TRUE(fs::is_empty(_dir));

    // The next store in memory is a new player.
    SettingsStore::destroyInstance();
    EXPECT_FALSE(SettingsStore::getInstance()->hasKey("toplevel"));

    // Back to the default: the writable folder's file.
    SettingsStore::setDefaultPath("");
    // A new default path does not move a store that is already open, so the old one must go first.
    SettingsStore::destroyInstance();
    EXPECT_EQ(SettingsStore::getInstance()->path(), _dir + "/settings.db");
    SettingsStore::destroyInstance();
    eng::FileUtils::destroyInstance();
}

// Runs `body` in a forked child and returns its exit status; the child's checks report by exit
// code (0: all held), as a failed EXPECT in a child would be lost.
int inChild(const std::function<int()>& body) {
    const pid_t child = fork();
    // _exit ends the child without running the exit handlers and static destructors it inherited,
    // and keeps it from going on with the parent's remaining tests.
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    // A death by signal is reported as 100 plus its number, so SIGKILL gives 109. Bodies must
    // therefore return codes below 100 to stay distinct.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Leaves the store closed, so the values are in the file and a test may fork right after it. Tests
// compare against 31, 120 and 1700000000 to see whether the file kept its own values.
void seedPlayer(const std::string& path) {
    SettingsStore* store = SettingsStore::open(path);
    store->setIntegerForKey("toplevel", 31);
    store->setIntegerForKey("jewel", 120);
    store->setStringForKey("lasttime", "1700000000");
    SettingsStore::destroyInstance();
}

// The file and its folder are read-only; root ignores file modes, so there the child becomes
// "nobody".
TEST_F(SettingsStoreTest, ReadOnlyFileKeepsTheValuesReadableAndIsNeverSetAside) {
    seedPlayer(_path);
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms enter = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(_path, readOnly);
    // SQLite creates its companion files beside the database, so the folder loses its write right
    // too. It keeps the execute right, without which the file could not be reached, and grants it
    // to others because the child may run as another user.
    fs::permissions(_dir, readOnly | enter);
    const std::string original = readBytes(_path);
    const int status = inChild([&] {
        // Giving up root cannot be undone, which is why it happens in the child. 90 marks a failed
        // preparation as opposed to a failed check.
        if (getuid() == 0 && setuid(65534) != 0) return 90;
        SettingsStore* store = SettingsStore::open(_path);
        if (store->isPersistent() || store->wasRecovered()) return 1;
        if (store->getIntegerForKey("toplevel", 1) != 31 || store->getIntegerForKey("jewel", 0) != 120) return 2;
        if (store->getStringForKey("lasttime", "0") != "1700000000") return 3;
        store->setIntegerForKey("jewel", 130);
        store->flush();
        if (store->getIntegerForKey("jewel", 0) != 130) return 4;
        if (!store->takeUnsavedNotice() || store->takeUnsavedNotice()) return 5;
        if (gLogLines.size() != 1 || gLogLines[0].find("progress cannot be saved") == std::string::npos) return 6;
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_TRUE(readBytes(_path) == original);
    // Rights come back before the last opening and before TearDown, which has to delete the file.
    // The child's 130 lived in its memory only, so the file still says 120.
    fs::permissions(_dir, fs::perms::owner_all);
    fs::permissions(_path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(SettingsStore::open(_path)->getIntegerForKey("jewel", 0), 120);
}

// Another program holds the write lock: the values read at start stay, the first set that
// cannot reach the file turns the store to memory with one log line, the file keeps its values.
TEST_F(SettingsStoreTest, LockedFileRunsOnInMemoryAndSaysSoOnce) {
    seedPlayer(_path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(_path.c_str(), &other), SQLITE_OK);
    // Takes the write lock at once but lets others read, so the opening below succeeds and the
    // trouble shows only at the first set.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    SettingsStore* store = SettingsStore::open(_path);
    EXPECT_EQ(store->getIntegerForKey("toplevel", 1), 31);
    store->setIntegerForKey("toplevel", 32);
    store->setIntegerForKey("jewel", 10);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(store->getIntegerForKey("toplevel", 1), 32);
    EXPECT_EQ(store->getIntegerForKey("jewel", 0), 10);
    ASSERT_EQ(gLogLines.size(), 1u);
    EXPECT_NE(gLogLines[0].find("progress cannot be saved"), std::string::npos) << gLogLines[0];
    EXPECT_TRUE(store->takeUnsavedNotice());

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The lock is gone by now, so the new store can write again. It reads 31: the 32 set during
    // the lock was not saved up for later.
    store = reopen();
    EXPECT_TRUE(store->isPersistent());
    EXPECT_FALSE(store->takeUnsavedNotice());
    EXPECT_EQ(store->getIntegerForKey("toplevel", 1), 31);
    EXPECT_TRUE(asideFiles().empty());
}

// A program that keeps the file to itself, readers too: the values still read from the file.
TEST_F(SettingsStoreTest, FileLockedAgainstReadersStillShowsItsValues) {
    seedPlayer(_path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(_path.c_str(), &other), SQLITE_OK);
    // In exclusive locking mode SQLite keeps its locks after the COMMIT until the connection
    // closes, so readers stay shut out with no transaction open.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr),
              SQLITE_OK);

    SettingsStore* store = SettingsStore::open(_path);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_FALSE(store->wasRecovered());
    EXPECT_EQ(store->getIntegerForKey("toplevel", 1), 31);
    EXPECT_EQ(store->getStringForKey("lasttime", "0"), "1700000000");
    ASSERT_EQ(gLogLines.size(), 1u);
    EXPECT_NE(gLogLines[0].find("progress cannot be saved"), std::string::npos) << gLogLines[0];
    sqlite3_close(other);
    EXPECT_TRUE(asideFiles().empty());
}

// A full disk, as a file size limit: the writes that fit are kept, the rest of the run lives in
// memory, and the file is still a good one at the next start.
TEST_F(SettingsStoreTest, FullDiskKeepsPlayingInMemoryAndTheFileStaysGood) {
    seedPlayer(_path);
    const int status = inChild([&] {
        SettingsStore* store = SettingsStore::open(_path);
        // By default this signal ends a process that writes past its file size limit. Ignored, the
        // write fails with an error instead, as it would on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {256 * 1024, 256 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 90;
        const std::string filler(4000, 'x');
        int i = 0;
        // The limit is 262144 bytes per file, room for at most 65 fillers of 4000 bytes. 400 of
        // them come to 1600000, so a store still persistent after the loop has missed a failed
        // write.
        for (; i < 400 && store->isPersistent(); ++i) store->setStringForKey("filler" + std::to_string(i), filler);
        if (store->isPersistent()) return 1;
        store->setIntegerForKey("jewel", 999);
        if (store->getIntegerForKey("jewel", 0) != 999 || store->getIntegerForKey("toplevel", 1) != 31) return 2;
        if (gLogLines.size() != 1 || gLogLines[0].find("progress cannot be saved") == std::string::npos) return 3;
        // Killed without closing, so the file has to be good as it stands. The parent expects 109;
        // a smaller number names the check that failed.
        raise(SIGKILL);
        return 4;
    });
    EXPECT_EQ(status, 100 + SIGKILL);
    SettingsStore* store = SettingsStore::open(_path);
    EXPECT_FALSE(store->wasRecovered());
    EXPECT_TRUE(store->isPersistent());
    // 31 and 120 are the seeded values, as the 999 was set after the store had gone to memory;
    // "filler0" was written before the limit was reached.
    EXPECT_EQ(store->getIntegerForKey("toplevel", 1), 31);
    EXPECT_EQ(store->getIntegerForKey("jewel", 0), 120);
    EXPECT_TRUE(store->hasKey("filler0"));
}

// The log of a run killed before it could fold it in, as a file holding one.
void makeKilledRunLog(const std::string& path, int topLevel) {
    const int status = inChild([&] {
        SettingsStore* store = SettingsStore::open(path);
        for (int i = 0; i < 50; ++i) store->setStringForKey("score" + std::to_string(i), std::string(200, 'q'));
        store->setIntegerForKey("toplevel", topLevel);
        raise(SIGKILL);
        return 1;
    });
    ASSERT_EQ(status, 100 + SIGKILL);
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

TEST_F(SettingsStoreTest, ForeignLogBesideAGoodFileIsSetAsideUnreplayed) {
    const std::string foreign = _dir + "/foreign/settings.db";
    // A subfolder keeps the foreign files apart from the store under test; the listings of _dir do
    // not descend into it.
    fs::create_directories(_dir + "/foreign");
    makeKilledRunLog(foreign, 900);
    seedPlayer(_path);
    // copy_file refuses to overwrite, so this relies on seedPlayer having closed its store and
    // left no log behind.
    fs::copy_file(foreign + "-wal", _path + "-wal");
    const std::string log = readBytes(_path + "-wal");

    SettingsStore* store = SettingsStore::open(_path);
    EXPECT_FALSE(store->wasRecovered());
    EXPECT_TRUE(store->isPersistent());
    // Replaying the foreign log would show here as 900, and as a key "score0" below.
    EXPECT_EQ(store->getIntegerForKey("toplevel", 1), 31);
    EXPECT_EQ(store->getIntegerForKey("jewel", 0), 120);
    EXPECT_FALSE(store->hasKey("score0"));
    ASSERT_EQ(gLogLines.size(), 1u);
    const std::vector<std::string> aside = asideFiles();
    ASSERT_EQ(aside.size(), 0u) << "only the log goes aside";
    std::vector<std::string> logs;
    for (const auto& entry : fs::directory_iterator(_dir)) {
        const std::string name = entry.path().string();
        if (name.find(".damaged-") != std::string::npos && name.size() > 4 && name.substr(name.size() - 4) == "-wal") {
            logs.push_back(name);
        }
    }
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_TRUE(readBytes(logs[0]) == log);
    EXPECT_NE(gLogLines[0].find(logs[0]), std::string::npos) << gLogLines[0];
}

// A killed run's log that was already replayed, put back beside the file later (a backup
// restored with it): replaying it again would bring back that run's older values.
TEST_F(SettingsStoreTest, StaleLogOfAnEarlierRunIsSetAsideUnreplayed) {
    seedPlayer(_path);
    makeKilledRunLog(_path, 20);
    const std::string stale = readBytes(_path + "-wal");
    // This opening replays the log, as the 20 confirms. Setting 30 and closing then makes the file
    // newer than the copy in stale.
    SettingsStore* store = SettingsStore::open(_path);
    ASSERT_EQ(store->getIntegerForKey("toplevel", 1), 20);
    store->setIntegerForKey("toplevel", 30);
    SettingsStore::destroyInstance();
    writeBytes(_path + "-wal", stale);
    gLogLines.clear();

    store = SettingsStore::open(_path);
    EXPECT_FALSE(store->wasRecovered());
    EXPECT_TRUE(store->isPersistent());
    // 20 here would mean that the old log had been replayed over the newer value.
    EXPECT_EQ(store->getIntegerForKey("toplevel", 1), 30);
    ASSERT_EQ(gLogLines.size(), 1u);
    EXPECT_NE(gLogLines[0].find("moved the log"), std::string::npos) << gLogLines[0];
    EXPECT_TRUE(asideFiles().empty());
}

TEST_F(SettingsStoreTest, LogOfAKilledRunIsReplayedIntoItsOwnFile) {
    seedPlayer(_path);
    // Three kills in a row with no proper close between them: each child opens what the one before
    // left behind. The values run 71, 72, 73, and the last must stand.
    for (int run = 1; run <= 3; ++run) makeKilledRunLog(_path, 70 + run);
    SettingsStore* store = SettingsStore::open(_path);
    EXPECT_TRUE(gLogLines.empty());
    EXPECT_EQ(store->getIntegerForKey("toplevel", 1), 73);
    EXPECT_EQ(store->getIntegerForKey("jewel", 0), 120);
    EXPECT_TRUE(store->hasKey("score49"));
}

// A damaged file that has a log: both go aside as they were, neither folded into the other.
TEST_F(SettingsStoreTest, DamagedFileAndItsLogGoAsideTogetherUnchanged) {
    seedPlayer(_path);
    {
        SettingsStore* store = SettingsStore::open(_path);
        // Makes the main file large enough for half of it to be a real loss; the close below moves
        // these rows out of the log and into that file.
        for (int i = 0; i < 400; ++i) store->setStringForKey("star" + std::to_string(i), std::string(60, 's'));
        store->flush();
        SettingsStore::destroyInstance();
    }
    makeKilledRunLog(_path, 88);
    const std::string whole = readBytes(_path);
    writeBytes(_path, whole.substr(0, whole.size() / 2 + 100));
    const std::string original = readBytes(_path);
    // Both are read before the opening, which moves them away.
    const std::string log = readBytes(_path + "-wal");

    SettingsStore* store = SettingsStore::open(_path);
    EXPECT_TRUE(store->wasRecovered());
    const std::vector<std::string> aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(readBytes(aside[0]) == original);
    // The log keeps its place beside the file: it takes the file's new name plus "-wal".
    EXPECT_TRUE(readBytes(aside[0] + "-wal") == log);
    EXPECT_FALSE(store->hasKey("toplevel"));
}

TEST_F(SettingsStoreTest, TransactionKilledHalfwayKeepsNoneOfItsSets) {
    seedPlayer(_path);
    const int status = inChild([&] {
        SettingsStore* store = SettingsStore::open(_path);
        SettingsStore::Transaction both(store);
        store->setIntegerForKey("pendingjewels", 0);
        store->setIntegerForKey("jewel", 175);
        // The kill comes while the transaction is still open, so its destructor does not run and
        // neither set is committed.
        raise(SIGKILL);
        return 1;
    });
    EXPECT_EQ(status, 100 + SIGKILL);
    SettingsStore* store = SettingsStore::open(_path);
    EXPECT_FALSE(store->hasKey("pendingjewels"));
    EXPECT_EQ(store->getIntegerForKey("jewel", 0), 120);

    // The observer hears of the sets once they are committed, when the outer transaction ends.
    std::vector<std::string> heard;
    SettingsStore::setWriteObserver([&heard](const std::string& key) { heard.push_back(key); });
    {
        SettingsStore::Transaction outer(store);
        {
            SettingsStore::Transaction inner(store);
            store->setIntegerForKey("pendingjewels", 0);
        }
        store->setIntegerForKey("jewel", 175);
        // The end of the inner transaction commits nothing by itself; its set waits for the outer
        // one, together with "jewel".
        EXPECT_TRUE(heard.empty());
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"pendingjewels", "jewel"}));
    // The observer holds a reference to the local list, so it is removed while the list still
    // exists.
    SettingsStore::setWriteObserver(nullptr);
    store = reopen();
    EXPECT_TRUE(store->hasKey("pendingjewels"));
    EXPECT_EQ(store->getIntegerForKey("jewel", 0), 175);
}

}  // namespace
