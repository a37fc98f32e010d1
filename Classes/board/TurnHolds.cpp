#include "board/TurnHolds.h"
#include "bubbles/BubbleSprite.h"

namespace {

// A holder has gone when it is off the scene graph or back in its pool (a pooled bubble may
// already be on the board again as another bubble).
bool hasGone(const eng::Node* holder, const BubbleSprite* bubble) {
    if (!holder->getParent()) return true;
    return bubble && bubble->returned;
}

}  // namespace

void TurnHolds::Hold::setHolder(eng::Node* node) {
    holder.reset(node);
    bubble = dynamic_cast<const BubbleSprite*>(node);
}

TurnHolds::Token TurnHolds::take(Kind kind, eng::Node* holder) {
    const Token token = nextToken++;
    if (nextToken == 0) nextToken = 1;
    Hold hold;
    hold.token = token;
    hold.kind = kind;
    hold.setHolder(holder);
    holds.push_back(std::move(hold));
    ++counts[static_cast<int>(kind)].value;
    return token;
}

void TurnHolds::release(Token token) {
    for (std::size_t i = 0; i < holds.size(); ++i) {
        if (holds[i].token == token) {
            end(i);
            return;
        }
    }
}

void TurnHolds::handOver(Token token, eng::Node* holder) {
    for (Hold& hold : holds) {
        if (hold.token == token) hold.setHolder(holder);
    }
}

void TurnHolds::dropHoldsOf(const eng::Node* holder) {
    if (!holder) return;
    for (std::size_t i = holds.size(); i-- > 0;) {
        if (holds[i].holder.get() == holder) end(i);
    }
}

int TurnHolds::dropOrphans() {
    int ended = 0;
    for (std::size_t i = holds.size(); i-- > 0;) {
        if (holds[i].holder && hasGone(holds[i].holder.get(), holds[i].bubble)) {
            end(i);
            ++ended;
        }
    }
    return ended;
}

void TurnHolds::clear() {
    while (!holds.empty()) end(holds.size() - 1);
}

void TurnHolds::end(std::size_t index) {
    --counts[static_cast<int>(holds[index].kind)].value;
    // Moved out first: releasing the holder may destroy it, and the list must be whole then.
    eng::RefPtr<eng::Node> holder = std::move(holds[index].holder);
    holds.erase(holds.begin() + static_cast<std::ptrdiff_t>(index));
}
