#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "engine/animation/SkeletonData.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"

namespace eng {

// A skeletal-animation stand-in: shows its data's picture as a child sprite centred on the
// node's position and plays named animations on numbered tracks, moving the picture lightly.
// Time comes from the node's update (dt times the time scale). Tracks are independent;
// their poses combine.
//
// Listener rules:
// - complete(track, name) runs each time an animation finishes a loop, or finishes when not
//   looping;
// - end(track, name) runs when an animation stops being its track's current one: replaced by
//   setAnimation, followed by a queued one, or cleared. A finished one-shot animation with
//   nothing queued stays current, holding its last pose.
// Listeners run after the frame's state is updated, one at a time, in order. They may set or
// add animations, change the listeners, or remove the node from its parent.
class SkeletonAnimation : public Node {
public:
    using Listener = std::function<void(int trackIndex, const std::string& name)>;

    // Retains `data` for the node's life; null when `data` is null.
    static SkeletonAnimation* createWithData(SkeletonData* data);
    bool initWithData(SkeletonData* data);

    // Replaces the track's animation at once. An unknown name logs one line and changes
    // nothing (false).
    bool setAnimation(int trackIndex, const std::string& name, bool loop);
    // Queues the animation to start `delay` seconds after the track's current one next
    // finishes (a loop or its end); on an idle or finished track it starts after `delay`.
    bool addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0.0f);
    // Puts the picture back at rest; tracks keep playing from the next update.
    void setToSetupPose();
    void clearTracks();
    void clearTrack(int trackIndex);

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }
    void setCompleteListener(Listener fn) { _completeListener = std::move(fn); }
    void setEndListener(Listener fn) { _endListener = std::move(fn); }

    // "" when the track plays nothing.
    std::string getCurrentAnimationName(int trackIndex) const;
    bool hasAnimation(const std::string& name) const { return _data && _data->hasAnimation(name); }
    SkeletonData* getSkeletonData() const { return _data.get(); }
    // The picture, or null when its image could not be loaded.
    Sprite* getSprite() const { return _sprite.get(); }

    void update(float dt) override;

protected:
    SkeletonAnimation() = default;

private:
    struct Entry {
        std::string name;
        // Points into _data, which the node holds for its life and never changes once loaded.
        const SkeletonAnimationInfo* info = nullptr;
        bool loop = false;
        double time = 0.0;  // negative while a queued start waits out its delay
        bool finished = false;
    };
    struct Track {
        std::optional<Entry> current;
        // A few entries at most; a vector, unlike a deque, takes no memory while empty, and a
        // track is made for every one-shot effect.
        std::vector<Entry> queue;
    };
    enum class EventKind { Complete, End };
    struct Event {
        EventKind kind;
        int track;
        std::string name;
    };

    std::optional<Entry> makeEntry(const std::string& name, bool loop, double delay) const;
    // The track of `trackIndex`, made when it is missing.
    Track& trackAt(int trackIndex);
    void advanceTrack(int index, Track& track, double dt);
    void startNext(int index, Track& track, double leftover);
    void endCurrent(int index, Track& track);
    void applyPose();
    void showPictureOfCurrent();
    void fitPicture(const Size& want);
    void pushEvent(EventKind kind, int track, const std::string& name);
    // Most updates of a looping animation have nothing to tell: that test is inlined.
    void drainEvents() {
        if (!_draining && _eventCount != 0) fireEvents();
    }
    // Runs the listeners for the pending events, in order of arrival.
    void fireEvents();

    RefPtr<SkeletonData> _data;
    RefPtr<Sprite> _sprite;  // also a child; held so a cleared tree cannot leave it dangling
    Vec2 _restScale{1.0f, 1.0f};
    // The picture the sprite shows now: a name inside _data, which never changes once loaded.
    const std::string* _shownImage = nullptr;
    // By track index, ascending. Most skeletons play on one track: walked every update, a
    // sorted list costs less than a tree. No reference into it is held while a listener runs
    // (a listener may add a track).
    std::vector<std::pair<int, Track>> _tracks;
    // Pending events are the first _eventCount; the slots after them keep their strings'
    // storage, so a looping animation's events allocate nothing once the node has run a while.
    std::vector<Event> _events;
    std::size_t _eventCount = 0;
    std::string _firingName;
    Listener _completeListener;
    Listener _endListener;
    float _timeScale = 1.0f;
    bool _draining = false;
};

}  // namespace eng
