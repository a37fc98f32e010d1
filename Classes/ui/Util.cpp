/*
 * Builds the short scale bounce a node plays when pressed and turns second counts into clock text.
 * doButtonClick starts on the node what getButtonClickAction assembles, and the caller's callback
 * travels inside the sequence as its last step, so it runs after both scale steps. The two
 * formatters keep no state and give the same text below one day.
 */
#include "ui/Util.h"
#include <cstdio>
#include <cstdlib>
#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseBack.h"
#include "engine/actions/EaseSine.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Node.h"

using namespace eng;

namespace {
constexpr float kSwellFactor = 1.05f;
constexpr float kStepDuration = 0.05f;
constexpr int kSecondsPerDay = 86400;
constexpr int kSecondsPerHour = 3600;
}  // namespace

void Util::doButtonClick(Node* node, std::function<void()> then) {
    if (!node) return;
    node->runAction(getButtonClickAction(node, std::move(then)));
}

Sequence* Util::getButtonClickAction(Node* node, std::function<void()> then) {
    // The scale is read while the sequence is built, not when it runs, and settle returns to
    // exactly these values, so build it while the node has its resting scale.
    const float sx = node ? node->getScaleX() : 1.0f;
    const float sy = node ? node->getScaleY() : 1.0f;
    auto* swell = EaseSineOut::create(ScaleTo::create(kStepDuration, sx * kSwellFactor, sy * kSwellFactor));
    auto* settle = EaseBackOut::create(ScaleTo::create(kStepDuration, sx, sy));
    auto* call = CallFunc::create([then = std::move(then)] {
        // Calling an empty std::function throws, so a sequence built without a callback has to
        // skip the call.
        if (then) then();
    });
    return Sequence::create(swell, settle, call);
}

std::string Util::getTimeDayString(int seconds) {
    // A countdown that has run past zero shows its magnitude with a minus sign instead of a
    // minus on every field ("-00:05", not "00:-5").
    const long long magnitude = std::llabs(static_cast<long long>(seconds));
    const char* sign = seconds < 0 ? "-" : "";
    // 93784 seconds give 1 day, 7384 / 3600 = 2 hours, 184 / 60 = 3 minutes and 4 seconds:
    // "1D:02:03:04".
    const long long days = magnitude / kSecondsPerDay;
    const long long hours = magnitude % kSecondsPerDay / kSecondsPerHour;
    const long long minutes = magnitude % kSecondsPerHour / 60;
    const long long secs = magnitude % 60;
    char text[48];
    if (magnitude >= kSecondsPerDay) {
        std::snprintf(text, sizeof text, "%s%lldD:%02lld:%02lld:%02lld", sign, days, hours, minutes, secs);
    } else if (magnitude >= kSecondsPerHour) {
        std::snprintf(text, sizeof text, "%s%02lld:%02lld:%02lld", sign, hours, minutes, secs);
    } else {
        std::snprintf(text, sizeof text, "%s%02lld:%02lld", sign, minutes, secs);
    }
    return text;
}

std::string Util::getTimeString(int seconds) {
    // Widened before taking the magnitude, because that of the lowest int does not fit an int.
    const long long magnitude = std::llabs(static_cast<long long>(seconds));
    const char* sign = seconds < 0 ? "-" : "";
    const long long minutes = magnitude % kSecondsPerHour / 60;
    const long long secs = magnitude % 60;
    char text[48];
    if (magnitude >= kSecondsPerHour) {
        // The hours are a plain quotient, so 90000 seconds read "25:00:00".
        std::snprintf(text, sizeof text, "%s%02lld:%02lld:%02lld", sign, magnitude / kSecondsPerHour, minutes, secs);
    } else {
        std::snprintf(text, sizeof text, "%s%02lld:%02lld", sign, minutes, secs);
    }
    return text;
}
