#pragma once
#include <functional>

namespace eng {
class Node;
class Ref;
namespace ui {
class Button;
}
}  // namespace eng

// One level place on a map segment, built on a child ("holder") of the segment's node. The
// holder's children: "btn" (the button, whose tag is the level it shows), "label" (the level
// number), "star1".."star3" and "lbl_time" (the gift-box countdown of a fox gift level).
// The holder belongs to the layout; this object only points into it.
class LevelButton {
public:
    using SelectHandler = std::function<void(eng::Ref* button)>;

    static constexpr const char* GIFT_BOX_IMAGE = "new/ui/giftBox.png";
    static constexpr const char* LOCKED_IMAGE = "new/images/locklv.png";

    // Fits the holder to the screen and binds its button's click to `onSelect`.
    LevelButton(eng::Node* holder, SelectHandler onSelect);
    LevelButton(const LevelButton&) = delete;
    LevelButton& operator=(const LevelButton&) = delete;

    // Shows `level`: enabled and starred when it is reached, hidden outside the shipped levels,
    // a gift box on a fox gift level, otherwise the picture of the level's goal.
    void setLevel(int level);
    // Only the gift-box countdown of a fox gift level.
    void refreshButton();

    // The level shown (the button's tag), or 0 before the first setLevel in range.
    int getLevel() const;
    eng::Node* getHolder() const { return _holder; }
    eng::ui::Button* getButton() const { return _button; }

    // The map icon of a level's goal is read from its level file once per map.
    static void clearModeCache();
    // A fox gift level: the gift period is on, `level` is a multiple of 16 and not yet passed.
    static bool isFoxGiftLevel(int level);

private:
    void showGiftTime();

    eng::Node* _holder = nullptr;
    eng::ui::Button* _button = nullptr;
    eng::Node* _label = nullptr;
    eng::Node* _stars[3] = {};
    eng::Node* _time = nullptr;
};
