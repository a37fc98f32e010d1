#pragma once
#include <functional>
#include "gameplay/LevelDialog.h"

class Level;

// The out-of-moves offer: five more moves for 9 jewels, or once per level for a reward video
// (placement 2). Layout "new/Scene/outofmoves.csb".
class OutofMovesDialog : public LevelDialog {
public:
    static constexpr int CONTINUE_JEWELS = 9;
    static constexpr int FREE_FROM_LEVEL = 11;
    static constexpr int VIDEO_PLACEMENT = 2;
    static constexpr float LONE_CONTINUE_X = 360.0f;

    // The open dialog of this class, or null; the reward video of placement 2 lands here.
    static OutofMovesDialog* _instance;

    static OutofMovesDialog* create();
    bool init() override;
    ~OutofMovesDialog() override;

    bool initWithLevel(Level* level);
    // Replaces the default quit (GamePlayLayer::outofMovesOnQuitCallFunc) of "btn_close".
    void setOnQuitListener(std::function<void()> listener);
    // The host reports a finished video of placement 2.
    void onVideoAdsRewardedMove5();

    void onLanguageChanged() override;
    void onClose() override;

protected:
    OutofMovesDialog() = default;

private:
    void onContinuePressed();
    void grantContinue();
    void unregisterVideoHandler();

    Level* _level = nullptr;
    std::function<void()> _onQuit;
    bool _videoRegistered = false;
};
