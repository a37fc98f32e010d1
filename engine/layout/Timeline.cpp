#include "engine/layout/Timeline.h"
#include <algorithm>
#include "engine/base/Log.h"
#include "engine/layout/NodeSearch.h"
#include "engine/layout/TrackApplier.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {
// Sixty summed 1/60 s steps fall a hair short of one second; without the slack a frame would
// slip to the next step now and then.
constexpr double kFrameTolerance = 1e-6;
}  // namespace

Timeline* Timeline::create(std::shared_ptr<const TimelineDef> def) {
    if (!def) return nullptr;
    auto* timeline = new Timeline(std::move(def));
    timeline->autorelease();
    return timeline;
}

Timeline* Timeline::findOn(const Node* node) {
    return node ? dynamic_cast<Timeline*>(node->getActionByTag(NESTED_TAG)) : nullptr;
}

Timeline* Timeline::clone() const { return create(_def); }

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    resolveTracks();
    if (_positioned) applyFrame(_current);
}

void Timeline::stop() {
    _trackNodes.clear();
    _playing = false;
    Action::stop();
}

void Timeline::resolveTracks() {
    _trackNodes.clear();
    for (const TimelineTrack& track : _def->tracks) _trackNodes.emplace_back(seekNodeByName(_target, track.node));
}

int Timeline::clampFrame(int frame) const { return std::clamp(frame, 0, _def->duration); }

bool Timeline::play(const std::string& name, bool loop) {
    auto it = _def->animations.find(name);
    if (it == _def->animations.end()) {
        log("Timeline: no animation \"%s\"", name.c_str());
        return false;
    }
    startRange(it->second.first, it->second.second, loop, name);
    return true;
}

void Timeline::gotoFrameAndPlay(int start, bool loop) { startRange(start, _def->duration, loop, ""); }

void Timeline::gotoFrameAndPlay(int start, int end, bool loop) { startRange(start, end, loop, ""); }

void Timeline::gotoFrameAndPause(int frame) {
    startRange(frame, frame, false, "");
    _playing = false;
}

void Timeline::resume() {
    if (_positioned) _playing = true;
}

void Timeline::setAnimationEndCallFunc(const std::string& name, std::function<void()> fn) {
    if (fn) _endFns[name] = std::move(fn);
    else _endFns.erase(name);
}

void Timeline::startRange(int start, int end, bool loop, const std::string& animation) {
    _start = clampFrame(start);
    _end = std::max(_start, clampFrame(end));
    _current = _start;
    _loop = loop;
    _animation = animation;
    _accumulated = 0.0;
    _playing = true;
    _positioned = true;
    if (_target) applyFrame(_current);
}

void Timeline::step(float dt) {
    if (!_playing || !_target) return;
    // A callback may remove the node, and with it the last reference to this action.
    RefPtr<Timeline> keepAlive(this);
    _accumulated += dt;
    const double frameTime = 1.0 / _def->fps;
    while (_playing && _target && _accumulated + kFrameTolerance >= frameTime) {
        _accumulated -= frameTime;
        advance();
    }
}

void Timeline::advance() {
    // A range of one frame, or a loop that has shown its last frame, starts over.
    _current = _current < _end ? _current + 1 : _start;
    applyFrame(_current);
    if (_current == _end) reachEnd();
}

void Timeline::reachEnd() {
    if (!_loop) _playing = false;
    // Copies: a callback may replace either function, or play another range.
    std::function<void()> lastFrame = _lastFrameFn;
    std::function<void()> animationEnd;
    if (!_animation.empty()) {
        auto it = _endFns.find(_animation);
        if (it != _endFns.end()) animationEnd = it->second;
    }
    // Both run even when the first plays on or removes the node: the range did end.
    if (lastFrame) lastFrame();
    if (animationEnd) animationEnd();
}

void Timeline::applyFrame(int frame) {
    for (std::size_t i = 0; i < _trackNodes.size(); ++i) applyTrack(_def->tracks[i], frame, _trackNodes[i].get());
}

}  // namespace eng
