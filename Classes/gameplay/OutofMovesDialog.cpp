/*
 * Offers a way to go on when the moves run out: pay jewels, watch a reward video, or quit. The
 * buttons are bound by initWithLevel, and both ways of continuing end in grantContinue, which
 * passes the result to the gameplay layer. The video's reward arrives through a registered handler
 * that finds the dialog by the static _instance, so registration and _instance have to be kept in
 * step.
 */
#include "gameplay/OutofMovesDialog.h"
#include "core/MovieType.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "gameplay/GamePlayLayer.h"
#include "level/Level.h"
#include "platform/BridgeRegistry.h"
#include "platform/VumoBridge.h"
#include "scenes/JewelShopDialog.h"
#include "ui/DialogKit.h"

namespace {
constexpr const char* kLayout = "new/Scene/outofmoves.csb";
}  // namespace

OutofMovesDialog* OutofMovesDialog::_instance = nullptr;

OutofMovesDialog* OutofMovesDialog::create() {
    auto* dialog = new OutofMovesDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool OutofMovesDialog::init() {
    if (!initDialog(kLayout, false)) return false;
    // The handler captures no dialog and looks up _instance when the reward arrives, so it does
    // not hold a pointer to a dialog that has since been destroyed.
    BridgeRegistry::registerRewardHandler(VIDEO_PLACEMENT, [](int) {
        if (_instance) _instance->onVideoAdsRewardedMove5();
    });
    _videoRegistered = true;
    _instance = this;
    return true;
}

OutofMovesDialog::~OutofMovesDialog() {
    // This must come before _instance is cleared, because the handler is removed only while
    // _instance still points to this dialog.
    unregisterVideoHandler();
    if (_instance == this) _instance = nullptr;
}

void OutofMovesDialog::unregisterVideoHandler() {
    if (!_videoRegistered) return;
    _videoRegistered = false;
    // A newer offer owns the placement now; leave its handler alone.
    if (_instance == this) BridgeRegistry::unregisterRewardHandler(VIDEO_PLACEMENT);
}

bool OutofMovesDialog::initWithLevel(Level* level) {
    if (!level) {
        eng::log("OutofMovesDialog: no level");
        return false;
    }
    _level = level;
    eng::Node* continueButton = require("btn_continue");
    eng::Node* freeButton = require("btn_free");
    eng::Node* closeButton = require("btn_close");

    // This must be read before the counter below goes up. On level 11 with a video ready, the
    // first visit shows the free button; the next finds the counter at 1 and hides it. A visit
    // without a ready video is counted too.
    const bool offerFree = VumoBridge::hasRewardVideoAds() && level->levelNumber >= FREE_FROM_LEVEL &&
                           level->outOfMovesOffers == 0;
    level->outOfMovesOffers += 1;
    if (!offerFree) {
        DialogKit::setShown(freeButton, false);
        if (continueButton) continueButton->setPositionX(LONE_CONTINUE_X);
    }

    bindAction(continueButton, [this] { onContinuePressed(); });
    bindAction(closeButton, [this] {
        close();
        if (_onQuit) {
            _onQuit();
        } else if (GamePlayLayer::_instance) {
            GamePlayLayer::_instance->outofMovesOnQuitCallFunc();
        }
    });

    const bool watched = GameData::getInstance()->getIsMovieWatch(level->levelNumber, MovieType::Bubble);
    DialogKit::setEnabled(freeButton, !watched);
    if (!watched) bindAction(freeButton, [] { VumoBridge::showRewardVideoAds(VIDEO_PLACEMENT); });
    return true;
}

void OutofMovesDialog::setOnQuitListener(std::function<void()> listener) { _onQuit = std::move(listener); }

void OutofMovesDialog::onContinuePressed() {
    GameData* data = GameData::getInstance();
    // With 8 jewels the shop opens and nothing is taken; with exactly 9 the purchase goes through
    // and leaves 0.
    if (data->getJewel() < CONTINUE_JEWELS) {
        // The offer stays; the shop opens beside it, where the level put this dialog.
        JewelShopDialog* shop = JewelShopDialog::create();
        if (shop && getParent()) shop->show(getParent(), getLocalZOrder());
        return;
    }
    close();
    data->plusJewel(-CONTINUE_JEWELS);
    grantContinue();
}

void OutofMovesDialog::onVideoAdsRewardedMove5() {
    // A reward that arrives once the dialog is closing is ignored, so it cannot add a second
    // continue to one just paid for.
    if (isClosing()) return;
    close();
    grantContinue();
}

void OutofMovesDialog::grantContinue() {
    if (GamePlayLayer::_instance) GamePlayLayer::_instance->outofMovesOnContinueCallFunc();
}

void OutofMovesDialog::onClose() {
    // The placement is released at closing, without waiting for destruction; the destructor's own
    // call then finds the flag cleared and does nothing.
    unregisterVideoHandler();
    LevelDialog::onClose();
}

void OutofMovesDialog::onLanguageChanged() {
    DialogKit::setText(DialogKit::find(_root, "lbl_title"), DialogKit::localized("ingame_outofmoves_title"));
    DialogKit::setText(DialogKit::find(_root, "lbl_moves"), DialogKit::localized("ingame_outofmoves_moves"));
    const std::string title = DialogKit::localized("ingame_outofmoves_btcontinue");
    DialogKit::setText(DialogKit::find(_root, "btn_continue"), DialogKit::format("%s  %d", title.c_str(), CONTINUE_JEWELS));
}
