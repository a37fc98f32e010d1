#pragma once
#include <concepts>
#include <vector>
#include "engine/actions/Action.h"

namespace eng {

// Runs its actions one after the other on the same target. A child that ends part-way through
// a frame hands the rest of that frame to the next child, so an instant after a move runs in
// the frame the move ends and sequences of any nesting keep exact totals. Retains its actions.
class Sequence : public ActionInterval {
public:
    template <typename... Actions>
        requires(std::convertible_to<Actions*, FiniteTimeAction*> && ...)
    static Sequence* create(Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    // Null when any entry is null.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    Sequence* clone() const override;
    // The reversed children in reverse order; null when a child cannot be reversed.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    // Stops the child that is running.
    void stop() override;
    void step(float dt) override;
    // For eases wrapping a sequence: children whose end lies before t finish, the current one
    // follows t.
    void update(float t) override;

    const std::vector<FiniteTimeAction*>& getActions() const { return _actions; }

protected:
    Sequence() = default;

private:
    FiniteTimeAction* startCurrent();
    void finishCurrent();

    std::vector<FiniteTimeAction*> _actions;
    // Kept in double: the float duration could round below the last child's end.
    std::vector<double> _startTimes;
    double _totalTime = 0.0;
    std::size_t _index = 0;
    bool _currentRunning = false;
    bool _stopped = false;
};

}  // namespace eng
