/*
 * Feeds LevelLint small levels written into a temporary data folder and compares the lines it
 * returns. Members holds a level that passes; each case changes a few of its values, levelText
 * turns them into JSON, and lint writes the file and runs the check. A good level must give no
 * lines, a broken one a line with the expected words.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "LevelLint.h"
#include "support/TestEnvironment.h"

namespace {

// The expected texts spell this number out ("level 5000: ", and "level 5001" for the missing
// file), so they must change with it.
constexpr int LEVEL = 5000;

// Each field is pasted into the JSON as text, which lets a case supply any value. Map entries read
// column_row_id, with row 0 as the top line, and cannon entries read colour_weight. The defaults
// have to satisfy every rule together, or the broken cases would report more than the fault they
// introduce.
struct Members {
    std::string mode = "1";
    std::string moves = "20";
    std::string targets = "1";
    std::string map = "0_0_11/1_0_12/2_0_13/1_1_30/";
    std::string overlap = "";
    std::string cannon = "1_34/2_33/3_33";
    std::string stars = "1000,2000,3000";
};

// The cannon text fills both "cannon_bubbles" and "random_bubbles", so a case that changes it
// changes both lists.
std::string levelText(const Members& m) {
    return "{\"mode\":" + m.mode + ",\"move_count\":" + m.moves + ",\"target_count\":" + m.targets + ",\"map\":\"" +
           m.map + "\",\"overlap\":\"" + m.overlap + "\",\"cannon_bubbles\":\"" + m.cannon +
           "\",\"random_bubbles\":\"" + m.cannon + "\",\"star_scores\":[" + m.stars + "],\"star_rewards\":[10,20,30]}";
}

std::vector<std::string> lint(const Members& m, bool indexed = true) {
    // The environment must live until check has read the file; its destructor removes the folder.
    // The returned strings are copies and outlast it.
    TestEnvironment env;
    env.writeDataFile("levels/level" + std::to_string(LEVEL) + ".txt", levelText(m));
    return LevelLint::check(LEVEL, indexed);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

}  // namespace

TEST(LevelLintTest, AGoodLevelKeepsEveryRule) {
    EXPECT_EQ(joined(lint(Members())), "");
    // Mode 2 counts birds on the top line: the three entries in row 0 exactly meet the target of
    // 3.
    Members top;
    top.mode = "2";
    top.targets = "3";
    top.map = "0_0_11/1_0_12/2_0_13/";
    EXPECT_EQ(joined(lint(top)), "");
    // Mode 3 counts chompers: the single id 80 meets the default target of 1.
    Members chomper;
    chomper.mode = "3";
    chomper.map = "0_0_11/1_0_80/2_0_12/1_1_13/";
    EXPECT_EQ(joined(lint(chomper)), "");
}

TEST(LevelLintTest, EachBrokenRuleIsOneLineNamingTheLevel) {
    struct Case {
        const char* what;
        Members members;
        bool indexed;
        const char* expected;
    };
    std::vector<Case> cases;
    // Starts from a fresh passing level each time, so changes made for one case do not reach the
    // next.
    auto with = [](auto change) {
        Members m;
        change(m);
        return m;
    };
    cases.push_back({"not indexed", Members(), false, "levels/index.txt does not list it"});
    cases.push_back({"log line", with([](Members& m) { m.map += "3_0_17/"; }), true, "loading logs"});
    cases.push_back({"off the grid", with([](Members& m) { m.map += "10_1_11/"; }), true, "map cell 10_1 is off the grid"});
    cases.push_back({"twice", with([](Members& m) { m.map += "0_0_12/"; }), true, "two map cells at 0_0"});
    cases.push_back({"boss off grid", with([](Members& m) { m.map = "0_0_11/1_0_12/2_0_13/10_0_40/"; }), true,
                     "reaches off the grid"});
    // The boss at 1_1 also covers 1_2 in the following row, so the bubble listed there collides
    // although no two entries share a cell.
    cases.push_back({"under a boss", with([](Members& m) { m.map = "0_0_11/1_0_12/2_0_13/1_1_40/1_2_11/"; }), true,
                     "map cell 1_2 lies under a boss"});
    cases.push_back({"too few birds", with([](Members& m) { m.targets = "2"; }), true,
                     "the goal needs 2 trapped birds, the map holds 1"});
    cases.push_back({"no chomper", with([](Members& m) { m.mode = "3"; }), true, "holds 0 chompers"});
    cases.push_back({"no weasel", with([](Members& m) { m.mode = "4"; }), true, "the goal needs 1 weasels, the map holds 0"});
    cases.push_back({"top birds", with([](Members& m) { m.mode = "2"; m.targets = "4"; }), true,
                     "the goal needs 4 birds on the top line, the map holds 3"});
    cases.push_back({"no goal", with([](Members& m) { m.mode = "0"; }), true, "mode 0 is not a goal"});
    // The weights still add up to 100, like the default 34 + 33 + 33; what is new is colour 4,
    // while the map holds just 11, 12, 13 and 30.
    cases.push_back({"colour not on map", with([](Members& m) { m.cannon = "1_25/2_25/3_25/4_25"; }), true,
                     "\"cannon_bubbles\" weighs colour 4, which the map does not use"});
    cases.push_back({"stars", with([](Members& m) { m.stars = "1000,3000,2000"; }), true, "do not rise"});
    cases.push_back({"moves", with([](Members& m) { m.moves = "0"; }), true, "move budget 0 is below 1"});
    cases.push_back({"overlay alone", with([](Members& m) { m.overlap = "5_5_200/"; }), true,
                     "overlay 5_5 has no bubble under it"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = lint(c.members, c.indexed);
        // Without this, a level that gave no lines would pass the prefix loop below unchecked.
        ASSERT_FALSE(lines.empty());
        // The text may be in any of the lines, so further complaints about the same level do not
        // fail the case.
        EXPECT_NE(joined(lines).find(c.expected), std::string::npos) << joined(lines);
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        for (const std::string& line : lines) EXPECT_EQ(line.rfind("level 5000: ", 0), 0u) << line;
    }
}

// No file is written here, so level 5001 must stay absent from the shipped data, which is on the
// search path too.
TEST(LevelLintTest, AMissingFileDoesNotLoad) {
    TestEnvironment env;
    const std::vector<std::string> lines = LevelLint::check(LEVEL + 1, true);
    // Exactly one line is expected, so a failed load must not be followed by complaints from the
    // other rules; being fatal, it also guards lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("level 5001: does not load"), std::string::npos);
}
