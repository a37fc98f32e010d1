#pragma once
#include <concepts>
#include <vector>
#include "engine/actions/Action.h"
#include "engine/actions/ActionAllocator.h"

namespace eng {

// Runs its actions at the same time on the same target. Ends when the longest one ends; every
// child reaches its own end state on the frame it ends. Retains its actions.
class Spawn : public ActionInterval {
public:
    template <typename... Actions>
        requires(std::convertible_to<Actions*, FiniteTimeAction*> && ...)
    static Spawn* create(Actions*... actions) {
        if constexpr (sizeof...(Actions) == 0) {
            return create(nullptr, 0);
        } else {
            FiniteTimeAction* const list[] = {static_cast<FiniteTimeAction*>(actions)...};
            return create(list, sizeof...(Actions));
        }
    }
    // Null when any entry is null.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(FiniteTimeAction* const* actions, std::size_t count);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    bool initWithActions(FiniteTimeAction* const* actions, std::size_t count);
    ~Spawn() override;

    Spawn* clone() const override;
    // Each child reversed, the shorter ones delayed so that all of them still end together;
    // null when a child cannot be reversed.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    // Stops the children that are still running.
    void stop() override;
    void step(float dt) override;
    // For eases wrapping a spawn: each child follows t scaled to its own duration.
    void update(float t) override;

    const ActionVector<FiniteTimeAction*>& getActions() const { return _actions; }

protected:
    Spawn() = default;

private:
    void finishChild(std::size_t i);

    ActionVector<FiniteTimeAction*> _actions;
    ActionVector<char> _running;
    bool _stopped = false;
};

}  // namespace eng
