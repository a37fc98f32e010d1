#pragma once
#include "scenes/Spinner.h"
#include "ui/Popup.h"

namespace eng {
class Timeline;
}

// The daily spin wheel: one free spin a day, then spins for rewarded videos (placement 32),
// then spins for 1000 coins, in cycles of five with a bonus at the end of each cycle.
// Layout "new/Scene/SpinnerDlg.csb"; the wheel is its "spinner" node.
class SpinDialog : public Popup {
public:
    static constexpr int SPIN_COST = 1000;
    static constexpr int VIDEO_PLACEMENT = 32;

    static SpinDialog* create();
    bool init() override;
    ~SpinDialog() override;

    // Shows the stored wheel state: progress bar, spin button and the wheel's prizes.
    void refresh();
    // The spin button (no sound).
    void onSpinPressed();
    // The host reports the code-32 video as watched.
    void onVideoRewardGift();
    // Pays for and turns the wheel (the coin state takes 1000 coins or opens the coin shop).
    void doSpin();
    // The collect button after a spin: grants the won segment.
    void doCollect(int amount, int segment);
    void coinPerformAction(int segment, int amount, std::function<void()> then);
    // The cycle bonus's collect button.
    void onGiftGet();

    // Stops listening for the spin video as soon as the dialog starts to leave, and grants a
    // cycle bonus that is on screen but not collected.
    void close(eng::FiniteTimeAction* action = nullptr) override;
    void onClose() override;

    const Spinner& getSpinner() const { return _spinner; }
    eng::Node* getRoot() const { return _root; }
    // The wheel is turning, or its prize waits to be collected.
    bool isSpinning() const { return _spinning; }
    bool isCollectPending() const { return _collectPending; }
    bool isBonusPending() const { return _bonusPending; }

protected:
    SpinDialog() = default;

private:
    static SpinDialog* _videoOwner;  // the dialog whose spin-video handler is registered
    static int storedState();
    void bindNodes();
    bool playAnimation(const char* name);
    void showWon(int amount, int segment);
    void afterGrant(int state);
    void showCycleBonus(int state);
    void grantCycleBonus();
    void unregisterVideoHandler();

    eng::Node* _root = nullptr;
    Spinner _spinner;
    eng::Node* _btnClose = nullptr;
    eng::Node* _resCoin = nullptr;
    eng::Node* _resImage = nullptr;
    eng::Node* _lblTime = nullptr;
    eng::Node* _btnGet = nullptr;
    eng::Node* _btnSpin = nullptr;
    eng::Node* _btnGiftGet = nullptr;
    eng::Node* _gift1 = nullptr;
    eng::Node* _gift2 = nullptr;
    eng::Node* _proNode = nullptr;
    eng::Node* _proBar = nullptr;
    eng::Node* _proBar1 = nullptr;
    eng::RefPtr<eng::Timeline> _action;
    bool _spinning = false;
    bool _collectPending = false;
    bool _bonusPending = false;
};
