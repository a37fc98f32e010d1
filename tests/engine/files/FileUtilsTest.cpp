/*
 * Tests how FileUtils finds and reads files, using real files that each test's own TestEnvironment
 * writes. A helper writes a file and resolves its name to a full path, which the tests then use to
 * remove or replace the file with system calls. The reading tests check the result, the output
 * left behind and the fault text together. In the lookup test the order of steps matters, since
 * what one step makes FileUtils remember decides what the next one sees.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include <vector>
#include "engine/files/FileUtils.h"
#include "support/TestEnvironment.h"

using eng::FileUtils;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    // The lookup has a side effect: FileUtils now remembers this path for the name, even if the
    // test removes the file afterwards.
    std::string dataFile(const std::string& name, const std::string& contents) {
        env.writeDataFile(name, contents);
        return FileUtils::getInstance()->fullPathForFilename(name);
    }
    TestEnvironment env;
};

}  // namespace

TEST_F(FileUtilsTest, AFileOfExactlyTheLimitIsReadAndOneByteMoreIsRefused) {
    dataFile("limits/ten.txt", "0123456789");
    std::string text, fault;
    EXPECT_TRUE(FileUtils::getInstance()->getContents("limits/ten.txt", text, 10, &fault));
    EXPECT_EQ(text, "0123456789");
    // The limit is inclusive, and a file above it is refused whole, not cut to nine bytes.
    EXPECT_FALSE(FileUtils::getInstance()->getContents("limits/ten.txt", text, 9, &fault));
    EXPECT_EQ(fault, "larger than 9 bytes");
    // The text still held ten digits from the read above, so a refused read must clear it.
    EXPECT_TRUE(text.empty());
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(FileUtils::getInstance()->getBytes("limits/ten.txt", bytes, 9, &fault));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(FileUtils::getInstance()->getBytes("limits/ten.txt", bytes, 10, nullptr));
    EXPECT_EQ(bytes.size(), 10u);
}

TEST_F(FileUtilsTest, WhatIsNotARegularFileIsRefusedWithoutBeingOpenedForReading) {
    const std::string fifo = dataFile("odd/fifo", "");
    // The placeholder gave the name a full path; it has to go because mkfifo fails on a path that
    // exists.
    ASSERT_EQ(std::remove(fifo.c_str()), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // nobody writes: a blocking open would wait for ever
    const std::string link = dataFile("odd/zero", "");
    ASSERT_EQ(std::remove(link.c_str()), 0);
    // A read of this device never reaches an end of file.
    ASSERT_EQ(symlink("/dev/zero", link.c_str()), 0);
    dataFile("odd/folder/inside.txt", "x");
    struct Case {
        const char* name;
        const char* fault;
    };
    for (const Case& c : {Case{"odd/fifo", "not a regular file"}, Case{"odd/zero", "not a regular file"},
                          Case{"odd/folder", "not a regular file"}, Case{"/dev/zero", "not a regular file"},
                          Case{"odd/absent.txt", "missing"}, Case{"/no/such/file", "missing"}}) {
        SCOPED_TRACE(c.name);
        // Starting from old text shows that the output is cleared even when nothing is read.
        std::string text = "stale", fault;
        EXPECT_FALSE(FileUtils::getInstance()->getContents(c.name, text, 1 << 20, &fault));
        EXPECT_EQ(fault, c.fault);
        EXPECT_TRUE(text.empty());
    }
    std::string text, fault;
    EXPECT_FALSE(FileUtils::readFile("/dev/zero", text, 1 << 20, &fault));
    EXPECT_EQ(fault, "not a regular file");
    EXPECT_FALSE(FileUtils::readFile(fifo, text, 1 << 20, &fault));
    EXPECT_EQ(fault, "not a regular file");
}

TEST_F(FileUtilsTest, PlainReadsKeepTheirDefaultLimit) {
    // 64 << 20 is 67,108,864 bytes.
    EXPECT_EQ(FileUtils::DEFAULT_MAX_BYTES, std::size_t(64) << 20);
    dataFile("plain/a.txt", "abc");
    std::string text;
    EXPECT_TRUE(FileUtils::getInstance()->getContents("plain/a.txt", text));
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("plain/a.txt"), "abc");
}

// Where a name was found, or that it was found nowhere, is remembered until the search paths
// change or the game writes a file: a file taken away behind the game's back still reads as
// where it was, one put there behind its back stays unseen, and a new search path sees both.
TEST_F(FileUtilsTest, ALookupIsRememberedUntilTheSearchPathsChangeOrAFileIsWritten) {
    FileUtils* files = FileUtils::getInstance();
    const std::string found = dataFile("lookup-probe/pop.bin", "pop");
    ASSERT_FALSE(found.empty());
    // This miss is a needed step: it makes FileUtils remember that late.bin is nowhere.
    EXPECT_TRUE(files->fullPathForFilename("lookup-probe/late.bin").empty());
    ASSERT_EQ(std::remove(found.c_str()), 0);
    env.writeDataFile("lookup-probe/late.bin", "late");
    EXPECT_EQ(files->fullPathForFilename("lookup-probe/pop.bin"), found);
    EXPECT_FALSE(files->isFileExist("lookup-probe/late.bin"));

    // Handing back the same paths is enough: the call itself forgets the lookups, not a difference
    // in the list.
    files->setSearchPaths(std::vector<std::string>(files->getSearchPaths()));
    EXPECT_TRUE(files->fullPathForFilename("lookup-probe/pop.bin").empty());
    const std::string late = files->fullPathForFilename("lookup-probe/late.bin");
    EXPECT_FALSE(late.empty());

    ASSERT_EQ(std::remove(late.c_str()), 0);
    EXPECT_TRUE(files->isFileExist("lookup-probe/late.bin"));
    // Cutting the relative name off the end leaves the directory with its closing slash, ready to
    // be joined to another name.
    const std::string dataDir = late.substr(0, late.size() - std::string("lookup-probe/late.bin").size());
    // Writing pop.bin also drops what was remembered about late.bin, so one write forgets more
    // than the written name.
    ASSERT_TRUE(files->writeStringToFile("pop", dataDir + "lookup-probe/pop.bin"));
    EXPECT_FALSE(files->isFileExist("lookup-probe/late.bin"));
    EXPECT_EQ(files->fullPathForFilename("lookup-probe/pop.bin"), dataDir + "lookup-probe/pop.bin");

    // A name given whole is looked at each time.
    EXPECT_TRUE(files->fullPathForFilename(late).empty());
    env.writeDataFile("lookup-probe/late.bin", "late");
    EXPECT_EQ(files->fullPathForFilename(late), late);
}
