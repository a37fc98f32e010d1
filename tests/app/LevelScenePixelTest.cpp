#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include "board/Board.h"
#include "bubbles/BubbleSprite.h"
#include "bubbles/SpawnManager.h"
#include "core/BubbleColor.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/NodeSearch.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/GamePlayLayer.h"
#include "core/GameState.h"
#include "gameplay/HintLine.h"
#include "gameplay/Pots.h"
#include "scenes/AppDelegate.h"
#include "support/TestEnvironment.h"
#include "ui/Popup.h"

namespace {

constexpr int WIDTH = 720;
constexpr int HEIGHT = 1280;
// Frames until the opening scroll and the goal banner are over and the cannon is loaded.
constexpr int MAX_START_FRAMES = 900;
// Pixels whose colour is this washed out (white marks, the pale sky) carry no hue.
constexpr float MIN_SATURATION = 0.6f;
constexpr float MIN_VALUE = 0.35f;
constexpr float HUE_TOLERANCE = 10.0f;
// An aim dot is a small disc with a white mark in the middle: a few pixels of its colour in a
// 9 x 9 square mark a dot.
constexpr int DOT_SAMPLE_HALF = 4;
constexpr int DOT_MIN_PIXELS = 6;
constexpr float HUE_BIN = 5.0f;
constexpr int HUE_BINS = 72;

struct Hsv {
    float h = 0.0f;  // degrees 0..360
    float s = 0.0f;
    float v = 0.0f;
};

Hsv toHsv(uint32_t rgba) {
    float r = float((rgba >> 24) & 0xff) / 255.0f;
    float g = float((rgba >> 16) & 0xff) / 255.0f;
    float b = float((rgba >> 8) & 0xff) / 255.0f;
    float hi = std::max({r, g, b});
    float lo = std::min({r, g, b});
    Hsv out;
    out.v = hi;
    out.s = hi > 0.0f ? (hi - lo) / hi : 0.0f;
    if (hi == lo) return out;
    float d = hi - lo;
    if (hi == r) out.h = 60.0f * std::fmod((g - b) / d + 6.0f, 6.0f);
    else if (hi == g) out.h = 60.0f * ((b - r) / d + 2.0f);
    else out.h = 60.0f * ((r - g) / d + 4.0f);
    return out;
}

float hueDistance(float a, float b) {
    float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
}

// The cannon base's stand-in is painted in wood brown.
constexpr float WOOD_HUE = 30.0f;

// The hue of each colour's stand-in picture.
float colorHue(BubbleColor color) {
    switch (color) {
        case BubbleColor::Red: return 2.0f;
        case BubbleColor::Yellow: return 48.0f;
        case BubbleColor::Green: return 129.0f;
        case BubbleColor::Blue: return 215.0f;
        case BubbleColor::Purple: return 276.0f;
        default: return -1.0f;
    }
}

const char* colorName(BubbleColor color) {
    static const char* const NAMES[] = {"none", "red", "green", "yellow", "blue", "purple"};
    int i = static_cast<int>(color);
    return isValidBubbleColor(i) ? NAMES[i] : "?";
}

// The dominant hue of the strongly coloured pixels in the square of `half` pixels around a
// point: a vote in 5-degree bins, so a white mark or an outline does not shift it. -1 when
// fewer than a quarter of the pixels are coloured.
float dominantHue(const eng::RgbaImage& image, int cx, int cy, int half) {
    int bins[HUE_BINS] = {};
    int coloured = 0;
    int total = 0;
    for (int y = cy - half; y <= cy + half; ++y) {
        for (int x = cx - half; x <= cx + half; ++x) {
            ++total;
            Hsv c = toHsv(image.rgbaAt(x, y));
            if (c.s < MIN_SATURATION || c.v < MIN_VALUE) continue;
            ++bins[int(c.h / HUE_BIN) % HUE_BINS];
            ++coloured;
        }
    }
    if (coloured * 4 < total) return -1.0f;
    int best = int(std::max_element(std::begin(bins), std::end(bins)) - std::begin(bins));
    return (float(best) + 0.5f) * HUE_BIN;
}

// How many pixels of the square of `half` pixels around a point are strongly coloured in
// `color`'s hue.
int pixelsOfColor(const eng::RgbaImage& image, const eng::Vec2& pixel, int half, BubbleColor color) {
    int count = 0;
    for (int y = int(pixel.y) - half; y <= int(pixel.y) + half; ++y) {
        for (int x = int(pixel.x) - half; x <= int(pixel.x) + half; ++x) {
            Hsv c = toHsv(image.rgbaAt(x, y));
            if (c.s >= MIN_SATURATION && c.v >= MIN_VALUE && hueDistance(c.h, colorHue(color)) <= HUE_TOLERANCE) ++count;
        }
    }
    return count;
}

bool showsColor(const eng::RgbaImage& image, const eng::Vec2& pixel, int half, BubbleColor color) {
    float hue = dominantHue(image, int(pixel.x), int(pixel.y), half);
    return hue >= 0.0f && hueDistance(hue, colorHue(color)) <= HUE_TOLERANCE;
}

// Half the side of the square sampled around a bubble's centre: its corners stay inside the
// bubble's rim, and it reaches past the white mark in the middle.
int bubbleSampleHalf() { return int(Board::RADIUS * 0.55f); }

// A plain bubble on screen: its cell, colour and cell centre in design units and in pixels.
struct Shown {
    int x, y;
    BubbleColor color;
    eng::Vec2 world;
    eng::Vec2 pixel;
};

class LevelScenePixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        IMG_Init(IMG_INIT_PNG);
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        // No window at all: the software renderer draws into a plain surface.
        _surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(_surface, nullptr) << SDL_GetError();
        _sdl = SDL_CreateSoftwareRenderer(_surface);
        ASSERT_NE(_sdl, nullptr) << SDL_GetError();
        renderer = std::make_unique<eng::SdlRenderer>(_sdl);

        eng::AudioEngine::setBackend(std::make_unique<eng::SilentAudioBackend>());
        app = std::make_unique<eng::HeadlessApp>(eng::Size(WIDTH, HEIGHT));
        // Only the frames a test looks at are drawn: the software renderer is slow in Debug.
        app->director().setRenderer(nullptr);
    }

    // The game's singletons are reset after every test; the pooled bubbles must go while
    // their Director lives, and the scene's textures before the renderer that caches them.
    void TearDown() override {
        delegate.reset();
        SpawnManager::destroyInstance();
        app.reset();
        renderer.reset();
        if (_sdl) SDL_DestroyRenderer(_sdl);
        if (_surface) SDL_FreeSurface(_surface);
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }

    // Launches the app on `level` and plays until the cannon is loaded and shots are taken.
    GamePlayLayer* startLevel(int level) {
        AppDelegate::Launch launch;
        launch.level = level;
        launch.repeatable = true;
        delegate = std::make_unique<AppDelegate>(launch);
        if (!delegate->applicationDidFinishLaunching()) return nullptr;
        app->step();
        GamePlayLayer* layer = GamePlayLayer::_instance;
        bool ready = app->stepUntil(
            [layer] { return layer->cannonReady && layer->currentBubble && GameState::_state == GameState::WAITING; },
            MAX_START_FRAMES);
        if (!ready) return nullptr;
        // A teaching level opens its lesson over the board; the pictures are of the board.
        closeDialogsOn(layer);
        return app->stepUntil([layer] { return !hasDialog(layer); }, MAX_START_FRAMES) ? layer : nullptr;
    }

    static bool hasDialog(eng::Node* node) {
        const auto& children = node->getChildren();
        return std::any_of(children.begin(), children.end(),
                           [](eng::Node* child) { return dynamic_cast<Popup*>(child) != nullptr; });
    }

    static void closeDialogsOn(eng::Node* node) {
        std::vector<Popup*> dialogs;
        for (eng::Node* child : node->getChildren()) {
            if (auto* popup = dynamic_cast<Popup*>(child)) dialogs.push_back(popup);
        }
        for (Popup* popup : dialogs) popup->close();
    }

    // Steps one frame through the SDL renderer and reads it back.
    eng::RgbaImage drawFrame() {
        app->director().setRenderer(renderer.get());
        app->step();
        app->director().setRenderer(nullptr);
        return renderer->readPixels();
    }

    eng::Vec2 toPixel(const eng::Vec2& design) const { return renderer->designToPixel(design); }

    // Every plain bubble on screen below the top bar, with its colour and cell centre.
    std::vector<Shown> shownBubbles(GamePlayLayer* layer) const {
        std::vector<Shown> out;
        Board* board = layer->board;
        // The bar sits in its layout holder: its box is taken to the world through the holder.
        eng::Node* bar = layer->topBar;
        float topBarBottom = bar && bar->getParent()
                                 ? bar->getParent()->convertToWorldSpace(bar->getBoundingBox().origin).y
                                 : float(HEIGHT);
        for (int y = 0; y <= board->lastCol; ++y) {
            for (int x = 0; x < Board::getCellCount(y); ++x) {
                BubbleSprite* bubble = board->getBubble(x, y);
                if (!bubble || bubble->getType() != BubbleType::Simple) continue;
                eng::Vec2 world = board->convertToWorldSpace(board->getBubblePos(x, y, bubble->getType()));
                // The centre's sample must lie wholly below the top bar and above the window's foot.
                float half = float(bubbleSampleHalf()) + 1.0f;
                if (world.y + half > topBarBottom || world.y < half) continue;
                out.push_back({x, y, bubble->getColor(), world, toPixel(world)});
            }
        }
        return out;
    }

    TestEnvironment env;
    std::unique_ptr<eng::HeadlessApp> app;
    std::unique_ptr<eng::SdlRenderer> renderer;
    std::unique_ptr<AppDelegate> delegate;

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdl = nullptr;
};

void expectBubblesShowTheirColours(const std::vector<Shown>& shown,
                                   const eng::RgbaImage& image) {
    for (const auto& bubble : shown) {
        float hue = dominantHue(image, int(bubble.pixel.x), int(bubble.pixel.y), bubbleSampleHalf());
        EXPECT_TRUE(hue >= 0.0f && hueDistance(hue, colorHue(bubble.color)) <= HUE_TOLERANCE)
            << "cell (" << bubble.x << ", " << bubble.y << ") should show " << colorName(bubble.color)
            << " at pixel (" << bubble.pixel.x << ", " << bubble.pixel.y << "), dominant hue " << hue;
    }
}

TEST_F(LevelScenePixelTest, EveryBubbleOfTheFirstLevelShowsItsColourAtItsCell) {
    GamePlayLayer* layer = startLevel(1);
    ASSERT_NE(layer, nullptr);
    eng::RgbaImage image = drawFrame();
    ASSERT_EQ(image.width, WIDTH);
    ASSERT_EQ(image.height, HEIGHT);

    std::vector<Shown> shown = shownBubbles(layer);
    ASSERT_GE(shown.size(), 15u) << "the first level's field hangs on screen";
    expectBubblesShowTheirColours(shown, image);
}

// A field of all five colours in every line, shadowing the shipped first level.
TEST_F(LevelScenePixelTest, EachOfTheFiveColoursHasItsOwnStandIn) {
    std::string map;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < Board::getCellCount(y); ++x)
            map += std::to_string(x) + "_" + std::to_string(y) + "_1" + std::to_string((x + y) % 5 + 1) + "/";
    }
    env.writeDataFile("levels/level1.txt",
                      "{\"mode\": 1, \"move_count\": 20, \"target_count\": 1, \"map\": \"" + map +
                          "5_5_30\", \"overlap\": \"\", \"cannon_bubbles\": \"4_50/5_50\","
                          " \"random_bubbles\": \"4_50/5_50\", \"star_scores\": [1000, 3000, 5000],"
                          " \"star_rewards\": [10, 20, 30]}");
    GamePlayLayer* layer = startLevel(1);
    ASSERT_NE(layer, nullptr);
    eng::RgbaImage image = drawFrame();

    std::vector<Shown> shown = shownBubbles(layer);
    bool seen[BUBBLE_COLOR_COUNT] = {};
    for (const Shown& bubble : shown) seen[static_cast<int>(bubble.color)] = true;
    for (int i = 1; i < BUBBLE_COLOR_COUNT; ++i) EXPECT_TRUE(seen[i]) << colorName(static_cast<BubbleColor>(i));
    expectBubblesShowTheirColours(shown, image);
}

TEST_F(LevelScenePixelTest, TheCannonSitsWhereTheLayoutPutsIt) {
    GamePlayLayer* layer = startLevel(1);
    ASSERT_NE(layer, nullptr);
    eng::RgbaImage image = drawFrame();

    // The layout read on its own, not through the layer: at 9:16 no screen rule moves it.
    eng::Node* root = eng::LayoutLoader::createNode("new/Scene/GameScene.csb");
    ASSERT_NE(root, nullptr);
    eng::Node* seat = eng::seekNodeByName(root, "or40_cannon");
    ASSERT_NE(seat, nullptr);
    seat = eng::seekNodeByName(seat, "bubble");
    ASSERT_NE(seat, nullptr);
    eng::Vec2 seatPos = seat->convertToWorldSpace(eng::Vec2::ZERO);

    BubbleColor loaded = layer->currentBubble->getColor();
    EXPECT_TRUE(showsColor(image, toPixel(seatPos), bubbleSampleHalf(), loaded))
        << "the loaded " << colorName(loaded) << " bubble sits on the layout's seat at (" << seatPos.x << ", "
        << seatPos.y << ")";
    // Half a cannon to either side of the seat lies the wooden base.
    for (float dx : {-70.0f, 70.0f}) {
        eng::Vec2 base = toPixel(seatPos + eng::Vec2(dx, 0.0f));
        float hue = dominantHue(image, int(base.x), int(base.y), 4);
        EXPECT_TRUE(hue >= 0.0f && hueDistance(hue, WOOD_HUE) <= HUE_TOLERANCE) << dx << ": hue " << hue;
    }
}

// The layout's box of a node in world space, through its parent (a layout holder or "pots").
eng::Rect worldBox(const eng::Node* node) {
    eng::Rect box = node->getBoundingBox();
    const eng::Node* parent = node->getParent();
    if (!parent) return box;
    eng::Vec2 low = parent->convertToWorldSpace(box.origin);
    eng::Vec2 high = parent->convertToWorldSpace(box.origin + eng::Vec2(box.size.width, box.size.height));
    return eng::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// Dropped bubbles score in the baskets: the player must see all five between the bottom bar
// and the cannon, each in its own colour (100 blue, 500 green, 1000 red).
TEST_F(LevelScenePixelTest, TheFiveBasketsShowBetweenTheBottomBarAndTheCannon) {
    GamePlayLayer* layer = startLevel(1);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->bottomBar, nullptr);
    eng::RgbaImage image = drawFrame();

    const float barTop = worldBox(layer->bottomBar).getMaxY();
    const BubbleColor colours[] = {BubbleColor::Blue, BubbleColor::Green, BubbleColor::Red, BubbleColor::Green,
                                   BubbleColor::Blue};
    for (int i = 1; i <= Pots::BASKET_COUNT; ++i) {
        eng::Node* basket = layer->pots.getBasket(i);
        ASSERT_NE(basket, nullptr) << "basket " << i;
        eng::Rect box = worldBox(basket);
        EXPECT_GE(box.getMinY(), barTop - 1.0f) << "basket " << i << " starts under the bottom bar";
        EXPECT_LT(box.getMaxY(), layer->cannonPos.y) << "basket " << i << " reaches over the cannon seat";
        // A quarter up from its foot: below the painted value, inside the basket's sides.
        eng::Vec2 sample(box.getMidX(), box.getMinY() + box.size.height * 0.25f);
        EXPECT_TRUE(showsColor(image, toPixel(sample), 6, colours[i - 1]))
            << "basket " << i << " should show " << colorName(colours[i - 1]) << " at (" << sample.x << ", "
            << sample.y << ")";
    }
}

TEST_F(LevelScenePixelTest, DraggingShowsDotsOfTheCannonColourAlongTheAim) {
    GamePlayLayer* layer = startLevel(1);
    ASSERT_NE(layer, nullptr);
    const BubbleColor color = layer->currentBubble->getColor();
    const eng::Vec2 cannon = layer->cannonPos;
    // A steep aim to the right that meets the field before any wall.
    const eng::Vec2 target = cannon + eng::Vec2(120.0f, 700.0f);
    const eng::Vec2 direction = (target - cannon).getNormalized();
    float fieldBottom = float(HEIGHT);
    for (const Shown& bubble : shownBubbles(layer)) fieldBottom = std::min(fieldBottom, bubble.world.y);
    // From past the barrel's cap to a cell short of the lowest bubbles.
    const float from = 3.5f * Board::RADIUS;
    const float to = (fieldBottom - 2.0f * Board::RADIUS - cannon.y) / direction.y;
    ASSERT_GT(to - from, 10.0f * HintLine::DOT_GAP);

    auto dotsAlongAim = [&](const eng::RgbaImage& image) {
        // Samples that show the colour, grouped into dots: a hit after a few misses starts the
        // next dot.
        int dots = 0;
        float lastHit = -HintLine::DOT_GAP;
        for (float d = from; d <= to; d += 2.0f) {
            if (pixelsOfColor(image, toPixel(cannon + direction * d), DOT_SAMPLE_HALF, color) < DOT_MIN_PIXELS) continue;
            if (d - lastHit > HintLine::DOT_GAP / 5.0f) ++dots;
            lastHit = d;
        }
        return dots;
    };
    EXPECT_EQ(dotsAlongAim(drawFrame()), 0) << "no aim line before the drag";

    app->touchDown(cannon + eng::Vec2(0.0f, 200.0f));
    app->touchMove(target);
    app->step(3);
    int expected = int((to - from) / HintLine::DOT_GAP);
    int dots = dotsAlongAim(drawFrame());
    EXPECT_GE(dots, expected - 2) << "dots of " << colorName(color) << " every " << HintLine::DOT_GAP << " units";
    EXPECT_LE(dots, expected + 2);

    app->touchCancel(target);
}

}  // namespace
