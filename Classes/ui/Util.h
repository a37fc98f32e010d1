#pragma once
#include <functional>
#include <string>

namespace eng {
class Node;
class Sequence;
}  // namespace eng

// Small helpers shared by the screens.
class Util {
public:
    // The press feedback every button runs before it acts: a quick swell to 1.05 times the
    // node's scale and back (0.1 s in all), then `then` when it is set. Nothing for no node.
    static void doButtonClick(eng::Node* node, std::function<void()> then);
    // The same sequence, not started; an absent node counts as scale 1.
    static eng::Sequence* getButtonClickAction(eng::Node* node, std::function<void()> then);

    // "%dD:%02d:%02d:%02d" from a day up, "%02d:%02d:%02d" from an hour, else "%02d:%02d".
    static std::string getTimeDayString(int seconds);
    // "%02d:%02d:%02d" (hours not wrapped at a day) from an hour up, else "%02d:%02d".
    static std::string getTimeString(int seconds);
};
