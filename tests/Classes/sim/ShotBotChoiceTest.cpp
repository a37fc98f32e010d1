// The bot's choice of aim on the opening boards of shipped levels, for a few bubbles in the
// cannon. The aims were taken from the bot as it stood before its search was made cheaper:
// a faster bot must still choose exactly these, or every bot run of the simulator changes.
#include <gtest/gtest.h>
#include <string>
#include "board/Board.h"
#include "core/BubbleKind.h"
#include "engine/files/FileUtils.h"
#include "level/Level.h"
#include "sim/ShotBot.h"
#include "support/BoardFixture.h"

namespace {

struct ChoiceCase {
    int level;
    BubbleKind shot;
    BubbleKind next;
    float angle;
};

constexpr BubbleKind kind(BubbleType type, BubbleColor color) { return BubbleKind(type, color); }
constexpr BubbleKind RED = kind(BubbleType::Simple, BubbleColor::Red);
constexpr BubbleKind GREEN = kind(BubbleType::Simple, BubbleColor::Green);
constexpr BubbleKind YELLOW = kind(BubbleType::Simple, BubbleColor::Yellow);
constexpr BubbleKind BLUE = kind(BubbleType::Simple, BubbleColor::Blue);
constexpr BubbleKind PURPLE = kind(BubbleType::Simple, BubbleColor::Purple);
constexpr BubbleKind RAINBOW_BALL = kind(BubbleType::BoosterRainbow, BubbleColor::None);

// Birds (6, 856 with cages), top birds (15), the chomper (23, 650), the weasel (24, 27).
const ChoiceCase CASES[] = {
    {6, RED, GREEN, -18.0f},     {6, BLUE, RED, 18.0f},        {6, RAINBOW_BALL, RED, 6.5f},
    {15, YELLOW, BLUE, 0.0f},    {15, GREEN, GREEN, -20.0f},   {23, RED, BLUE, -23.0f},
    {23, PURPLE, RED, 0.5f},     {24, BLUE, GREEN, 3.0f},      {24, RED, YELLOW, 0.0f},
    {27, GREEN, RED, 6.5f},      {650, YELLOW, RED, 0.0f},     {650, BLUE, BLUE, -34.5f},
    {856, RED, BLUE, -41.5f},    {856, GREEN, YELLOW, -41.5f}, {856, RAINBOW_BALL, GREEN, 0.0f},
};

}  // namespace

class ShotBotChoiceTest : public BoardFixture {};

TEST_F(ShotBotChoiceTest, ChoosesTheSameAimsOnShippedOpeningBoards) {
    for (const ChoiceCase& choice : CASES) {
        SCOPED_TRACE("level " + std::to_string(choice.level) + ", shot kind " + std::to_string(choice.shot.value));
        const std::string text =
            eng::FileUtils::getInstance()->getStringFromFile("levels/level" + std::to_string(choice.level) + ".txt");
        ASSERT_FALSE(text.empty());
        Board* made = makeBoard(text);
        ASSERT_NE(made, nullptr);
        ShotBot bot;
        const float first = bot.chooseAngle(*made, level->mode, choice.shot, choice.next);
        EXPECT_EQ(first, choice.angle);
        // The bot keeps buffers between decisions: the second on the same board agrees.
        EXPECT_EQ(bot.chooseAngle(*made, level->mode, choice.shot, choice.next), first);
        TearDown();
        SetUp();
    }
}

TEST_F(ShotBotChoiceTest, AKeptBotDecidesAsAFreshOneWhenTheBoardOrTheCannonChanges) {
    // A run keeps one bot for all its decisions, and the bot keeps what it can between them (its
    // aim points, its buffers, its field): every decision must still be the one a new bot makes
    // on the board as it stands.
    ShotBot kept;
    int movedChoices = 0;
    int changedChoices = 0;
    for (const ChoiceCase& choice : CASES) {
        SCOPED_TRACE("level " + std::to_string(choice.level) + ", shot kind " + std::to_string(choice.shot.value));
        Board* made = makeBoard(
            eng::FileUtils::getInstance()->getStringFromFile("levels/level" + std::to_string(choice.level) + ".txt"));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(kept.chooseAngle(*made, level->mode, choice.shot, choice.next), choice.angle);

        // The cannon moves 50 units to the right.
        const eng::Vec2 cannon = made->cannonPos;
        made->cannonPos = cannon + eng::Vec2(50.0f, 0.0f);
        const float moved = ShotBot().chooseAngle(*made, level->mode, choice.shot, choice.next);
        EXPECT_EQ(kept.chooseAngle(*made, level->mode, choice.shot, choice.next), moved);
        movedChoices += moved != choice.angle;
        made->cannonPos = cannon;

        // The bubble the chosen aim meets is taken away.
        Board::ShotTrace trace;
        made->traceShot(ShotBot::aimPoint(cannon, choice.angle), trace);
        ASSERT_NE(trace.hit, nullptr);
        made->removeBubble(trace.hit, true);
        const float changed = ShotBot().chooseAngle(*made, level->mode, choice.shot, choice.next);
        EXPECT_EQ(kept.chooseAngle(*made, level->mode, choice.shot, choice.next), changed);
        changedChoices += changed != choice.angle;
        TearDown();
        SetUp();
    }
    // The changes matter: a bot that kept a stale view would be caught.
    EXPECT_GT(movedChoices, 3);
    EXPECT_GT(changedChoices, 3);
}
