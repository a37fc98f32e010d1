/*
 * Checks that text in scripts beyond Latin is drawn with real glyphs. The fixture pairs a software
 * renderer on a plain surface with a headless app, and the renderer is attached only for the
 * frames that are read back. The main test opens the retry dialog, switches the language under it,
 * and checks the title in three ways: its string, the glyphs in the chosen font, and the pixels
 * that vanish when the title is hidden. The last test asks the text renderer directly which face
 * it picks.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include "bubbles/SpawnManager.h"
#include "core/GameClock.h"
#include "data/Localization.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/SdlTextRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/text/FontSettings.h"
#include "engine/ui/Text.h"
#include "gameplay/LevelRetryDialog.h"
#include "level/LevelManager.h"
#include "support/TestEnvironment.h"
#include "ui/DialogKit.h"

namespace {

constexpr int WIDTH = 720;
constexpr int HEIGHT = 1280;
// The dialog's drop-in is over well within a second.
constexpr int SHOW_FRAMES = 60;
// Pixels that change between the title shown and hidden; a line of glyphs at the title's
// size changes thousands.
constexpr int MIN_GLYPH_PIXELS = 400;

// The retry dialog of level 1 on screen, drawn through the real SDL renderer offscreen, in
// the languages whose scripts the Latin face lacks.
class LanguageFontPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameClock::setFake(1'700'000'000);
        // SDL reads this variable when video starts, so it must be set before SDL_Init. With the
        // dummy driver no display is needed.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        eng::AudioEngine::setBackend(std::make_unique<eng::SilentAudioBackend>());
        _surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(_surface, nullptr) << SDL_GetError();
        // The renderer draws into the surface, which must therefore outlive it.
        _sdl = SDL_CreateSoftwareRenderer(_surface);
        ASSERT_NE(_sdl, nullptr) << SDL_GetError();
        renderer = std::make_unique<eng::SdlRenderer>(_sdl);
        app = std::make_unique<eng::HeadlessApp>();
    }
    // Takes things down in reverse: pooled bubbles while the app's Director lives, then the app,
    // then the renderer that served its nodes, then SDL's renderer and the surface under it.
    void TearDown() override {
        SpawnManager::destroyInstance();
        app.reset();
        renderer.reset();
        // TearDown also runs when an assertion stopped SetUp halfway, so either pointer may still
        // be null.
        if (_sdl) SDL_DestroyRenderer(_sdl);
        if (_surface) SDL_FreeSurface(_surface);
        TTF_Quit();
        SDL_Quit();
    }

    // Loads the levels, shows the dialog for level 1 and waits out its drop-in. Returns null when
    // the level or the dialog cannot be set up, which the caller has to check.
    LevelRetryDialog* openDialog() {
        LevelManager* levels = LevelManager::getInstance();
        levels->load();
        if (!levels->setCurrentLevel(1)) return nullptr;
        eng::Scene* scene = eng::Scene::create();
        app->runScene(scene);
        LevelRetryDialog* dialog = LevelRetryDialog::create();
        if (!dialog || !dialog->initWithLevel(levels->getCurrentLevel())) return nullptr;
        dialog->show(scene, 10);
        app->step(SHOW_FRAMES);
        return dialog;
    }

    // Attaches the renderer for a single step, so exactly one frame is drawn and then read back.
    eng::RgbaImage drawFrame() {
        app->director().setRenderer(renderer.get());
        app->step();
        app->director().setRenderer(nullptr);
        return renderer->readPixels();
    }

    // Pixels inside the label's box that differ between the two pictures.
    int changedPixels(eng::Node* label, const eng::RgbaImage& shown, const eng::RgbaImage& hidden) const {
        eng::Rect box = label->getBoundingBox();
        // The bounding box is in the parent's coordinates, so its corners go through the parent to
        // the world and from there to pixels.
        eng::Vec2 low = renderer->designToPixel(label->getParent()->convertToWorldSpace(box.origin));
        eng::Vec2 high = renderer->designToPixel(
            label->getParent()->convertToWorldSpace(box.origin + eng::Vec2(box.size.width, box.size.height)));
        // Taking the smaller and larger of the two corners works whichever way the pixel axis
        // runs. Clamping keeps the reads inside the picture, and a label wholly outside it gives
        // an empty range and a count of 0.
        int x0 = std::clamp(int(std::min(low.x, high.x)), 0, WIDTH), x1 = std::clamp(int(std::max(low.x, high.x)), 0, WIDTH);
        int y0 = std::clamp(int(std::min(low.y, high.y)), 0, HEIGHT), y1 = std::clamp(int(std::max(low.y, high.y)), 0, HEIGHT);
        int changed = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) changed += shown.rgbaAt(x, y) != hidden.rgbaAt(x, y) ? 1 : 0;
        }
        return changed;
    }

    // True when the face the renderer picks for `text` has a glyph for every character.
    bool drawnWithRealGlyphs(const std::string& text) {
        eng::SdlTextRenderer& texts = renderer->getTextRenderer();
        std::string face = texts.chooseFace(texts.resolveFontPath("", false), text, 40);
        TTF_Font* font = TTF_OpenFont(face.c_str(), 40);
        if (!font) return false;
        bool all = true;
        // Walks the string one UTF-8 character at a time. The text must be well-formed, since the
        // lead byte alone decides how many bytes are read after it.
        for (std::size_t i = 0; i < text.size();) {
            auto lead = static_cast<unsigned char>(text[i]);
            int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
            // The mask keeps the lead byte's payload bits, and each following byte adds six more.
            // For レ, bytes E3 83 AC, extra is 2 and the mask 0x0F: 3, then 0xC3, then 0x30EC.
            uint32_t cp = extra == 0 ? lead : lead & (0x3Fu >> extra);
            for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
            i += std::size_t(extra) + 1;
            // Control characters such as a line break need no glyph. One missing glyph is enough
            // to fail the whole text.
            if (cp >= 0x20 && !TTF_GlyphIsProvided32(font, cp)) all = false;
        }
        TTF_CloseFont(font);
        return all;
    }

    TestEnvironment env;
    std::unique_ptr<eng::SdlRenderer> renderer;
    std::unique_ptr<eng::HeadlessApp> app;

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdl = nullptr;
};

TEST_F(LanguageFontPixelTest, TheRetryDialogsTitleDrawsJapaneseAndKoreanGlyphs) {
    LevelRetryDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    auto* title = dynamic_cast<eng::ui::Text*>(DialogKit::find(dialog->getRoot(), "lbl_title"));
    ASSERT_NE(title, nullptr);

    struct Case {
        int language;
        eng::FontFamily family;
    };
    // The dialog stays open across both passes, so its title has to follow each language change by
    // itself.
    for (const Case& c : {Case{7, eng::FontFamily::Japanese}, Case{6, eng::FontFamily::Korean}}) {
        SCOPED_TRACE(testing::Message() << "language " << c.language);
        ASSERT_TRUE(Localization::getInstance()->changeLanguage(c.language));
        EXPECT_EQ(eng::FontSettings::getFamily(), c.family);
        const std::string text = title->getString();
        EXPECT_EQ(text, DialogKit::localizedFormat("lobby_failedpopup_level", 1));
        // A byte with its high bit set belongs to a character outside ASCII. Without this check a
        // title left in English would pass the glyph test below.
        ASSERT_TRUE(std::any_of(text.begin(), text.end(), [](char ch) { return (ch & 0x80) != 0; }))
            << "the title is in the language's own script: " << text;
        EXPECT_TRUE(drawnWithRealGlyphs(text)) << "no empty boxes for " << text;

        // The two frames are taken with the title shown and then hidden, so differences inside its
        // box come from the glyphs. The title is made visible again for the next pass.
        eng::RgbaImage shown = drawFrame();
        title->setVisible(false);
        eng::RgbaImage hidden = drawFrame();
        title->setVisible(true);
        EXPECT_GE(changedPixels(title, shown, hidden), MIN_GLYPH_PIXELS) << "the glyphs are on screen";
    }
}

TEST_F(LanguageFontPixelTest, LatinLanguagesKeepTheLabelsOwnFace) {
    // Going through Japanese first means the Latin family has to be restored, not just left at its
    // default.
    Localization::getInstance()->changeLanguage(7);
    ASSERT_TRUE(Localization::getInstance()->changeLanguage(2));
    EXPECT_EQ(eng::FontFamily::Latin, eng::FontSettings::getFamily());
    eng::SdlTextRenderer& texts = renderer->getTextRenderer();
    const std::string own = texts.resolveFontPath("", false);
    EXPECT_EQ(texts.chooseFace(own, "Stufe 5", 40), own);
    EXPECT_EQ(texts.chooseFace(own, "Größe", 40), own) << "DejaVu has the accents";
    // The choice depends on the text as well as the language: with the Latin family active, kana
    // still lead to another face.
    EXPECT_NE(texts.chooseFace(own, "レベル", 40), own) << "a stray kana still finds a face that has it";
}

}  // namespace
