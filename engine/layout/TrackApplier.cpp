/*
 * Computes a track's value at a frame and writes it to a node. applyTrack finds the key in force,
 * then either writes it unchanged or blends it toward the next key by the eased fraction. Both
 * routes end in setValues, which turns the floats or text into the property's setter call. Nothing
 * is remembered between calls, so frames may be applied in any order.
 */
#include "engine/layout/TrackApplier.h"
#include <algorithm>
#include <cmath>
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/ImageView.h"

namespace eng {

namespace {

// Maps linear progress to eased progress. At t = 0.25, EaseIn gives 0.0625, EaseOut 0.4375 and
// EaseInOut 0.125.
float ease(TrackEase kind, float t) {
    switch (kind) {
        case TrackEase::EaseIn: return t * t;
        case TrackEase::EaseOut: return t * (2.0f - t);
        case TrackEase::EaseInOut: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case TrackEase::Constant: return 0.0f;
        case TrackEase::Linear: break;
    }
    return t;
}

bool holdsKeys(const TimelineTrack& track) {
    return track.ease == TrackEase::Constant || track.property == TrackProperty::Visible ||
           track.property == TrackProperty::Frame;
}

uint8_t toByte(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// The key at or before `frame` (the first key when the frame is earlier than all).
std::size_t keyIndexAt(const TimelineTrack& track, int frame) {
    // Needs keys sorted by frame. With keys at 0, 10 and 20, frame 10 finds the key at 20 and
    // steps back to index 1.
    auto after = std::upper_bound(track.keys.begin(), track.keys.end(), frame,
                                  [](int f, const TimelineKey& key) { return f < key.frame; });
    return after == track.keys.begin() ? 0 : std::size_t(after - track.keys.begin()) - 1;
}

void setFrame(Node* node, const std::string& name) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setSpriteFrame(name);
    else if (auto* view = dynamic_cast<ui::ImageView*>(node)) view->loadTexture(name, ui::Widget::TextureResType::PLIST);
}

void setValues(TrackProperty property, const float* v, const std::string& text, Node* node) {
    switch (property) {
        case TrackProperty::Position: node->setPosition(v[0], v[1]); break;
        case TrackProperty::Scale: node->setScale(v[0], v[1]); break;
        case TrackProperty::Rotation: node->setRotation(v[0]); break;
        case TrackProperty::Opacity: node->setOpacity(toByte(v[0])); break;
        case TrackProperty::Visible: node->setVisible(v[0] >= 0.5f); break;
        case TrackProperty::Color: node->setColor(Color3B(toByte(v[0]), toByte(v[1]), toByte(v[2]))); break;
        case TrackProperty::Frame: setFrame(node, text); break;
    }
}

}  // namespace

void applyTrack(const TimelineTrack& track, int frame, Node* node) {
    if (!node || track.keys.empty()) return;
    std::size_t i = keyIndexAt(track, frame);
    const TimelineKey& from = track.keys[i];
    // Past this test the frame lies strictly between two keys, so the division below has a
    // positive divisor.
    if (i + 1 == track.keys.size() || frame <= from.frame || holdsKeys(track)) {
        setValues(track.property, from.values, from.text, node);
        return;
    }
    const TimelineKey& to = track.keys[i + 1];
    float t = ease(track.ease, float(frame - from.frame) / float(to.frame - from.frame));
    float blended[3];
    // All three slots are blended whatever the property; setValues reads just the ones it uses.
    for (int j = 0; j < 3; ++j) blended[j] = from.values[j] + (to.values[j] - from.values[j]) * t;
    setValues(track.property, blended, from.text, node);
}

}  // namespace eng
