/*
 * Checks how SimCommandLine::parse reads a campaign run and which argument lists it refuses. One
 * test feeds good lists into a single SimOptions and reads the fields after each parse; the other
 * walks a table of bad lists and looks for a fragment of the message in the error string. A
 * campaign needs --bot, takes 1 to 100000 levels and excludes the options of single-level runs.
 */
#include <gtest/gtest.h>
#include "SimCommandLine.h"

TEST(SimCommandLineCampaignTest, ReadsACampaignWithItsSpendingAndSeed) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(SimCommandLine::parse({"--campaign", "10", "--bot", "--seed", "3", "--spend", "affordable", "--trace",
                                       "--data", "/tmp/c"},
                                      options, error))
        << error;
    EXPECT_EQ(options.campaignLevels, 10);
    EXPECT_TRUE(options.bot);
    EXPECT_EQ(options.seed, 3u);
    EXPECT_EQ(options.spend, CampaignPlan::Spend::Affordable);
    EXPECT_TRUE(options.trace);
    EXPECT_EQ(options.dataDir, "/tmp/c");

    // The same options object is parsed into again, so this also shows that an absent --spend
    // reads as Never and does not keep the Affordable of the parse before.
    ASSERT_TRUE(SimCommandLine::parse({"--bot", "--campaign", "1"}, options, error)) << error;
    EXPECT_EQ(options.campaignLevels, 1);
    EXPECT_EQ(options.spend, CampaignPlan::Spend::Never);
    ASSERT_TRUE(SimCommandLine::parse({"--campaign", "2", "--bot", "--spend", "never"}, options, error)) << error;
    EXPECT_EQ(options.spend, CampaignPlan::Spend::Never);

    ASSERT_TRUE(SimCommandLine::parse({"--level", "1", "--bot"}, options, error)) << error;
    EXPECT_EQ(options.campaignLevels, 0);
}

TEST(SimCommandLineCampaignTest, RefusesACampaignThatCannotBePlayed) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    // The word after --campaign is taken as its value even when it starts with dashes, so a
    // forgotten number is reported as '--bot' being no number.
    const Case cases[] = {
        {{"--campaign", "0", "--bot"}, "--campaign: '0' is not a number of levels"},
        {{"--campaign", "ten", "--bot"}, "--campaign: 'ten' is not a number of levels"},
        {{"--campaign", "100001", "--bot"}, "is not a number of levels (1..100000)"},
        {{"--campaign", "--bot"}, "'--bot' is not a number of levels"},
        {{"--campaign", "3"}, "--campaign needs --bot"},
        {{"--campaign", "3", "--bot", "--level", "2"}, "--level, --shots and --runs do not go with it"},
        {{"--campaign", "3", "--bot", "--shots", "0"}, "do not go with it"},
        {{"--campaign", "3", "--bot", "--runs", "4"}, "do not go with it"},
        {{"--campaign", "3", "--bot", "--spend", "sometimes"}, "--spend: 'sometimes' is neither 'never' nor 'affordable'"},
        {{"--level", "1", "--bot", "--spend", "never"}, "--spend only counts with --campaign N"},
        {{"--campaign", "3", "--bot", "--spend"}, "--spend needs a value"},
    };
    for (const Case& c : cases) {
        SimOptions options;
        std::string error;
        EXPECT_FALSE(SimCommandLine::parse(c.args, options, error)) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}
