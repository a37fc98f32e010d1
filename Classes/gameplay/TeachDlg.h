#pragma once
#include "data/ILocalized.h"
#include "ui/Popup.h"

// The tutorial of a teaching level: a looping skeletal animation chosen by the level number.
// Layout "new/Scene/TeachDlg.csb".
class TeachDlg : public Popup, public ILocalized {
public:
    static TeachDlg* create();
    bool init() override;
    ~TeachDlg() override;

    // The animation of "zhidaojiemian" taught on `level`, or "" for a level that teaches none.
    static const char* animationForLevel(int level);

    void onLanguageChanged() override;

protected:
    TeachDlg() = default;

private:
    eng::Node* _root = nullptr;
};
