/*
 * Compares SoundManager's two file name lookups with literal lists, where the position in a list
 * is the number asked for. A name inserted in the middle shifts all later numbers, so a change to
 * the manager's tables has to be matched here at the same position.
 */
#include <gtest/gtest.h>
#include "cache/SoundManager.h"

// Every sound is asked for by its number elsewhere in the game, so the whole table is pinned:
// two neighbouring entries swapped (the landing "pang" and the first pop) would otherwise play
// the wrong noise everywhere without any other test noticing.
namespace {

TEST(SoundTableTest, EveryEffectNumberNamesItsFile) {
    // The rows hold three names each, so row r, counted from 0, starts at number 3 * r. Row 4
    // starts at 12 with rice_straw, which makes bubble_pang 13 and bubble_pang_1 14.
    const char* const effects[] = {
        "sounds/5bubbles_left.ogg", "sounds/bomb.ogg", "sounds/bcm_bomb_snail.ogg",
        "sounds/bonus_bubble_plus.ogg", "sounds/boss_target_flight.ogg", "sounds/boss_target_hit.ogg",
        "sounds/boss_target_obtain.ogg", "sounds/feather_target_obtain.ogg", "sounds/frog_die.ogg",
        "sounds/frog_eat_bubble.ogg", "sounds/rescue_target_flight.ogg", "sounds/rescue_target_obtain.ogg",
        "sounds/rice_straw.ogg", "sounds/bubble_pang.ogg", "sounds/bubble_pang_1.ogg",
        "sounds/bubble_pang_2.ogg", "sounds/bubble_pang_3_1.ogg", "sounds/bubble_pang_3_2.ogg",
        "sounds/bubble_pang_3_3.ogg", "sounds/bounce_bubble_on_pot.ogg", "sounds/bubble_collide_wall.ogg",
        "sounds/close_pot.ogg", "sounds/open_pot.ogg", "sounds/pot_obtain_score.ogg",
        "sounds/cannon_shoot.ogg", "sounds/cannon_swap.ogg", "sounds/hide_spider.ogg",
        "sounds/fever_start.ogg", "sounds/super_fever_start.ogg", "sounds/thunder_bubble.ogg",
        "sounds/havest_time.ogg", "sounds/magic_candy_boom.ogg", "sounds/magic_candy_set.ogg",
        "sounds/magic_candy_shoot.ogg", "sounds/rocket_boom.ogg", "sounds/rocket_set.ogg",
        "sounds/rocket_shoot.ogg", "sounds/item_paint.ogg", "sounds/click.ogg",
        "sounds/popup.ogg", "sounds/failed_popup.ogg", "sounds/success_popup.ogg",
        "sounds/popup_obtain_star_1.ogg", "sounds/popup_obtain_star_2.ogg", "sounds/popup_obtain_star_3.ogg",
        "sounds/slide_failed_popup.ogg", "sounds/slide_popup_start.ogg", "sounds/slide_success_popup.ogg",
        "sounds/diaoluo.ogg", "sounds/easter_egg_get.ogg", "sounds/star1.ogg",
        "sounds/star2.ogg", "sounds/star3.ogg",
    };
    // Stops the build when a name is added or lost here, so the loop below can neither read past
    // the end nor leave a name unchecked.
    static_assert(sizeof(effects) / sizeof(effects[0]) == 53);
    for (int i = 0; i < 53; ++i) {
        // Adds the number to a failure message, which would otherwise show two file names without
        // their place in the table.
        SCOPED_TRACE(i);
        // Compares the characters, since equal literals in different places need not share an
        // address.
        EXPECT_STREQ(SoundManager::getEffectFileName(i), effects[i]);
    }
}

TEST(SoundTableTest, EveryMusicKindNamesItsFile) {
    // Numbers run along the rows from cover at 0: bgm_fever is 3 and bgm_lobby is 5.
    const char* const music[] = {
        "sounds/cover.ogg",     "sounds/bgm_ingame.ogg", "sounds/gamein3.ogg",
        "sounds/bgm_fever.ogg", "sounds/bgm_super_fever.ogg", "sounds/bgm_lobby.ogg",
        "sounds/bc_boss_fever_mode.ogg", "sounds/bc_boss_super_fever_mode.ogg",
    };
    // The limit is the length of the list above, 3 + 3 + 2 names.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(SoundManager::getMusicFileName(i), music[i]);
    }
}

}  // namespace
