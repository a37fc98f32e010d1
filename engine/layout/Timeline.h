#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutData.h"
#include "engine/scene/Node.h"

namespace eng {

// The animation of a layout file, run as an action on the layout's root node
// (`root->runAction(timeline)`); its tracks drive the root's descendants by name. It advances
// one frame per 1/fps seconds of the dt handed in and never finishes by itself: it stays on
// its node, idle between plays, until the node is cleaned up or the action is stopped.
// Playing rules (frames shown, when callbacks run, looping) are in docs/layout-format.md.
// Main thread only. Callbacks may play again, replace callbacks or remove the node.
class Timeline : public Action {
public:
    // The tag of the timeline a nested layout (ProjectNode) carries on its node.
    static constexpr int NESTED_TAG = 0x71E1;

    // Null when `def` is null.
    static Timeline* create(std::shared_ptr<const TimelineDef> def);
    // The timeline a nested layout runs on `node`, or null.
    static Timeline* findOn(const Node* node);

    Timeline* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

    // Plays the named animation's range; false (one log line, nothing changes) for an
    // unknown name.
    bool play(const std::string& name, bool loop);
    // Plays `start` to the timeline's last frame.
    void gotoFrameAndPlay(int start, bool loop);
    // Frames are clamped to 0..duration; an end before the start is taken as the start.
    void gotoFrameAndPlay(int start, int end, bool loop);
    void gotoFrameAndPause(int frame);
    // Halts and continues the current play where it is.
    void pause() { _playing = false; }
    void resume();

    bool isPlaying() const { return _playing; }
    int getCurrentFrame() const { return _current; }
    int getStartFrame() const { return _start; }
    int getEndFrame() const { return _end; }
    int getDurationFrames() const { return _def->duration; }
    float getFps() const { return _def->fps; }
    bool isLooping() const { return _loop; }
    bool hasAnimation(const std::string& name) const { return _def->animations.count(name) > 0; }
    // The animation being played by name, or "" for a frame-range play.
    const std::string& getCurrentAnimationName() const { return _animation; }

    // Runs each time a play reaches its last frame (each loop when looping). Null clears it.
    void setLastFrameCallFunc(std::function<void()> fn) { _lastFrameFn = std::move(fn); }
    void clearLastFrameCallFunc() { _lastFrameFn = nullptr; }
    // Runs each time `name`, played by name, reaches its end (after the last-frame callback).
    void setAnimationEndCallFunc(const std::string& name, std::function<void()> fn);

private:
    explicit Timeline(std::shared_ptr<const TimelineDef> def) : _def(std::move(def)) {}
    void startRange(int start, int end, bool loop, const std::string& animation);
    void advance();
    void reachEnd();
    void applyFrame(int frame);
    void resolveTracks();
    int clampFrame(int frame) const;

    std::shared_ptr<const TimelineDef> _def;
    std::vector<RefPtr<Node>> _trackNodes;  // parallel to the definition's tracks
    std::function<void()> _lastFrameFn;
    std::map<std::string, std::function<void()>> _endFns;
    std::string _animation;
    double _accumulated = 0.0;  // seconds not yet turned into frames
    int _start = 0;
    int _end = 0;
    int _current = 0;
    bool _playing = false;
    bool _loop = false;
    bool _positioned = false;  // a frame was asked for before the action started
};

}  // namespace eng
