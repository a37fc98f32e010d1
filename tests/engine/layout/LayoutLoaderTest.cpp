/*
 * Tests how layout files, JSON text under .csb names, become trees of scene nodes with their
 * timelines. The fixture writes the images and two layouts, createNode builds a tree from a file
 * name, and the tests then fetch children by name and cast them to the class they expect. Parsed
 * layouts are kept in a cache that outlives a test's app, so the fixture purges it after each
 * test. The last test leaves the fixture aside and makes its own environments and apps to show
 * when that cache is read again.
 */
#include <gtest/gtest.h>
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/NodeSearch.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TestImages.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

using namespace eng;

namespace {

// Two nodes share the name "dup", one under "dlg" and one under "list", so a search by name shows
// its order. The effect file of "fx" is never written, which makes its load fail on purpose.
const char* kDialog = R"({ "type": "Node", "name": "root", "size": [720, 1280], "children": [
    { "type": "ImageView", "name": "img_bg", "image": "ui/bg.png", "position": [360, 640], "z": -1 },
    { "type": "Node", "name": "dlg", "position": [100, 200], "scale": 0.5, "children": [
        { "type": "Button", "name": "btn_close", "tag": 7, "position": [600, 1100],
          "normal": "ui/btn.png", "pressed": "ui/btn.png", "text": "OK" },
        { "type": "Text", "name": "lbl_title", "text": "Level 1", "fontSize": 40,
          "outline": { "size": 3, "color": [90, 40, 0, 255] }, "opacity": 128, "visible": false },
        { "type": "Sprite", "name": "dup", "image": "ui/star.png", "rotation": 30, "color": [255, 0, 0] } ] },
    { "type": "ScrollView", "name": "list", "size": [600, 800], "innerSize": [600, 2000], "children": [
        { "type": "LoadingBar", "name": "dup", "image": "ui/bar.png", "percent": 40 } ] },
    { "type": "LayerColor", "name": "mask", "color": [0, 0, 0], "opacity": 120, "size": [720, 1280] },
    { "type": "Particle", "name": "fx", "file": "fx/missing.plist" },
    { "type": "ProjectNode", "name": "mark", "file": "ui/mark.csb", "position": [50, 60] } ] })";

// Its own name and position differ from those of the "mark" node that includes it, so a test can
// tell which of the two wins.
const char* kMark = R"({ "type": "Node", "name": "mark_root", "position": [1, 2], "children": [
    { "type": "Sprite", "name": "dot", "image": "ui/star.png" } ],
  "timeline": { "animations": { "blink": [0, 10] },
    "tracks": [ { "node": "dot", "property": "opacity", "keys": [[0, 255], [10, 0]] } ] } })";

class LayoutLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.writeDataFile("ui/bg.png", makePng(720, 1280));
        env.writeDataFile("ui/btn.png", makePng(80, 40));
        env.writeDataFile("ui/star.png", makePng(32, 32));
        env.writeDataFile("ui/bar.png", makePng(400, 20));
        env.writeDataFile("ui/dialog.csb", kDialog);
        env.writeDataFile("ui/mark.csb", kMark);
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so both caches are emptied while the app
        // still exists.
        LayoutLoader::purgeCache();
        SpriteFrameCache::destroyInstance();
    }

    // Members are destroyed in reverse order, so the app goes before the environment it ran in.
    TestEnvironment env;
    HeadlessApp app;
};

TEST_F(LayoutLoaderTest, BuildsTheTreeWithTypesNamesAndProperties) {
    Node* root = LayoutLoader::createNode("ui/dialog.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(720, 1280));

    auto* bg = dynamic_cast<ui::ImageView*>(root->getChildByName("img_bg"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getPosition(), Vec2(360, 640));
    EXPECT_EQ(bg->getLocalZOrder(), -1);
    // The layout gives this node no size, so it comes from the 720 x 1280 image.
    EXPECT_EQ(bg->getContentSize(), Size(720, 1280));

    Node* dlg = root->getChildByName("dlg");
    ASSERT_NE(dlg, nullptr);
    // A single number for "scale" sets both axes.
    EXPECT_EQ(dlg->getScaleX(), 0.5f);
    EXPECT_EQ(dlg->getScaleY(), 0.5f);
    auto* close = dynamic_cast<ui::Button*>(dlg->getChildByName("btn_close"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getTag(), 7);
    // The position stays as written in the file, although the parent is scaled by half.
    EXPECT_EQ(close->getPosition(), Vec2(600, 1100));

    auto* title = dynamic_cast<ui::Text*>(dlg->getChildByName("lbl_title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Level 1");
    EXPECT_EQ(title->getFontSize(), 40.0f);
    // The outline belongs to the label that draws the text, so it is read through the renderer.
    EXPECT_EQ(title->getVirtualRenderer()->getOutlineSize(), 3);
    EXPECT_EQ(title->getOpacity(), 128);
    EXPECT_FALSE(title->isVisible());

    auto* star = dynamic_cast<Sprite*>(dlg->getChildByName("dup"));
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getRotation(), 30.0f);
    EXPECT_EQ(star->getColor(), Color3B(255, 0, 0));

    auto* mask = dynamic_cast<LayerColor*>(root->getChildByName("mask"));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getOpacity(), 120);
}

TEST_F(LayoutLoaderTest, ScrollViewChildrenGoIntoItsInnerContainer) {
    Node* root = LayoutLoader::createNode("ui/dialog.csb");
    ASSERT_NE(root, nullptr);
    auto* list = dynamic_cast<ui::ScrollView*>(root->getChildByName("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getInnerContainerSize(), Size(600, 2000));
    // Looking in the inner container, not in the list itself, checks that the loader put the child
    // into the part that scrolls.
    auto* bar = dynamic_cast<ui::LoadingBar*>(list->getInnerContainer()->getChildByName("dup"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 40.0f);
}

TEST_F(LayoutLoaderTest, SeekNodeByNameIsDepthFirstAndIncludesTheRoot) {
    Node* root = LayoutLoader::createNode("ui/dialog.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(seekNodeByName(root, "root"), root);
    // "dlg"'s subtree comes before the later sibling "list", which holds the other "dup".
    EXPECT_NE(dynamic_cast<Sprite*>(seekNodeByName(root, "dup")), nullptr);
    EXPECT_NE(seekNodeByName(root, "btn_close"), nullptr);
    // "dot" comes from ui/mark.csb, so the search also goes down into an included layout.
    EXPECT_NE(seekNodeByName(root, "dot"), nullptr);
    EXPECT_EQ(seekNodeByName(root, "nothing"), nullptr);
    // A null root gives null, so the result of a failed createNode can be searched without a check
    // of its own.
    EXPECT_EQ(seekNodeByName(nullptr, "root"), nullptr);
}

TEST_F(LayoutLoaderTest, NestedLayoutTakesTheOuterFieldsAndCarriesItsTimeline) {
    Scene* scene = Scene::create();
    app.runScene(scene);
    Node* root = LayoutLoader::createNode("ui/dialog.csb");
    ASSERT_NE(root, nullptr);
    Node* mark = root->getChildByName("mark");
    ASSERT_NE(mark, nullptr);
    // The including node says [50, 60] and the included root [1, 2]: the outer value wins.
    EXPECT_EQ(mark->getPosition(), Vec2(50, 60));
    Node* dot = mark->getChildByName("dot");
    ASSERT_NE(dot, nullptr);

    // The included file's timeline hangs on the node that took the place of the ProjectNode. It
    // comes stopped, and nothing moves until play is called.
    Timeline* blink = Timeline::findOn(mark);
    ASSERT_NE(blink, nullptr);
    EXPECT_FALSE(blink->isPlaying());
    scene->addChild(root);
    ASSERT_TRUE(blink->play("blink", false));
    // "blink" covers frames 0..10, so ten steps reach its last key, where the opacity is 0.
    app.step(10);
    EXPECT_EQ(dot->getOpacity(), 0);
}

TEST_F(LayoutLoaderTest, EffectThatCannotLoadLeavesANamedPlainNode) {
    LogCapture logs;
    Node* root = LayoutLoader::createNode("ui/dialog.csb");
    ASSERT_NE(root, nullptr);
    Node* fx = root->getChildByName("fx");
    ASSERT_NE(fx, nullptr);
    // A plain node stands in for the effect, so code that looks up "fx" by name still finds a node
    // to place or hide.
    EXPECT_EQ(dynamic_cast<ParticleSystem*>(fx), nullptr);
    EXPECT_EQ(logs.count("fx/missing.plist"), 1);
}

TEST_F(LayoutLoaderTest, BadLayoutsGiveNullAndOneLogLineNamingFileAndFault) {
    struct Case {
        const char* json;
        const char* fault;
    };
    // A null json stands for a file that does not exist. The other cases are written to
    // ui/bad.csb, which is why the self-including one names that file. In the "rise" case the key
    // frames go from 5 back to 2, and in the 'a' case the range starts at 9 and ends at 3.
    const Case cases[] = {
        {nullptr, "not found"},
        {R"({ "type": "Node", )", "JSON"},
        {R"({ "name": "x" })", "\"type\""},
        {R"({ "type": "Node", "children": [ { "type": "Gizmo" } ] })", "Gizmo"},
        {R"({ "type": "Node", "children": [ { "type": "Node", "name": "a", "position": [1] } ] })", "position"},
        {R"({ "type": "Node", "opacity": 300 })", "opacity"},
        {R"({ "type": "Node", "timeline": { "tracks": [ { "node": "ghost", "property": "scale", "keys": [[0, 1]] } ] } })", "ghost"},
        {R"({ "type": "Node", "name": "n", "timeline": { "tracks": [ { "node": "n", "property": "size", "keys": [[0, 1]] } ] } })", "size"},
        {R"({ "type": "Node", "name": "n", "timeline": { "tracks": [ { "node": "n", "property": "rotation", "keys": [[5, 1], [2, 0]] } ] } })", "rise"},
        {R"({ "type": "Node", "timeline": { "animations": { "a": [9, 3] } } })", "'a'"},
        {R"({ "type": "Node", "children": [ { "type": "ProjectNode", "file": "ui/bad.csb" } ] })", "includes itself"},
        {R"({ "type": "Node", "children": [ { "type": "ProjectNode", "file": "ui/none.csb" } ] })", "ui/none.csb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // The cases share one file name, so nothing kept from the case before may answer for this
        // one.
        LayoutLoader::purgeCache();
        if (c.json) env.writeDataFile("ui/bad.csb", c.json);
        // Capturing starts after the file is written, so that the count covers the loader's own
        // lines.
        LogCapture logs;
        EXPECT_EQ(LayoutLoader::createNode(c.json ? "ui/bad.csb" : "ui/absent.csb"), nullptr);
        // This has to be an ASSERT: the lines below index the first entry, which must exist.
        ASSERT_EQ(logs.lines().size(), 1u);
        // The line names the file asked for even when the fault lies in a file it includes, as
        // with ui/none.csb.
        EXPECT_NE(logs.lines()[0].find(c.json ? "ui/bad.csb" : "ui/absent.csb"), std::string::npos);
        EXPECT_NE(logs.lines()[0].find(c.fault), std::string::npos) << logs.lines()[0];
    }
}

TEST_F(LayoutLoaderTest, TimelineOfAMissingFileIsNullAndOfAPlainLayoutEmpty) {
    LogCapture logs;
    EXPECT_EQ(LayoutLoader::createTimeline("ui/absent.csb"), nullptr);
    EXPECT_EQ(logs.count("ui/absent.csb"), 1);
    env.writeDataFile("ui/plain.csb", R"({ "type": "Node" })");
    Timeline* empty = LayoutLoader::createTimeline("ui/plain.csb");
    // A layout without a timeline gives one of zero frames instead of null, so null is left to
    // mean that the file could not be loaded.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getDurationFrames(), 0);
}

TEST_F(LayoutLoaderTest, AFileIsParsedOnceUntilTheCacheIsPurged) {
    env.writeDataFile("ui/once.csb", R"({ "type": "Node", "name": "first" })");
    ASSERT_NE(LayoutLoader::createNode("ui/once.csb"), nullptr);
    // This write goes around FileUtils and so does not make it forget its lookups; only the purge
    // below brings in the new text.
    env.writeDataFile("ui/once.csb", R"({ "type": "Node", "name": "second" })");
    EXPECT_EQ(LayoutLoader::createNode("ui/once.csb")->getName(), "first");
    LayoutLoader::purgeCache();
    EXPECT_EQ(LayoutLoader::createNode("ui/once.csb")->getName(), "second");
}

// Every level run builds its screens on a new app: what the last app parsed is kept, and read
// again only once the file lookups are forgotten (new search paths, a file written through
// FileUtils), as a name may then resolve elsewhere or hold something new.
TEST(LayoutLoaderCacheTest, AParsedFileOutlivesItsAppUntilTheFileLookupsAreForgotten) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*forget)();
    };
    const Case cases[] = {
        {"the same search paths set again",
         [] {
             FileUtils* files = FileUtils::getInstance();
             files->setSearchPaths(std::vector<std::string>(files->getSearchPaths()));
         }},
        {"a file written through FileUtils",
         [] {
             FileUtils* files = FileUtils::getInstance();
             // The written file has nothing to do with the layout: a write through FileUtils drops
             // the parsed layouts whatever its name. A failing ASSERT_TRUE returns from this
             // lambda only, not from the test.
             ASSERT_TRUE(files->writeStringToFile("{}", files->getWritablePath() + "elsewhere.json"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an environment that starts afresh, since the case before ended with
        // "second" parsed under the same name.
        TestEnvironment env;
        env.writeDataFile("ui/kept.csb", R"({ "type": "Node", "name": "first" })");
        {
            // The inner scope destroys the first app before the second is made, so whatever is
            // still known afterwards was kept outside the app.
            HeadlessApp firstRun;
            Node* root = LayoutLoader::createNode("ui/kept.csb");
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->getName(), "first");
        }
        // Changed behind FileUtils' back: the next app still builds what was parsed.
        env.writeDataFile("ui/kept.csb", R"({ "type": "Node", "name": "second" })");
        HeadlessApp nextRun;
        Node* root = LayoutLoader::createNode("ui/kept.csb");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getName(), "first");
        // The app stays the same from here on, so the new name can only come from the forgotten
        // lookups.
        c.forget();
        root = LayoutLoader::createNode("ui/kept.csb");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getName(), "second");
    }
}

}  // namespace
