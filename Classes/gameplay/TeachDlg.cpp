/*
 * Builds a closable dialog whose picture is a looping skeletal animation looked up by the current
 * level's number. The lookup runs once, during init, so the current level must be set before the
 * dialog is created.
 */
#include "gameplay/TeachDlg.h"
#include "cache/spine/Spine.h"
#include "level/Level.h"
#include "level/LevelManager.h"

namespace {

constexpr const char* kLayout = "new/Scene/TeachDlg.csb";
constexpr const char* kSkeleton = "zhidaojiemian";

struct Lesson {
    int level;
    const char* animation;
};
// Levels absent here, such as 5, teach nothing; the lookup compares for equality, not for the
// nearest lower level.
constexpr Lesson kLessons[] = {
    {1, "3xiao"}, {2, "huanqiu"}, {3, "combo"}, {4, "fanshe"}, {6, "huojian"},
    {10, "huangshulang"}, {15, "caiqiu"}, {22, "shirenhua"}, {30, "caiseshua"},
};

}  // namespace

const char* TeachDlg::animationForLevel(int level) {
    for (const Lesson& lesson : kLessons) {
        if (lesson.level == level) return lesson.animation;
    }
    return "";
}

TeachDlg* TeachDlg::create() {
    auto* dialog = new TeachDlg();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool TeachDlg::init() {
    if (!initDialog(kLayout, true)) return false;
    bindAction(require("btn_close"), [this] { close(); });
    eng::Node* holder = require("spine");
    // Without a holder or skeleton the dialog still opens, with just its close button working.
    eng::SkeletonAnimation* skeleton = holder ? Spine::create(kSkeleton) : nullptr;
    if (!skeleton) return true;
    holder->addChild(skeleton);
    const Level* level = LevelManager::getInstance()->getCurrentLevel();
    // With no current level, 0 is looked up, which matches no lesson and starts no animation.
    const char* animation = animationForLevel(level ? level->levelNumber : 0);
    if (*animation) skeleton->setAnimation(0, animation, true);
    return true;
}

TeachDlg::~TeachDlg() = default;

// The tutorial carries no text keys: its lessons are pictures.
void TeachDlg::onLanguageChanged() {}
