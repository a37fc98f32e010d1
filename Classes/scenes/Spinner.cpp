/*
 * Shows a state's eight prizes on the wheel and turns it to a segment the caller has already
 * drawn. The labels and the caller's payout both read prizeOf(), so they agree for the same state
 * and segment. setState() brings the pivot back to 0, from which the relative turns of doSpin()
 * are measured.
 */
#include "scenes/Spinner.h"
#include "engine/actions/Actions.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/NodeSearch.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/ImageView.h"
#include "scenes/PrizeGrant.h"
#include "ui/DialogKit.h"

namespace {
constexpr const char* kLayout = "new/Scene/spinner.csb";
constexpr const char* kSecondLook = "new/ui/luckybg2.png";
}  // namespace

// Rows are states, columns the segments label0 to label7: PRIZES[2][3] is {4, 50}, 50 minutes.
// Rows 0 and 1 differ only in the last segment, 900 against 800 coins.
const Spinner::Prize Spinner::PRIZES[STATE_COUNT][SEGMENT_COUNT] = {
    {{3, 300}, {4, 30}, {3, 100}, {4, 60}, {3, 500}, {4, 90}, {3, 100}, {3, 900}},
    {{3, 300}, {4, 30}, {3, 100}, {4, 60}, {3, 500}, {4, 90}, {3, 100}, {3, 800}},
    {{0, 1}, {1, 1}, {0, 2}, {4, 50}, {2, 1}, {4, 90}, {1, 2}, {2, 2}},
};

const int Spinner::WEIGHTS[SEGMENT_COUNT] = {12, 8, 12, 10, 12, 15, 20, 11};

const Spinner::Prize& Spinner::prizeOf(int state, int segment) {
    // Static, because a reference to it is returned.
    static const Prize none{-1, 0};
    if (state < 0 || state >= STATE_COUNT || segment < 0 || segment >= SEGMENT_COUNT) return none;
    return PRIZES[state][segment];
}

void Spinner::initWithNode(eng::Node* node, int state) {
    _node = node;
    if (_node) {
        _node->stopAllActions();
        if (!_action) _action = eng::LayoutLoader::createTimeline(kLayout);
        if (_action) _node->runAction(_action.get());
    }
    setState(state);
}

eng::Node* Spinner::getPivot() const { return DialogKit::find(_node, "pivot"); }

void Spinner::setState(int state) {
    _state = state;
    if (state == 2) {
        // The wheel's picture may sit on the turning pivot or around it: found at any depth.
        if (auto* frame = dynamic_cast<eng::ui::ImageView*>(eng::seekNodeByName(_node, "frame2"))) frame->loadTexture(kSecondLook);
    }
    eng::Node* labels = DialogKit::find(getPivot(), "labels");
    for (int i = 0; i < SEGMENT_COUNT; ++i) {
        eng::Node* segment = DialogKit::find(labels, DialogKit::format("label%d", i));
        const Prize& prize = prizeOf(state, i);
        DialogKit::setText(DialogKit::find(segment, "label"), DialogKit::format("%d", prize.amount));
        if (auto* img = DialogKit::findAs<eng::ui::ImageView>(segment, "img")) img->loadTexture(PrizeGrant::imageOf(prize.kind));
    }
    if (eng::Node* pivot = getPivot()) pivot->setRotation(0.0f);
}

// Without a pivot `done` runs before this returns, so callers must set their own state first.
void Spinner::doSpin(float angle, std::function<void()> done) {
    eng::Node* pivot = getPivot();
    if (!pivot) {
        // A wheel without its pivot still pays: the prize was drawn and paid for.
        if (done) done();
        return;
    }
    // The fixed parts add up to 360 + 1170 + 630 = 2160 degrees, six full turns, so the wheel
    // stops `angle` past its start. For segment 2 the dialog passes 315 - 90 = 225.
    pivot->runAction(eng::Sequence::create(
        eng::EaseSineIn::create(eng::RotateBy::create(1.0f, 360.0f)),
        eng::RotateBy::create(1.5f, angle + 1170.0f),
        eng::EaseSineOut::create(eng::RotateBy::create(3.0f, 630.0f)),
        eng::CallFunc::create([done = std::move(done)] {
            if (done) done();
        })));
}
