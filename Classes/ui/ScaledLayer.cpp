#include "ui/ScaledLayer.h"
#include <algorithm>
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"

using namespace eng;

namespace pro {

namespace {
// The root layout is centred in the design space the design resolution fixes.
constexpr float kRootDesignWidth = 720.0f;
constexpr float kRootDesignHeight = 1280.0f;
}  // namespace

Size ScaledLayer::_screenSize;
Size ScaledLayer::_designSize;
float ScaledLayer::_scaleX = 0.0f;
float ScaledLayer::_scaleY = 0.0f;
float ScaledLayer::_rateYX = 0.0f;

ScaledLayer* ScaledLayer::create() {
    ScaledLayer* layer = new ScaledLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ScaledLayer::init() {
    if (!Layer::init()) return false;
    initValues();
    return true;
}

void ScaledLayer::initValues() {
    if (_rateYX != 0.0f) return;
    const Director* director = Director::getInstance();
    _screenSize = director->getFrameSize();
    _designSize = director->getWinSize();
    _scaleX = _screenSize.width / _designSize.width;
    _scaleY = _screenSize.height / _designSize.height;
    _rateYX = _scaleY / _scaleX;
}

void ScaledLayer::resetValues() {
    _screenSize = Size();
    _designSize = Size();
    _scaleX = 0.0f;
    _scaleY = 0.0f;
    _rateYX = 0.0f;
}

void ScaledLayer::addRootChild(Node* parent, Node* node, int z) {
    if (!parent || !node) return;
    initValues();
    if (_rateYX > 1.0f) {
        node->setPositionY((1.0f - 1.0f / _rateYX) * kRootDesignHeight * 0.5f);
    } else if (_rateYX < 1.0f) {
        node->setPositionX((1.0f - _rateYX) * kRootDesignWidth * 0.5f);
    }
    adjustNodeScale(node, Fit);
    parent->addChild(node, z);
}

void ScaledLayer::adjustNodeScale(Node* node, int mode) {
    initValues();
    const float r = _rateYX;
    if (!node || r == 1.0f) return;
    const float sx = node->getScaleX();
    const float sy = node->getScaleY();
    if (mode == Fit) {
        if (r > 1.0f) {
            node->setScale(sx, sy / r);
        } else {
            node->setScale(sx * r, sy);
        }
    } else if (mode == Fill) {
        if (r > 1.0f) {
            node->setScale(sx * r, sy);
        } else {
            node->setScale(sx, sy / r);
        }
    }
}

void ScaledLayer::adjustNodeScale1(Node* node, int mode) {
    initValues();
    if (!node || node->getScaleX() != 1.0f || node->getScaleY() != 1.0f) return;
    adjustNodeScale(node, mode);
}

void ScaledLayer::addChildLayout(Node* node, int mode, const Vec2& position, int vertical, int horizontal, int z) {
    if (!node) return;
    initValues();
    Node* holder = Node::create();
    const bool scaled = _rateYX != 1.0f && (mode == Fit || mode == Fill);
    if (scaled && _rateYX > 1.0f) {
        holder->setScale(1.0f, 1.0f / _rateYX);
    } else if (scaled) {
        holder->setScale(_rateYX, 1.0f);
    }
    holder->setPosition(scaled ? holderPosition(mode, position, vertical, horizontal) : position);
    node->setPosition(Vec2::ZERO);
    // Callers wrap nodes taken out of a loaded layout; the node moves with its actions intact.
    RefPtr<Node> keep(node);
    node->removeFromParentAndCleanup(false);
    holder->addChild(node);
    addChild(holder, z);
}

Vec2 ScaledLayer::holderPosition(int mode, const Vec2& position, int vertical, int horizontal) {
    const float s = mode == Fit ? std::min(_scaleX, _scaleY) : std::max(_scaleX, _scaleY);
    Vec2 placed = position;
    if (_rateYX > 1.0f) {
        if (vertical == Bottom) placed.y = s * position.y / _scaleY;
        if (vertical == Top) placed.y = (_screenSize.height - s * (_designSize.height - position.y)) / _scaleY;
    } else {
        if (horizontal == Left) placed.x = s * position.x / _scaleX;
        if (horizontal == Right) placed.x = (_screenSize.width - s * (_designSize.width - position.x)) / _scaleX;
    }
    return placed;
}

}  // namespace pro
