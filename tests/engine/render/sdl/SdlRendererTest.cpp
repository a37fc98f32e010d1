#include "engine/render/sdl/SdlRenderer.h"
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace eng {
namespace {

constexpr uint32_t BLACK = 0x000000ff;
constexpr uint32_t RED = 0xff0000ff;
constexpr uint32_t GREEN = 0x00ff00ff;
constexpr uint32_t BLUE = 0x0000ffff;
constexpr uint32_t WHITE = 0xffffffff;
constexpr uint32_t YELLOW = 0xffff00ff;

// 180 x 640 pixels for the 720 x 1280 design: x shrinks by 4, y by 2, so a swapped axis or
// a missing flip shows.
constexpr int WINDOW_W = 180;
constexpr int WINDOW_H = 640;

Quad box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}; }

// Writes an image of `w` x `h` pixels whose colour at (x, y), top-left origin, is `colorAt`.
template <typename ColorAt>
void writePng(const std::string& path, int w, int h, ColorAt colorAt) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) {
            uint32_t c = colorAt(x, y);
            row[x * 4 + 0] = uint8_t(c >> 24);
            row[x * 4 + 1] = uint8_t(c >> 16);
            row[x * 4 + 2] = uint8_t(c >> 8);
            row[x * 4 + 3] = uint8_t(c);
        }
    }
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

std::vector<std::string> gLogLines;
void captureLog(const char* line) { gLogLines.emplace_back(line); }

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        IMG_Init(IMG_INIT_PNG);
        ASSERT_EQ(TTF_Init(), 0);
        _window = SDL_CreateWindow("test", 0, 0, WINDOW_W, WINDOW_H, SDL_WINDOW_HIDDEN);
        ASSERT_NE(_window, nullptr) << SDL_GetError();
        _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(_sdl, nullptr) << SDL_GetError();
        _renderer = std::make_unique<SdlRenderer>(_sdl);
        _dir = std::filesystem::temp_directory_path() / ("sdl-renderer-" + std::to_string(getpid()));
        std::filesystem::create_directories(_dir);
        gLogLines.clear();
    }

    void TearDown() override {
        setLogSink(nullptr);
        _pool.clear();
        _renderer.reset();
        if (_sdl) SDL_DestroyRenderer(_sdl);
        if (_window) SDL_DestroyWindow(_window);
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
        std::filesystem::remove_all(_dir);
    }

    // The 16 x 8 picture used below: red and green on top, blue and white underneath, each
    // quadrant 8 x 4 pixels (big enough that nearest sampling lands inside a quadrant).
    static uint32_t pictureAt(int x, int y) {
        if (y < 4) return x < 8 ? RED : GREEN;
        return x < 8 ? BLUE : WHITE;
    }

    RgbaImage frame() { return _renderer->readPixels(); }

    AutoreleasePool _pool;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    std::filesystem::path _dir;
};

TEST_F(SdlRendererTest, SolidQuadUsesExactFitScaleAndFlipsY) {
    _renderer->beginFrame(Color4B::BLACK);
    // The bottom-left design quarter: pixels x 0..90, y 320..640.
    _renderer->drawSolid(box(0, 0, 360, 640), Color4B(255, 0, 0, 255));
    RgbaImage image = frame();
    _renderer->endFrame();

    ASSERT_EQ(image.width, WINDOW_W);
    ASSERT_EQ(image.height, WINDOW_H);
    EXPECT_EQ(image.rgbaAt(10, 630), RED);
    EXPECT_EQ(image.rgbaAt(88, 322), RED);
    EXPECT_EQ(image.rgbaAt(92, 322), BLACK);   // right of design x 360
    EXPECT_EQ(image.rgbaAt(88, 317), BLACK);   // above design y 640
    EXPECT_EQ(image.rgbaAt(10, 10), BLACK);    // the top of the window is the top of the design
}

TEST_F(SdlRendererTest, TexturedQuadsShowThePictureUprightPlainAndRotated) {
    std::string plain = (_dir / "plain.png").string();
    writePng(plain, 16, 8, pictureAt);
    // An atlas 16 x 16 holding the picture turned 90 degrees clockwise at x 8..16 (8 x 16
    // stored), with yellow filler at x 0..8 that must never show.
    std::string atlas = (_dir / "atlas.png").string();
    writePng(atlas, 16, 16, [](int x, int y) { return x < 8 ? YELLOW : pictureAt(y, 7 - (x - 8)); });

    // Mirrored quads (corners swapped, as flipped sprites draw) must mirror the picture.
    Quad upright = box(0, 0, 720, 1280);
    Quad mirroredX{upright.br, upright.bl, upright.tr, upright.tl};
    Quad mirroredY{upright.tl, upright.tr, upright.bl, upright.br};
    struct Case {
        std::string path;
        Rect source;
        bool rotated;
        Quad quad;
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {plain, Rect(0, 0, 16, 8), false, upright, RED, GREEN, BLUE, WHITE},
        {plain, Rect(0, 0, 16, 8), false, mirroredX, GREEN, RED, WHITE, BLUE},
        {atlas, Rect(8, 0, 8, 16), true, upright, RED, GREEN, BLUE, WHITE},
        {atlas, Rect(8, 0, 8, 16), true, mirroredY, BLUE, WHITE, RED, GREEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + (c.quad.bl == upright.bl ? " upright" : " mirrored"));
        RefPtr<Texture2D> texture = Texture2D::create(c.path, 16, 16);
        _renderer->beginFrame(Color4B::BLACK);
        _renderer->drawTexture(texture.get(), c.source, c.rotated, c.quad, Color4B::WHITE);
        RgbaImage image = frame();
        _renderer->endFrame();
        EXPECT_EQ(image.rgbaAt(20, 100), c.topLeft);
        EXPECT_EQ(image.rgbaAt(160, 100), c.topRight);
        EXPECT_EQ(image.rgbaAt(20, 540), c.bottomLeft);
        EXPECT_EQ(image.rgbaAt(160, 540), c.bottomRight);
    }
}

TEST_F(SdlRendererTest, VertexColourTintsAndFadesTextures) {
    std::string white = (_dir / "white.png").string();
    writePng(white, 2, 2, [](int, int) { return WHITE; });
    RefPtr<Texture2D> texture = Texture2D::create(white, 2, 2);

    _renderer->beginFrame(Color4B::BLACK);
    _renderer->drawTexture(texture.get(), Rect(0, 0, 2, 2), false, box(0, 0, 360, 1280), Color4B(0, 255, 255, 255));
    _renderer->drawTexture(texture.get(), Rect(0, 0, 2, 2), false, box(360, 0, 720, 1280), Color4B(255, 255, 255, 128));
    RgbaImage image = frame();
    _renderer->endFrame();

    EXPECT_EQ(image.rgbaAt(40, 320), 0x00ffffffu);
    uint32_t half = image.rgbaAt(140, 320);
    EXPECT_NEAR(int(half >> 24), 128, 2);
    EXPECT_EQ(half >> 24, (half >> 16) & 0xff);
}

TEST_F(SdlRendererTest, RotatedQuadCoversItsDiamondOnly) {
    // A square of side 400 design units around (360, 640), turned 45 degrees.
    Vec2 centre(360, 640);
    auto corner = [&](float x, float y) { return centre + Vec2(x, y).rotated(0.785398f); };
    Quad diamond{corner(-200, -200), corner(200, -200), corner(-200, 200), corner(200, 200)};
    _renderer->beginFrame(Color4B::BLACK);
    _renderer->drawSolid(diamond, Color4B(0, 0, 255, 255));
    RgbaImage image = frame();
    _renderer->endFrame();

    EXPECT_EQ(image.rgbaAt(90, 320), BLUE);
    EXPECT_EQ(image.rgbaAt(90, 320 - 130), BLUE);  // the top tip reaches 283 design units up
    // Inside the upright square's corner but outside the turned one.
    EXPECT_EQ(image.rgbaAt(90 - 45, 320 - 95), BLACK);
}

TEST_F(SdlRendererTest, NestedClipsIntersectAndAnEmptyClipDrawsNothing) {
    _renderer->beginFrame(Color4B::BLACK);
    _renderer->pushClip(box(0, 640, 720, 1280));  // top half
    _renderer->drawSolid(box(0, 0, 720, 1280), Color4B(0, 255, 0, 255));
    _renderer->pushClip(box(0, 0, 360, 1280));    // left half: with the top, the top-left quarter
    _renderer->drawSolid(box(0, 0, 720, 1280), Color4B(0, 0, 255, 255));
    _renderer->pushClip(box(400, 0, 720, 1280));  // disjoint from the current clip
    _renderer->drawSolid(box(0, 0, 720, 1280), Color4B(255, 0, 0, 255));
    _renderer->popClip();
    _renderer->popClip();
    _renderer->popClip();
    _renderer->drawSolid(box(0, 0, 720, 100), Color4B(255, 255, 255, 255));
    RgbaImage image = frame();
    _renderer->endFrame();

    EXPECT_EQ(image.rgbaAt(40, 100), BLUE);
    EXPECT_EQ(image.rgbaAt(140, 100), GREEN);
    EXPECT_EQ(image.rgbaAt(140, 400), BLACK);
    EXPECT_EQ(image.rgbaAt(40, 400), BLACK);
    EXPECT_EQ(image.rgbaAt(140, 635), WHITE);  // no clip left after the pops
}

TEST_F(SdlRendererTest, MissingTextureDrawsMagentaAndLogsOnce) {
    setLogSink(captureLog);
    RefPtr<Texture2D> texture = Texture2D::create((_dir / "absent.png").string(), 8, 8);
    for (int i = 0; i < 2; ++i) {
        _renderer->beginFrame(Color4B::BLACK);
        _renderer->drawTexture(texture.get(), Rect(0, 0, 8, 8), false, box(0, 0, 720, 1280), Color4B::WHITE);
        _renderer->endFrame();
    }
    EXPECT_EQ(frame().rgbaAt(90, 320), 0xff00ffffu);
    EXPECT_EQ(gLogLines.size(), 1u);
}

TEST_F(SdlRendererTest, TextDrawsFillAndOutlineInsideItsBox) {
    TextDraw text;
    text.text = "HH";
    text.fontSize = 60;
    text.color = Color4B(255, 255, 255, 255);
    text.outlineColor = Color4B(255, 0, 0, 255);
    text.outlineSize = 3;
    text.box = Size(200, 100);
    // The box's bottom-left at design (100, 800).
    text.nodeToWorld.tx = 100;
    text.nodeToWorld.ty = 800;
    _renderer->beginFrame(Color4B::BLACK);
    _renderer->drawText(text);
    RgbaImage image = frame();
    _renderer->endFrame();

    // The box in pixels: x 25..75, y (1280 - 900) / 2 = 190 .. 240.
    int white = 0, red = 0, outside = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint32_t c = image.rgbaAt(x, y);
            if (c == BLACK) continue;
            bool inside = x >= 24 && x <= 76 && y >= 189 && y <= 241;
            outside += inside ? 0 : 1;
            int r = int(c >> 24), g = int(c >> 16 & 0xff), b = int(c >> 8 & 0xff);
            white += r > 200 && g > 200 && b > 200;   // glyph edges blend, so near enough
            red += r > 150 && g < 80 && b < 80;
        }
    }
    EXPECT_GT(white, 0);
    EXPECT_GT(red, 0);
    EXPECT_EQ(outside, 0);
}

TEST_F(SdlRendererTest, SavePngWritesTheCurrentFrame) {
    std::string path = (_dir / "shot.png").string();
    _renderer->beginFrame(Color4B(0, 255, 0, 255));
    ASSERT_TRUE(_renderer->savePng(path));
    _renderer->endFrame();
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, WINDOW_W);
    EXPECT_EQ(loaded->h, WINDOW_H);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    auto* p = static_cast<uint8_t*>(rgba->pixels);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 255);
    EXPECT_EQ(p[2], 0);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A few pictures drawn over a scaled background, as the scene graph draws them, with one
// sprite that moves, appears, turns or changes its tint between two frames.
struct SceneState {
    Color4B clear = Color4B(10, 20, 30, 255);
    Vec2 sprite = Vec2(100, 300);      // bottom-left of the moving sprite, design units
    Color4B tint = Color4B::WHITE;
    float turn = 0.0f;                 // radians of the turned picture
    bool extra = false;                // a translucent box appears
};

class PartialRedrawTest : public ::testing::Test {
protected:
    static constexpr int W = 180;
    static constexpr int H = 640;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        IMG_Init(IMG_INIT_PNG);
        for (Target* target : {&_partial, &_whole}) {
            target->surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
            ASSERT_NE(target->surface, nullptr) << SDL_GetError();
            target->sdl = SDL_CreateSoftwareRenderer(target->surface);
            ASSERT_NE(target->sdl, nullptr) << SDL_GetError();
            target->renderer = std::make_unique<SdlRenderer>(target->sdl);
        }
        _partial.renderer->setRedrawPolicy(RedrawPolicy::DamagedOnly);
        _dir = std::filesystem::temp_directory_path() / ("partial-redraw-" + std::to_string(getpid()));
        std::filesystem::create_directories(_dir);
        // Smooth gradients, so a picture sampled half a pixel off shows in its pixels.
        std::string background = (_dir / "background.png").string();
        writePng(background, 32, 32, [](int x, int y) { return uint32_t(x * 8) << 24 | uint32_t(y * 8) << 16 | 0x4000ffu; });
        std::string sprite = (_dir / "sprite.png").string();
        writePng(sprite, 12, 12, [](int x, int y) {
            return 0xff000000u | uint32_t(x * 20) << 16 | uint32_t(y * 20) << 8 | uint32_t(40 + (x + y) * 9);
        });
        _background = Texture2D::create(background, 32, 32);
        _sprite = Texture2D::create(sprite, 12, 12);
    }

    void TearDown() override {
        _background = nullptr;
        _sprite = nullptr;
        _pool.clear();
        for (Target* target : {&_partial, &_whole}) {
            target->renderer.reset();
            if (target->sdl) SDL_DestroyRenderer(target->sdl);
            if (target->surface) SDL_FreeSurface(target->surface);
        }
        IMG_Quit();
        SDL_Quit();
        std::filesystem::remove_all(_dir);
    }

    struct Target {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* sdl = nullptr;
        std::unique_ptr<SdlRenderer> renderer;
    };

    void draw(Target& target, const SceneState& state) {
        SdlRenderer& r = *target.renderer;
        r.beginFrame(state.clear);
        r.drawTexture(_background.get(), Rect(0, 0, 32, 32), false, box(0, 0, 720, 1280), Color4B::WHITE);
        r.drawTexture(_sprite.get(), Rect(0, 0, 12, 12), false,
                      box(state.sprite.x, state.sprite.y, state.sprite.x + 100, state.sprite.y + 100), state.tint);
        // A half-transparent picture partly over both places of the moving sprite, drawn
        // after it: redrawn in part, it must blend over the same pixels as when drawn whole.
        r.drawTexture(_sprite.get(), Rect(2, 2, 8, 8), false, box(150, 350, 350, 750), Color4B(255, 255, 255, 120));
        // A turned picture, a clipped one and a solid that the moving sprite's places cut.
        Vec2 centre(200, 360);
        auto corner = [&](float x, float y) { return centre + Vec2(x, y).rotated(state.turn + 0.5f); };
        r.drawTexture(_sprite.get(), Rect(0, 0, 12, 12), false,
                      Quad{corner(-70, -70), corner(70, -70), corner(-70, 70), corner(70, 70)}, Color4B::WHITE);
        r.pushClip(box(0, 600, 720, 820));
        r.drawTexture(_sprite.get(), Rect(0, 0, 12, 12), false, box(250, 500, 500, 900), Color4B::WHITE);
        r.popClip();
        r.drawSolid(box(60, 280, 420, 330), Color4B(255, 255, 0, 90));
        if (state.extra) r.drawSolid(box(500, 100, 650, 250), Color4B(0, 255, 0, 140));
    }

    RgbaImage show(Target& target, const SceneState& state) {
        draw(target, state);
        RgbaImage image = target.renderer->readPixels();
        target.renderer->endFrame();
        return image;
    }

    // Where the two images differ, as "(x, y)" of the first few.
    static std::string differences(const RgbaImage& a, const RgbaImage& b) {
        if (a.width != b.width || a.height != b.height) return "sizes differ";
        std::string out;
        int count = 0;
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                if (a.rgbaAt(x, y) == b.rgbaAt(x, y)) continue;
                if (++count <= 5) out += "(" + std::to_string(x) + ", " + std::to_string(y) + ") ";
            }
        }
        return count == 0 ? "" : std::to_string(count) + " pixels, first " + out;
    }

    static int64_t area(const std::vector<PixelRect>& rects) {
        int64_t sum = 0;
        for (const PixelRect& rect : rects) sum += rect.area();
        return sum;
    }

    AutoreleasePool _pool;
    Target _partial, _whole;
    std::filesystem::path _dir;
    RefPtr<Texture2D> _background, _sprite;
};

TEST_F(PartialRedrawTest, AMovedSpriteRedrawsOnlyItsOldAndNewPlacesWithTheWholeFramesPixels) {
    SceneState before, after;
    after.sprite = Vec2(300, 700);
    show(_partial, before);
    // A mark the next frame must leave alone: nothing changes there. (The surface still has
    // the renderer's last clip rectangle, which a direct fill would respect.)
    SDL_Rect mark{170, 620, 2, 2};
    SDL_SetClipRect(_partial.surface, nullptr);
    SDL_FillRect(_partial.surface, &mark, SDL_MapRGBA(_partial.surface->format, 255, 0, 255, 255));

    RgbaImage partial = show(_partial, after);
    RgbaImage whole = show(_whole, after);

    // The sprite's 100 x 100 design units are 25 x 50 pixels: from x 25, y 440 to x 75, y 240.
    const PixelRect oldPlace{25, 440, 25, 50}, newPlace{75, 240, 25, 50};
    const std::vector<PixelRect>& damage = _partial.renderer->getDamage();
    ASSERT_FALSE(damage.empty());
    const PixelRect both = oldPlace.united(newPlace);
    for (const PixelRect& rect : damage) EXPECT_TRUE(both.contains(rect)) << rect.x << "," << rect.y << " " << rect.w << "x" << rect.h;
    EXPECT_LE(area(damage), both.area());
    EXPECT_EQ(partial.rgbaAt(170, 620), 0xff00ffffu) << "a pixel no change reaches is not drawn";
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            PixelRect pixel{x, y, 1, 1};
            bool damaged = std::any_of(damage.begin(), damage.end(), [&](const PixelRect& r) { return r.contains(pixel); });
            if (!damaged) continue;
            ASSERT_EQ(partial.rgbaAt(x, y), whole.rgbaAt(x, y)) << "redrawn pixel " << x << ", " << y;
        }
    }
    // Beyond the mark, the frame drawn in part is the frame drawn whole.
    SDL_SetClipRect(_partial.surface, nullptr);
    SDL_SetClipRect(_whole.surface, nullptr);
    SDL_FillRect(_partial.surface, &mark, SDL_MapRGBA(_partial.surface->format, 0, 0, 0, 0));
    SDL_FillRect(_whole.surface, &mark, SDL_MapRGBA(_whole.surface->format, 0, 0, 0, 0));
    EXPECT_EQ(differences(_partial.renderer->readPixels(), _whole.renderer->readPixels()), "");

    show(_partial, after);
    EXPECT_TRUE(_partial.renderer->getDamage().empty()) << "an unchanged frame draws nothing";
}

TEST_F(PartialRedrawTest, EveryKindOfChangeGivesTheWholeFramesPixels) {
    struct Case {
        const char* name;
        void (*change)(SceneState&);
        bool wholeWindow;
    };
    const Case cases[] = {
        {"moved", [](SceneState& s) { s.sprite = Vec2(110, 305); }, false},
        {"tinted", [](SceneState& s) { s.tint = Color4B(255, 80, 80, 200); }, false},
        {"turned", [](SceneState& s) { s.turn = 0.3f; }, false},
        {"appeared", [](SceneState& s) { s.extra = true; }, false},
        {"new clear colour", [](SceneState& s) { s.clear = Color4B(200, 0, 0, 255); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneState first, second;
        c.change(second);
        // Both ways: the change made and taken back (a vanished box, a sprite moved back).
        for (auto [from, to] : {std::pair{first, second}, std::pair{second, first}}) {
            show(_partial, from);
            RgbaImage partial = show(_partial, to);
            ASSERT_FALSE(_partial.renderer->getDamage().empty());
            EXPECT_EQ(area(_partial.renderer->getDamage()) == int64_t(W) * H, c.wholeWindow);
            EXPECT_EQ(differences(partial, show(_whole, to)), "");
        }
    }
}

TEST_F(PartialRedrawTest, WhenChangedDrawsChangedFramesWholeAndUnchangedOnesNotAtAll) {
    SdlRenderer& renderer = *_partial.renderer;
    renderer.setRedrawPolicy(RedrawPolicy::WhenChanged);
    SceneState state;
    show(_partial, state);
    show(_partial, state);
    EXPECT_TRUE(renderer.getDamage().empty());
    state.sprite.x += 40;
    show(_partial, state);
    ASSERT_EQ(renderer.getDamage().size(), 1u);
    EXPECT_EQ(renderer.getDamage()[0], (PixelRect{0, 0, W, H}));
    renderer.invalidate();
    show(_partial, state);
    EXPECT_EQ(area(renderer.getDamage()), int64_t(W) * H) << "an invalidated target is drawn whole";
}

}  // namespace
}  // namespace eng
