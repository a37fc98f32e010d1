#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace eng {

// The parsed, immutable form of a layout file (docs/layout-format.md). Parsed once per file and
// shared by every tree and timeline built from it.

enum class LayoutNodeType {
    Node, Sprite, ImageView, Button, Text, TextBMFont, LoadingBar, Slider, ScrollView, Layout,
    LayerColor, Particle, Skeleton, ProjectNode
};

// One node of the tree. Common fields are optional so that a ProjectNode overrides only what it
// names and every type keeps its own defaults for the rest.
struct LayoutNodeDef {
    LayoutNodeType type = LayoutNodeType::Node;
    std::optional<std::string> name;
    std::optional<int> tag;
    std::optional<Vec2> position;
    std::optional<Vec2> anchor;
    std::optional<Size> size;
    std::optional<Vec2> scale;
    std::optional<float> rotation;
    std::optional<bool> visible;
    std::optional<uint8_t> opacity;
    std::optional<Color3B> color;
    std::optional<int> z;

    // Type-specific; meaning per type in the format document.
    std::string image;     // Sprite, ImageView, LoadingBar; Button "normal"; Slider "bar"
    std::string pressed;   // Button "pressed"; Slider "progressBar"
    std::string disabled;  // Button "disabled"; Slider "ball"
    std::string text;
    std::string font;
    std::string file;      // Particle, ProjectNode; Skeleton "skeleton"
    std::string animation;
    std::string direction;
    float fontSize = 24.0f;
    std::optional<float> percent;
    std::optional<bool> touchEnabled;
    bool enabled = true;
    bool loop = true;
    bool clipping = false;
    std::optional<Color4B> textColor;
    int outlineSize = 0;
    Color4B outlineColor = Color4B::BLACK;
    std::optional<Size> innerSize;
    std::optional<Color3B> backgroundColor;
    uint8_t backgroundOpacity = 255;

    std::vector<LayoutNodeDef> children;
};

enum class TrackProperty { Position, Scale, Rotation, Opacity, Visible, Color, Frame };
enum class TrackEase { Linear, EaseIn, EaseOut, EaseInOut, Constant };

struct TimelineKey {
    int frame = 0;
    float values[3] = {0.0f, 0.0f, 0.0f};  // x y | sx sy | degrees | opacity | visible 0/1 | r g b
    std::string text;                      // the frame name of a `frame` key
};

struct TimelineTrack {
    std::string node;
    TrackProperty property = TrackProperty::Position;
    TrackEase ease = TrackEase::Linear;
    std::vector<TimelineKey> keys;  // rising frames, at least one
};

struct TimelineDef {
    float fps = 60.0f;
    int duration = 0;  // the last frame
    std::map<std::string, std::pair<int, int>> animations;
    std::vector<TimelineTrack> tracks;
};

struct LayoutFile {
    LayoutNodeDef root;
    std::optional<TimelineDef> timeline;
};

}  // namespace eng
