// A level scene reads every particle effect and skeleton of play when it is built: a burst or
// an animation of any kind later in the level reads no file.
#include <string>
#include <vector>
#include "GamePlayFixture.h"
#include "cache/Particle.h"
#include "cache/spine/Spine.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/HeadlessApp.h"
#include "engine/scene/Director.h"
#include "engine/sprites/TextureCache.h"

namespace {
const char* const SMALL_MAP = "0_0_11/1_0_12/2_0_13/8_0_11/9_0_12/10_0_13";
}  // namespace

class LevelScenePreloadTest : public GamePlayFixture {};

TEST_F(LevelScenePreloadTest, EveryEffectOfPlayIsReadWhenTheLevelSceneIsBuilt) {
    const char* const effects[] = {
        "new/particles/bubble_explode_red.plist",      "new/particles/bubble_explode_purple.plist",
        "new/particles/bubble_tail_green.plist",       "new/particles/bubble_tail_blue.plist",
        "new/particles/CannonSuperFever_yellow.plist", "new/particles/CannonSuperFever_purple.plist",
        "new/particles/bubble_die.plist",              "new/particles/wucaiqiudie.plist",
        "new/particles/rocketdie.plist",               "new/particles/rocketfire.plist",
        "new/particles/bombdie.plist",                 "new/particles/balltx.plist",
        "new/particles/PotEnter.plist",                "new/particles/rescuebird.plist",
        "new/particles/warningegg.plist",              "new/particles/siyecao_daiji.plist",
        "new/particles/siyecao_xuanfeng.plist",
    };
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    // No file can be read from here on: only what the scene read before can be shown.
    files->setSearchPaths({});
    for (const char* effect : effects) {
        SCOPED_TRACE(effect);
        eng::ParticleSystem* burst = Particle::create(effect);
        ASSERT_NE(burst, nullptr);
        EXPECT_NE(eng::Director::getInstance()->getTextureCache()->getTextureForKey(burst->getConfig().texture),
                  nullptr);
    }
    // The menus' reward flight is no effect of play: it is not read, and cannot be now.
    EXPECT_EQ(Particle::create("new/particles/itemfly.plist"), nullptr);
    files->setSearchPaths(searchPaths);
}

TEST_F(LevelScenePreloadTest, EverySkeletonOfPlayIsReadWithEveryPictureItsAnimationsShow) {
    // The special bubbles' effects, the birds, the weasel and its counter, the words, the win.
    const char* const skeletons[] = {"teshuqiu", "niao", "huangshulang", "jindutiao", "zi", "win"};
    ASSERT_TRUE(startLevel(levelJson(SMALL_MAP)));
    // A level's end lets go of unused pictures: the next level's must stay.
    eng::Director::getInstance()->getTextureCache()->removeUnusedTextures();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    files->setSearchPaths({});
    eng::TextureCache* textures = eng::Director::getInstance()->getTextureCache();
    for (const char* name : skeletons) {
        SCOPED_TRACE(name);
        eng::SkeletonAnimation* skeleton = Spine::create(name);
        ASSERT_NE(skeleton, nullptr);
        const eng::SkeletonData* data = skeleton->getSkeletonData();
        EXPECT_NE(textures->getTextureForKey(data->getImage()), nullptr);
        for (const auto& entry : data->getAnimations()) {
            if (entry.second.image.empty()) continue;
            EXPECT_NE(textures->getTextureForKey(entry.second.image), nullptr) << entry.first;
        }
    }
    // The ball a weasel throws.
    EXPECT_NE(textures->getTextureForKey("bubbles/foxbubble.png"), nullptr);
    files->setSearchPaths(searchPaths);
}
