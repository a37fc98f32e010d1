#pragma once
#include "core/BubbleColor.h"
#include "engine/scene/Node.h"

// The dotted aim line of one colour: a main line from the cannon to the first point of the
// path and a rebound line after a side-wall bounce. The dots crawl along the aim direction.
class HintLine : public eng::Node {
public:
    // Units between dots, and the crawl of one dot gap.
    static constexpr float DOT_GAP = 30.0f;
    static constexpr float CRAWL_SECONDS = 0.5f;
    // Dots of the rebound line without long aim.
    static constexpr int SHORT_REBOUND_DOTS = 2;

    static HintLine* create();
    // `length` is the board's hint reflect length; both sub-lines start hidden.
    bool initWithColor(BubbleColor color, float length, bool longAim);
    // from: the cannon; to: the first point; rebound: whether the path bounces; to2: the
    // second point.
    void show(const eng::Vec2& from, const eng::Vec2& to, bool rebound, const eng::Vec2& to2);
    void hide();

    BubbleColor getLineColor() const { return _color; }
    eng::Node* getMainLine() const { return _mainLine; }
    eng::Node* getReboundLine() const { return _reboundLine; }
    // Dots of a sub-line that show now.
    static int getVisibleDotCount(const eng::Node* subLine);

protected:
    HintLine() = default;

private:
    // An outer node holding the crawling inner node with `dots` dot sprites.
    eng::Node* makeSubLine(int dots);
    static void showDots(eng::Node* subLine, int count);

    BubbleColor _color = BubbleColor::None;
    bool _longAim = false;
    eng::Node* _mainLine = nullptr;
    eng::Node* _reboundLine = nullptr;
};
