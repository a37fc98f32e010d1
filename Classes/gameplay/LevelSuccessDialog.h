#pragma once
#include <functional>
#include <string>
#include "gameplay/LevelDialog.h"

class Level;
namespace eng {
class SkeletonAnimation;
}

// The won-level dialog: score, stars, the coin reward, the piggy bank's jewels (paid exactly
// once, whichever way the dialog is left) and a life given back.
// Layout "new/Scene/LevelSuccessDlg.csb".
class LevelSuccessDialog : public LevelDialog {
public:
    static constexpr int PIGGY_GAIN = 5;
    static constexpr int PIGGY_FULL = 55;
    static constexpr int JEWEL_FLIGHTS = 3;

    static LevelSuccessDialog* create();
    bool init() override;
    ~LevelSuccessDialog() override;

    bool initWithLevel(Level* level);
    void setTitle(const std::string& text);
    void setOnContinueListener(std::function<void()> listener);

    // Whether the piggy bank has been paid by this dialog.
    bool isPiggyPaid() const { return _piggyPaid; }

    void onLanguageChanged() override;
    void onClose() override;

protected:
    LevelSuccessDialog() = default;

private:
    void payPiggyBank();
    void refreshPiggy();
    void playJewelAnimation();
    void flyJewel(eng::SkeletonAnimation* jewel, int index);

    Level* _level = nullptr;
    bool _piggyPaid = false;
    bool _restarting = false;
    bool _continuing = false;
};
