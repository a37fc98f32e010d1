/*
 * Opens the sliding settings panel from the map's settings button and checks that the map moves
 * aside, comes back and reacts to taps again. The panel is a sibling of the map, at the same
 * z-order, and holds the map as its content. Tests go through openPanel, then tap, change the
 * language or press Back, and step enough frames for the slide before reading positions.
 */
#include "scenes/SlideLobbySettings.h"
#include "Classes/scenes/LevelSelectMapFixture.h"
#include "data/Localization.h"
#include "engine/base/RefPtr.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"

namespace {

// 0.35 s of slide with frames to spare.
constexpr int kSlideFrames = 30;

class SlideLobbySettingsTest : public LevelSelectMapFixture {
protected:
    void SetUp() override {
        LevelSelectMapFixture::SetUp();
        writeLevels(40);
        storeTopLevel(5);
        enterMap();
    }

    void tapNode(eng::Node* node) {
        app->tap(node->convertToWorldSpaceAR(eng::Vec2::ZERO));
        app->step(10);
    }

    SlideLobbySettings* openPanel() {
        tapNode(map->getMapNode("btn_setting"));
        // The slide takes 21 frames at 60 a second. These 30, after the 10 in tapNode, let it
        // finish before the panel is used.
        app->step(kSlideFrames);
        // The panel is added beside the map, so the search goes through the children of the map's
        // parent. Null means the button opened nothing.
        for (eng::Node* child : map->getParent()->getChildren()) {
            if (auto* panel = dynamic_cast<SlideLobbySettings*>(child)) return panel;
        }
        return nullptr;
    }

    // Gives the path of the texture behind the language flag. A node of another type or an image
    // without a frame gives an empty path, so the comparison fails instead of reading through
    // null.
    std::string picture(SlideLobbySettings* panel) {
        auto* image = dynamic_cast<eng::ui::ImageView*>(DialogKit::find(panel->getRoot(), "btn_lang/image"));
        return image && image->getFrame() ? image->getFrame()->getTexture()->getPath() : "";
    }
};

TEST_F(SlideLobbySettingsTest, SettingsButtonSlidesTheMapAsideAndTheMaskSlidesItBack) {
    eng::RefPtr<SlideLobbySettings> panel(openPanel());  // kept to look at after it closes
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getContent(), map);
    EXPECT_EQ(panel->getLocalZOrder(), map->getLocalZOrder());
    EXPECT_NEAR(map->getPositionX(), 557.0f, 0.01f);

    tapNode(DialogKit::find(panel->getRoot(), "btn_help"));  // a picture only
    app->step(kSlideFrames);
    EXPECT_EQ(panel->getParent(), map->getParent());
    EXPECT_EQ(map->getRegisteredPopupCount(), 0);
    // The map's left edge now stands at x 557, so a tap at x 650 falls 93 units inside the part
    // still in view.
    app->tap(eng::Vec2(650, 640));  // the strip of map the panel leaves uncovered
    app->step(kSlideFrames);
    EXPECT_NEAR(map->getPositionX(), 0.0f, 0.01f);
    EXPECT_EQ(panel->getParent(), nullptr);
    tapNode(map->getMapNode("btn_quest"));
    EXPECT_EQ(map->getRegisteredPopupCount(), 1) << "the map hears taps again";
}

TEST_F(SlideLobbySettingsTest, TextsAndTheFlagFollowTheLanguage) {
    SlideLobbySettings* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    Localization* texts = Localization::getInstance();
    const std::pair<const char*, const char*> labels[] = {
        {"btn_help/label", "message_help_button"}, {"btn_back/label", "option_backtomenu"}, {"btn_lang/label", "option_language"}};
    for (int language : {0, 1, 8}) {
        SCOPED_TRACE(language);
        // The language already in use is skipped, because the result of changeLanguage is asserted
        // only for a real change.
        if (language != texts->getCurrentLanguage()) {
            ASSERT_TRUE(texts->changeLanguage(language));
        }
        for (const auto& [path, key] : labels) {
            ASSERT_TRUE(texts->hasString(key)) << key;
            EXPECT_EQ(textOf(DialogKit::find(panel->getRoot(), path)), texts->getString(key)) << path;
        }
    }
    // The position in this list is the language number: 0 is English, 4 Spanish and 8 Chinese, so
    // the order must match the numbering used by Localization.
    const char* expected[] = {"ui/lang_english.png", "ui/lang_french.png", "ui/lang_german.png",
                              "ui/lang_portuguese.png", "ui/lang_spanish.png", "ui/lang_italian.png",
                              "ui/lang_korean.png", "ui/lang_japanese.png", "ui/lang_chinese.png"};
    for (int language = 0; language < 9; ++language) {
        texts->changeLanguage(language);
        EXPECT_TRUE(endsWith(picture(panel), expected[language])) << language << " " << picture(panel);
    }
}

TEST_F(SlideLobbySettingsTest, BackKeyClosesThePanelInsteadOfEndingTheGame) {
    SlideLobbySettings* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // The first Back goes to the panel and slides the map home. The second finds no panel and ends
    // the game, and it is checked without stepping a frame.
    app->pressKey(eng::KeyCode::Back);
    app->step(kSlideFrames);
    EXPECT_FALSE(app->director().isEnding());
    EXPECT_NEAR(map->getPositionX(), 0.0f, 0.01f);
    app->pressKey(eng::KeyCode::Back);
    EXPECT_TRUE(app->director().isEnding());
}

}  // namespace
