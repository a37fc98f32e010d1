/*
 * Fills the screen shown after a won level and settles what the win brings: initWithLevel gives a
 * life at once, while the piggy bank is paid later. The layout is loaded by init, filled by
 * initWithLevel, and setOnContinueListener then binds the continue button. Pressing continue sends
 * jewels from the pig to the counter, and the landing of the last one pays the bank. Close,
 * restart and onClose ask for the same payment, and the shared flag _piggyPaid lets only the first
 * request count.
 */
#include "gameplay/LevelSuccessDialog.h"
#include <algorithm>
#include "cache/SoundManager.h"
#include "cache/spine/Spine.h"
#include "data/AchievementManager.h"
#include "data/AchievementTask.h"
#include "data/GameData.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "platform/AdsControl.h"
#include "platform/VumoBridge.h"
#include "ui/DialogKit.h"

namespace {

constexpr const char* kLayout = "new/Scene/LevelSuccessDlg.csb";
constexpr const char* kStarImage = "new/images/xiaoxingxing.png";
constexpr const char* kJewelSkeleton = "texiaodonghua";
constexpr int kJewelZ = 100;
constexpr float kFlightStagger = 0.1f;
constexpr float kFlightSeconds = 0.5f;
constexpr float kListenerPause = 1.0f;
constexpr int kQuestsShown = 3;
constexpr int kAdsAfterLevel = 5;
constexpr float kAdDelay = 1.0f;
constexpr int kAdPlacement = 1;

// Queues the work on the scheduler instead of running it on the spot. The animation listeners need
// this, because changing or removing a skeleton inside its own callback would disturb the object
// that is still making the call.
void postToMainThread(std::function<void()> work) {
    eng::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(work));
}

}  // namespace

LevelSuccessDialog* LevelSuccessDialog::create() {
    auto* dialog = new LevelSuccessDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool LevelSuccessDialog::init() { return initDialog(kLayout, true); }

LevelSuccessDialog::~LevelSuccessDialog() = default;

// Needs a dialog whose init has succeeded, since it looks up nodes of the loaded layout. A null
// level is refused before anything is changed. Run it once per dialog: a second run would give
// another life.
bool LevelSuccessDialog::initWithLevel(Level* level) {
    if (!level) {
        eng::log("LevelSuccessDialog: no level");
        return false;
    }
    _level = level;
    GameData* data = GameData::getInstance();
    eng::Node* title = require("lbl_title");
    DialogKit::setText(title, DialogKit::format("Level %d", level->levelNumber));
    DialogKit::setTitleOutline(title);
    DialogKit::setText(require("lbl_score"), DialogKit::format("%d", level->score));

    require("lbl_reward");
    require("lbl_double0");
    require("lbl_double1");
    // The stars come from GameData, not from the level object, so what is stored under this level
    // number at this moment decides both the coin reward and the star pictures.
    const int stars = data->getLevelStar(level->levelNumber);
    DialogKit::setText(require("lbl_reward_num"), DialogKit::format("%d", level->getReward(stars)));

    eng::Node* thumb = require("btn_thumb");
    DialogKit::setShown(thumb, !level->isChallenge);
    DialogKit::onClick(thumb, [] { VumoBridge::rateApp(); });

    // With 2 stars, star1_0 and star2_0 get the new picture and the third keeps the layout's own.
    // The cap keeps a larger stored value from asking for nodes beyond the last star.
    for (int k = 1; k <= std::min(stars, GameData::MAX_LEVEL_STARS); ++k) {
        if (auto* star = dynamic_cast<eng::ui::ImageView*>(require(DialogKit::format("star%d_0", k)))) {
            star->loadTexture(kStarImage);
        }
    }

    bindAction(require("btn_close"), [this] {
        close();
        payPiggyBank();
    });
    eng::Node* restart = require("btn_restart");
    DialogKit::setShown(restart, !level->isChallenge);
    DialogKit::onClick(restart, [this] {
        if (isClosing() || _restarting) return;
        _restarting = true;
        // The bank is paid before the restart, so the payment does not depend on what restartGame
        // does with this dialog.
        payPiggyBank();
        if (GamePlayLayer::_instance) GamePlayLayer::_instance->restartGame();
    });

    DialogKit::setText(require("lbl_reward_piggycount"), DialogKit::format("%d", PIGGY_GAIN));
    require("img_piggy");
    require("pro_node/lbl_piggycount");
    require("pro_node/pro_bar");
    refreshPiggy();

    data->plusEnergy(1);

    // One finished quest among the first three slots is enough to show the mark; an empty slot
    // counts as not finished.
    bool questDone = false;
    AchievementManager* quests = AchievementManager::getInstance();
    for (int slot = 0; slot < kQuestsShown; ++slot) {
        const AchievementTask* task = quests->getTask(slot);
        questDone = questDone || (task && task->isDone());
    }
    DialogKit::setShown(require("img_quest"), questDone);

    // In ordinary play level 5 asks for no ad and level 6 is the first that does, while a
    // challenge asks for one whatever its number.
    if (level->isChallenge || level->levelNumber > kAdsAfterLevel) AdsControl::delayFullAds(kAdDelay, kAdPlacement);
    return true;
}

void LevelSuccessDialog::setTitle(const std::string& text) {
    DialogKit::setText(DialogKit::find(_root, "lbl_title"), text);
}

// The first press plays the jewels and calls the listener one second later; _continuing is not
// reset, so further presses do nothing. The handler does not call close itself, and an empty
// listener is allowed.
void LevelSuccessDialog::setOnContinueListener(std::function<void()> listener) {
    bindAction(require("btn_continue"), [this, listener = std::move(listener)] {
        if (_continuing) return;
        _continuing = true;
        playJewelAnimation();
        runAction(eng::Sequence::create(eng::DelayTime::create(kListenerPause), eng::CallFunc::create([listener] {
                                            if (listener) listener();
                                        })));
    });
}

void LevelSuccessDialog::payPiggyBank() {
    if (_piggyPaid) return;
    // Set before the money moves, so a repeated request stops at the check above. The refresh
    // comes last in order to show the new count.
    _piggyPaid = true;
    GameData::getInstance()->plusCurrentPiggyCount(PIGGY_GAIN);
    refreshPiggy();
}

void LevelSuccessDialog::refreshPiggy() {
    const int count = GameData::getInstance()->getCurrentPiggyCount();
    DialogKit::setText(DialogKit::find(_root, "pro_node/lbl_piggycount"), DialogKit::format("%d", count));
    if (auto* bar = dynamic_cast<eng::ui::LoadingBar*>(DialogKit::find(_root, "pro_node/pro_bar"))) {
        // A count of 5 out of 55 fills about 9 percent; 60 would give 109 and is held at 100.
        bar->setPercent(std::min(static_cast<float>(count) / PIGGY_FULL * 100.0f, 100.0f));
    }
}

void LevelSuccessDialog::playJewelAnimation() {
    SoundManager::getInstance()->playSound(SoundManager::Diaoluo);
    eng::Node* piggy = DialogKit::find(_root, "img_piggy");
    // Jewels are children of the dialog, so the pig's position goes through world space into the
    // dialog's space. Without a pig they start at the dialog's origin.
    const eng::Vec2 start = piggy ? convertToNodeSpace(piggy->convertToWorldSpaceAR(eng::Vec2(0, 0))) : eng::Vec2(0, 0);
    for (int i = 0; i < JEWEL_FLIGHTS; ++i) {
        eng::SkeletonAnimation* jewel = Spine::create(kJewelSkeleton);
        if (!jewel) {
            // Nothing to fly: the bank is still paid when the dialog is left.
            continue;
        }
        jewel->setPosition(start);
        addChild(jewel, kJewelZ);
        jewel->setAnimation(0, "zuan1", false);
        // The listener lives on the jewel, so it holds plain pointers; the posted work holds
        // both until it has run, and skips a jewel whose dialog has gone.
        jewel->setCompleteListener([this, jewel, i](int, const std::string& name) {
            // The next animation loops and may report completion again and again; without this
            // check each loop would start another flight.
            if (name != "zuan1") return;
            eng::RefPtr<eng::SkeletonAnimation> held(jewel);
            eng::RefPtr<LevelSuccessDialog> self(this);
            postToMainThread([held, self, i] {
                if (!held->getParent()) return;
                held->setAnimation(0, "zuan1_jinzhi", true);
                self->flyJewel(held.get(), i);
            });
        });
    }
}

// Jewel 0 leaves at once, 1 after 0.1 s and 2 after 0.2 s, so they land at 0.5, 0.6 and 0.7 s.
// Without a counter the jewel stays in place, but the sequence still runs to its end and can pay.
void LevelSuccessDialog::flyJewel(eng::SkeletonAnimation* jewel, int index) {
    const eng::Vec2 from = jewel->getPosition();
    eng::Node* counter = DialogKit::find(_root, "pro_node/lbl_piggycount");
    // The counter's world position, in the space the jewel flies in.
    const eng::Vec2 to = counter ? convertToNodeSpace(counter->convertToWorldSpaceAR(eng::Vec2(0, 0))) : from;
    // The path leaves vertically and arrives horizontally: from (100, 800) to (300, 200) the
    // control points are (100, 500) and (200, 200).
    eng::BezierConfig curve;
    curve.controlPoint_1 = eng::Vec2(from.x, from.y + (to.y - from.y) / 2);
    curve.controlPoint_2 = eng::Vec2(from.x + (to.x - from.x) / 2, to.y);
    curve.endPosition = to;
    eng::SkeletonAnimation* skeleton = jewel;
    jewel->runAction(eng::Sequence::create(
        eng::DelayTime::create(kFlightStagger * index), eng::BezierTo::create(kFlightSeconds, curve),
        eng::CallFunc::create([this, skeleton, index] {
            // Replaces the listener set at creation, whose work is done, with one that removes the
            // jewel after its closing animation.
            skeleton->setCompleteListener([skeleton](int, const std::string& name) {
                if (name != "zuan1_suofang") return;
                eng::RefPtr<eng::SkeletonAnimation> held(skeleton);
                postToMainThread([held] { held->removeFromParent(); });
            });
            skeleton->setAnimation(0, "zuan1_suofang", false);
            if (index == JEWEL_FLIGHTS - 1) payPiggyBank();
        })));
}

void LevelSuccessDialog::onClose() {
    // However the dialog is left, the bank is paid once: a jewel still flying pays nothing more.
    payPiggyBank();
    LevelDialog::onClose();
}

// The dialog's texts are numbers and the layout's own.
void LevelSuccessDialog::onLanguageChanged() {}
