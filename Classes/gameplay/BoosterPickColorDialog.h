#pragma once
#include <functional>
#include "core/BubbleColor.h"
#include "core/List.h"
#include "data/ILocalized.h"
#include "ui/Popup.h"

class Level;

// The brush's colour choice: up to three buckets of the colours the cannon bubble may become.
// Shown and hidden in place at once; neither the back key nor a tap outside closes it.
// Layout "new/Scene/booster_pickcolordlg.csb": "title" and the buckets "bucket1".."bucket5".
class BoosterPickColorDialog : public Popup, public ILocalized {
public:
    static constexpr int SLOT_COUNT = 3;
    static constexpr const char* LAYOUT_FILE = "new/Scene/booster_pickcolordlg.csb";

    static BoosterPickColorDialog* create();
    bool init() override;
    // False (one log line) without a level or when not one offered colour has its bucket in
    // the layout: such a choice could never be made and would hold the cannon for good.
    bool initWithLevel(Level* level, BubbleColor colour);
    // The colours offered instead of `colour`: the others of 1..5, at most three, those not on
    // the board dropped first, then random ones, and shuffled.
    static void getColors(List<BubbleColor>& list, BubbleColor colour, const Level& level);

    void onBeforeShow() override;
    void onLanguageChanged() override;
    eng::FiniteTimeAction* getDefaultShowAction() override { return nullptr; }
    eng::FiniteTimeAction* getDefaultCloseAction() override { return nullptr; }

    eng::Node* getRoot() const { return _root; }
    const List<BubbleColor>& getOffered() const { return _offered; }
    // The colour callback; the choice itself goes to the level scene.
    std::function<void(BubbleColor)> onColor;

protected:
    BoosterPickColorDialog() = default;

private:
    void choose(BubbleColor colour, eng::Node* brush);

    Level* _level = nullptr;
    eng::Node* _root = nullptr;
    eng::Node* _title = nullptr;
    List<BubbleColor> _offered;
    bool _chosen = false;
};
