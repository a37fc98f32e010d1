#include "engine/animation/SkeletonAnimation.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include "engine/base/Log.h"

namespace eng {

namespace {
// Sixty summed 1/60 s steps fall a hair short of one second.
constexpr double kTimeTolerance = 1e-6;

bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// The first entry at or after `trackIndex` of a list sorted by track index.
template <typename Tracks>
auto firstTrackFrom(Tracks& tracks, int trackIndex) {
    return std::lower_bound(tracks.begin(), tracks.end(), trackIndex,
                            [](const auto& entry, int index) { return entry.first < index; });
}

uint8_t opacityByte(float opacity) {
    // Most poses are fully opaque: 255 without the rounding call.
    if (opacity >= 1.0f) return 255;
    return uint8_t(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data) {
    auto* node = new SkeletonAnimation();
    if (node->initWithData(data)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool SkeletonAnimation::initWithData(SkeletonData* data) {
    if (!data || !Node::init()) return false;
    _data = data;
    // A missing picture is logged by the texture cache; the animations still keep time.
    if (Sprite* sprite = Sprite::create(data->getImage())) {
        _sprite = sprite;
        _shownImage = &data->getImage();
        fitPicture(data->getSize());
        addChild(sprite);
        setToSetupPose();
    }
    scheduleUpdate();
    return true;
}

std::optional<SkeletonAnimation::Entry> SkeletonAnimation::makeEntry(const std::string& name, bool loop,
                                                                     double delay) const {
    const SkeletonAnimationInfo* info = _data->findAnimation(name);
    if (!info) {
        log("SkeletonAnimation: no animation \"%s\"", name.c_str());
        return std::nullopt;
    }
    Entry entry;
    entry.name = name;
    entry.info = info;
    entry.loop = loop;
    entry.time = -std::max(0.0, delay);
    return entry;
}

bool SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    std::optional<Entry> entry = makeEntry(name, loop, 0.0);
    if (!entry) return false;
    Track& track = trackAt(trackIndex);
    track.queue.clear();
    endCurrent(trackIndex, track);
    track.current = std::move(entry);
    applyPose();
    drainEvents();
    return true;
}

bool SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    std::optional<Entry> entry = makeEntry(name, loop, delay);
    if (!entry) return false;
    Track& track = trackAt(trackIndex);
    const bool idle = !track.current || (track.current->finished && track.queue.empty());
    if (idle) {
        endCurrent(trackIndex, track);
        track.current = std::move(entry);
        applyPose();
    } else {
        track.queue.push_back(std::move(*entry));
    }
    drainEvents();
    return true;
}

void SkeletonAnimation::setToSetupPose() {
    if (!_sprite) return;
    _sprite->setPosition(Vec2::ZERO);
    _sprite->setScale(_restScale.x, _restScale.y);
    _sprite->setRotation(0.0f);
    _sprite->setOpacity(255);
}

// A cleared track stays as an empty entry (nothing plays on it, nothing is drawn from it), so a
// pooled effect that plays on the same track again makes no new entry.
void SkeletonAnimation::clearTracks() {
    for (auto& [index, track] : _tracks) {
        track.queue.clear();
        endCurrent(index, track);
    }
    drainEvents();
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    auto it = firstTrackFrom(_tracks, trackIndex);
    if (it == _tracks.end() || it->first != trackIndex) return;
    it->second.queue.clear();
    endCurrent(trackIndex, it->second);
    drainEvents();
}

std::string SkeletonAnimation::getCurrentAnimationName(int trackIndex) const {
    auto it = firstTrackFrom(_tracks, trackIndex);
    return it != _tracks.end() && it->first == trackIndex && it->second.current ? it->second.current->name
                                                                               : std::string();
}

SkeletonAnimation::Track& SkeletonAnimation::trackAt(int trackIndex) {
    auto it = firstTrackFrom(_tracks, trackIndex);
    if (it == _tracks.end() || it->first != trackIndex) it = _tracks.emplace(it, trackIndex, Track());
    return it->second;
}

void SkeletonAnimation::update(float dt) {
    // A listener may remove this node from its parent, which may hold the last reference.
    RefPtr<SkeletonAnimation> keepAlive(this);
    const double scaled = double(dt) * double(_timeScale);
    for (auto& [index, track] : _tracks) advanceTrack(index, track, scaled);
    applyPose();
    drainEvents();
}

void SkeletonAnimation::advanceTrack(int index, Track& track, double dt) {
    if (!track.current || track.current->finished) return;
    track.current->time += dt;
    while (track.current && !track.current->finished &&
           track.current->time + kTimeTolerance >= double(track.current->info->duration)) {
        Entry& entry = *track.current;
        const double duration = entry.info->duration;
        const double leftover = std::max(0.0, entry.time - duration);
        pushEvent(EventKind::Complete, index, entry.name);
        if (!track.queue.empty()) {
            startNext(index, track, leftover);
        } else if (entry.loop) {
            entry.time = leftover;
        } else {
            entry.time = duration;
            entry.finished = true;
        }
    }
}

void SkeletonAnimation::startNext(int index, Track& track, double leftover) {
    endCurrent(index, track);
    track.current = std::move(track.queue.front());
    track.queue.erase(track.queue.begin());
    track.current->time += leftover;
}

void SkeletonAnimation::endCurrent(int index, Track& track) {
    if (!track.current) return;
    pushEvent(EventKind::End, index, track.current->name);
    track.current.reset();
}

void SkeletonAnimation::fitPicture(const Size& want) {
    const Size& have = _sprite->getContentSize();
    _restScale = Vec2(1.0f, 1.0f);
    if (want.width > 0.0f && want.height > 0.0f && have.width > 0.0f && have.height > 0.0f)
        _restScale = Vec2(want.width / have.width, want.height / have.height);
}

void SkeletonAnimation::showPictureOfCurrent() {
    // The lowest track with a picture of its own decides; otherwise the skeleton's picture.
    const SkeletonAnimationInfo* own = nullptr;
    for (const auto& [index, track] : _tracks) {
        if (track.current && !track.current->info->image.empty()) {
            own = track.current->info;
            break;
        }
    }
    const std::string& image = own ? own->image : _data->getImage();
    // The names live in _data and never change: the same name is mostly the same string.
    if (_shownImage && (&image == _shownImage || image == *_shownImage)) return;
    _shownImage = &image;
    _sprite->setTexture(image);
    fitPicture(own && own->size.width > 0.0f ? own->size : _data->getSize());
}

void SkeletonAnimation::applyPose() {
    if (!_sprite) return;
    showPictureOfCurrent();
    const Size& dataSize = _data->getSize();
    const Size size = dataSize.width > 0.0f ? dataSize : _sprite->getContentSize();
    MotionPose pose;
    for (const auto& [index, track] : _tracks) {
        if (!track.current) continue;
        const Entry& entry = *track.current;
        const float time = float(std::clamp(entry.time, 0.0, double(entry.info->duration)));
        pose = pose.combined(motionPoseAt(entry.info->motion, time, entry.info->duration, size));
    }
    // The whole pose is written on every update, so a direct change to the picture is undone
    // as before; a value that is already in place bit for bit is not stored again, as storing
    // it only marks the picture's transform as changed. A picture with a body is always told:
    // placing a body is more than storing a value.
    Sprite& sprite = *_sprite;
    const bool hasBody = sprite.getPhysicsBody() != nullptr;
    if (hasBody || !sameBits(sprite.getPosition().x, pose.offset.x) || !sameBits(sprite.getPosition().y, pose.offset.y))
        sprite.setPosition(pose.offset);
    const float scaleX = _restScale.x * pose.scale;
    const float scaleY = _restScale.y * pose.scale;
    if (!sameBits(sprite.getScaleX(), scaleX) || !sameBits(sprite.getScaleY(), scaleY)) sprite.setScale(scaleX, scaleY);
    if (hasBody || !sameBits(sprite.getRotation(), pose.rotation)) sprite.setRotation(pose.rotation);
    const uint8_t opacity = opacityByte(pose.opacity);
    if (sprite.getOpacity() != opacity) sprite.setOpacity(opacity);
}

void SkeletonAnimation::pushEvent(EventKind kind, int track, const std::string& name) {
    if (_eventCount == _events.size()) _events.emplace_back();
    Event& event = _events[_eventCount++];
    event.kind = kind;
    event.track = track;
    event.name = name;
}

void SkeletonAnimation::fireEvents() {
    _draining = true;
    RefPtr<SkeletonAnimation> keepAlive(this);
    // In order of arrival; events the listeners cause join the end of this same pass.
    for (std::size_t i = 0; i < _eventCount; ++i) {
        const EventKind kind = _events[i].kind;
        const int track = _events[i].track;
        // Copied out: a listener's own events may move the list.
        _firingName = _events[i].name;
        // A copy: the listener may replace itself.
        Listener listener = kind == EventKind::Complete ? _completeListener : _endListener;
        if (listener) listener(track, _firingName);
    }
    _eventCount = 0;
    _draining = false;
}

}  // namespace eng
