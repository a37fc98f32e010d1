#pragma once
#include <concepts>
#include <vector>
#include "engine/actions/Action.h"
#include "engine/actions/ActionAllocator.h"

namespace eng {

// Runs its actions one after the other on the same target. A child that ends part-way through
// a frame hands the rest of that frame to the next child, so an instant after a move runs in
// the frame the move ends and sequences of any nesting keep exact totals. Retains its actions.
class Sequence : public ActionInterval {
public:
    template <typename... Actions>
        requires(std::convertible_to<Actions*, FiniteTimeAction*> && ...)
    static Sequence* create(Actions*... actions) {
        if constexpr (sizeof...(Actions) == 0) {
            return create(nullptr, 0);
        } else {
            FiniteTimeAction* const list[] = {static_cast<FiniteTimeAction*>(actions)...};
            return create(list, sizeof...(Actions));
        }
    }
    // Null when any entry is null.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(FiniteTimeAction* const* actions, std::size_t count);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    bool initWithActions(FiniteTimeAction* const* actions, std::size_t count);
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

    const ActionVector<FiniteTimeAction*>& getActions() const { return _actions; }

protected:
    Sequence() = default;

private:
    FiniteTimeAction* startCurrent();
    void finishCurrent();

    ActionVector<FiniteTimeAction*> _actions;
    // Kept in double: the float duration could round below the last child's end.
    ActionVector<double> _startTimes;
    double _totalTime = 0.0;
    std::size_t _index = 0;
    bool _currentRunning = false;
    bool _stopped = false;
};

}  // namespace eng
