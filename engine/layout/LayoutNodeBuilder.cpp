/*
 * Turns a parsed layout definition into a live node tree, depth first: a definition becomes a node
 * of its type, receives the fields common to all types, then gets its children. A definition that
 * names another layout goes back through the file step, so nested layouts take the same path.
 * Failure travels up as a null node while the reason waits in the builder's error member. The
 * stack of open paths detects a file that includes itself and tells the outermost layout from a
 * nested one.
 */
#include "engine/layout/LayoutNodeBuilder.h"
#include <algorithm>
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace eng {

namespace {

using ResType = ui::Widget::TextureResType;

// Layout images are frame names first, image files second (the frame cache's fallback).
constexpr ResType kImageSource = ResType::PLIST;

Node* makeSprite(const LayoutNodeDef& def) {
    Sprite* sprite = def.image.empty() ? nullptr : Sprite::createWithSpriteFrameName(def.image);
    // Without a frame the result is an empty sprite, because a null node would fail the whole
    // layout.
    return sprite ? sprite : Sprite::create();
}

Node* makeImageView(const LayoutNodeDef& def) {
    ui::ImageView* view = ui::ImageView::create();
    if (!def.image.empty()) view->loadTexture(def.image, kImageSource);
    return view;
}

Node* makeButton(const LayoutNodeDef& def) {
    ui::Button* button = ui::Button::create(def.image, def.pressed, def.disabled, kImageSource);
    if (!button) return nullptr;
    if (!def.font.empty()) button->setTitleFontName(def.font);
    // The font size is applied only together with a title, so a fontSize on a button without text
    // has no effect.
    if (!def.text.empty()) {
        button->setTitleFontSize(def.fontSize);
        button->setTitleText(def.text);
    }
    // The alpha is dropped here: [255, 0, 0, 128] colors a title just like [255, 0, 0].
    if (def.textColor) button->setTitleColor(Color3B(def.textColor->r, def.textColor->g, def.textColor->b));
    button->setEnabled(def.enabled);
    return button;
}

void styleText(ui::Text* text, const LayoutNodeDef& def) {
    if (def.textColor) text->setTextColor(*def.textColor);
    // The size alone decides, since the color holds black when the file gives none.
    if (def.outlineSize > 0) text->enableOutline(def.outlineColor, def.outlineSize);
}

Node* makeText(const LayoutNodeDef& def) {
    ui::Text* text = ui::Text::create(def.text, def.font, def.fontSize);
    if (text) styleText(text, def);
    return text;
}

Node* makeTextBMFont(const LayoutNodeDef& def) {
    // A missing font is logged by the font loader; the text still shows in the default face.
    ui::TextBMFont* text = def.font.empty() ? nullptr : ui::TextBMFont::create(def.text, def.font);
    if (!text) {
        text = ui::TextBMFont::create();
        if (text) text->setString(def.text);
    }
    if (text) styleText(text, def);
    return text;
}

Node* makeLoadingBar(const LayoutNodeDef& def) {
    ui::LoadingBar* bar = ui::LoadingBar::create();
    if (!bar) return nullptr;
    if (!def.image.empty()) bar->loadTexture(def.image, kImageSource);
    // Only the exact word "right" selects that direction; a missing or misspelt one means left.
    bar->setDirection(def.direction == "right" ? ui::LoadingBar::Direction::RIGHT : ui::LoadingBar::Direction::LEFT);
    // A bar without a percent starts full, whereas a slider starts at 0.
    bar->setPercent(def.percent.value_or(100.0f));
    return bar;
}

Node* makeSlider(const LayoutNodeDef& def) {
    ui::Slider* slider = ui::Slider::create();
    if (!slider) return nullptr;
    if (!def.image.empty()) slider->loadBarTexture(def.image, kImageSource);
    if (!def.pressed.empty()) slider->loadProgressBarTexture(def.pressed, kImageSource);
    if (!def.disabled.empty()) slider->loadSlidBallTextures(def.disabled, "", "", kImageSource);
    // The fraction is cut off, so 49.9 becomes 49.
    slider->setPercent(int(def.percent.value_or(0.0f)));
    return slider;
}

Node* makeScrollView(const LayoutNodeDef& def) {
    ui::ScrollView* view = ui::ScrollView::create();
    if (!view) return nullptr;
    // Anything but these two words, an empty direction included, scrolls vertically.
    if (def.direction == "horizontal") view->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    else if (def.direction == "both") view->setDirection(ui::ScrollView::Direction::BOTH);
    else view->setDirection(ui::ScrollView::Direction::VERTICAL);
    // The outer size goes in before the inner one; applyCommon sets the same outer size again once
    // the view is returned.
    if (def.size) view->setContentSize(*def.size);
    if (def.innerSize) view->setInnerContainerSize(*def.innerSize);
    return view;
}

void styleLayout(ui::Layout* layout, const LayoutNodeDef& def) {
    layout->setClippingEnabled(def.clipping);
    // Without a backgroundColor the opacity is never passed on, so backgroundOpacity alone changes
    // nothing.
    if (def.backgroundColor) {
        layout->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
        layout->setBackGroundColor(*def.backgroundColor);
        layout->setBackGroundColorOpacity(def.backgroundOpacity);
    }
}

Node* makeLayout(const LayoutNodeDef& def) {
    ui::Layout* layout = ui::Layout::create();
    if (layout) styleLayout(layout, def);
    return layout;
}

Node* makeLayerColor(const LayoutNodeDef& def) {
    // Missing fields mean opaque white. A given color or opacity is set a second time, with the
    // same value, by applyCommon.
    const Color4B color(def.color.value_or(Color3B::WHITE), def.opacity.value_or(255));
    return def.size ? LayerColor::create(color, def.size->width, def.size->height) : LayerColor::create(color);
}

// Effects that cannot be loaded leave a plain node in their place (their loader logs why),
// so the tree keeps its shape and its names.
Node* makeParticle(const LayoutNodeDef& def) {
    ParticleSystem* system = def.file.empty() ? nullptr : ParticleSystem::create(def.file);
    if (!system) return Node::create();
    // A layout's effect lives as long as the layout, not as long as its first burst.
    system->setAutoRemoveOnFinish(false);
    return system;
}

Node* makeSkeleton(const LayoutNodeDef& def) {
    // A file of "glow" is loaded from EFFECT/glow.json and EFFECT/glow.atlas, so the definition
    // carries neither folder nor extension.
    SkeletonData* data = def.file.empty() ? nullptr
                                          : SkeletonData::load("EFFECT/" + def.file + ".json", "EFFECT/" + def.file + ".atlas");
    SkeletonAnimation* skeleton = data ? SkeletonAnimation::createWithData(data) : nullptr;
    if (!skeleton) return Node::create();
    if (!def.animation.empty()) skeleton->setAnimation(0, def.animation, def.loop);
    return skeleton;
}

Node* makeOfType(const LayoutNodeDef& def) {
    switch (def.type) {
        case LayoutNodeType::Sprite: return makeSprite(def);
        case LayoutNodeType::ImageView: return makeImageView(def);
        case LayoutNodeType::Button: return makeButton(def);
        case LayoutNodeType::Text: return makeText(def);
        case LayoutNodeType::TextBMFont: return makeTextBMFont(def);
        case LayoutNodeType::LoadingBar: return makeLoadingBar(def);
        case LayoutNodeType::Slider: return makeSlider(def);
        case LayoutNodeType::ScrollView: return makeScrollView(def);
        case LayoutNodeType::Layout: return makeLayout(def);
        case LayoutNodeType::LayerColor: return makeLayerColor(def);
        case LayoutNodeType::Particle: return makeParticle(def);
        case LayoutNodeType::Skeleton: return makeSkeleton(def);
        // ProjectNode is listed only to complete the switch; buildNode sends it to
        // buildProjectNode instead. With no default label, compilers can warn when a new type
        // lacks its case.
        case LayoutNodeType::Node:
        case LayoutNodeType::ProjectNode: break;
    }
    return Node::create();
}

void applySize(Node* node, const Size& size) {
    // The size field does not apply to sprites; they keep the size they were created with.
    if (dynamic_cast<Sprite*>(node)) return;
    if (auto* widget = dynamic_cast<ui::Widget*>(node)) widget->ignoreContentAdaptWithSize(false);
    node->setContentSize(size);
}

// Sets only what the definition names. With just a "position" on a ProjectNode, the nested root
// keeps its own name, scale and color.
void applyCommon(Node* node, const LayoutNodeDef& def) {
    if (def.name) node->setName(*def.name);
    if (def.tag) node->setTag(*def.tag);
    if (def.anchor) node->setAnchorPoint(*def.anchor);
    if (def.size) applySize(node, *def.size);
    if (def.position) node->setPosition(*def.position);
    if (def.scale) node->setScale(def.scale->x, def.scale->y);
    if (def.rotation) node->setRotation(*def.rotation);
    if (def.visible) node->setVisible(*def.visible);
    if (def.opacity) node->setOpacity(*def.opacity);
    if (def.color) node->setColor(*def.color);
    // Has to happen before attach(), which reads the z order back from the child.
    if (def.z) node->setLocalZOrder(*def.z);
    if (def.touchEnabled) {
        if (auto* widget = dynamic_cast<ui::Widget*>(node)) widget->setTouchEnabled(*def.touchEnabled);
    }
}

void attach(Node* parent, Node* child) {
    // A scroll view keeps its content in its inner container; its addChild is not virtual.
    if (auto* scroll = dynamic_cast<ui::ScrollView*>(parent)) scroll->addChild(child, child->getLocalZOrder());
    else parent->addChild(child, child->getLocalZOrder());
}

}  // namespace

// A fresh builder starts with an empty stack and an empty error, so `error` comes back empty on
// success.
Node* LayoutNodeBuilder::build(const std::string& file, std::string& error) {
    LayoutNodeBuilder builder;
    Node* root = builder.buildFile(file);
    error = builder._error;
    return root;
}

Node* LayoutNodeBuilder::buildFile(const std::string& file) {
    std::string error;
    std::shared_ptr<const LayoutFile> layout = LayoutLoader::loadFile(file, error);
    if (!layout) {
        // The outermost fault is passed on bare because LayoutLoader::createNode adds that file's
        // name to its log line; a nested file is named here, or its name would be lost.
        _error = _openFiles.empty() ? error : "nested layout \"" + file + "\": " + error;
        return nullptr;
    }
    // Full paths are compared, so two spellings that resolve to one file count as the same. If A
    // includes B and B includes A, the stack holds A and B when A turns up again.
    const std::string path = LayoutLoader::resolve(file);
    if (std::find(_openFiles.begin(), _openFiles.end(), path) != _openFiles.end()) {
        _error = "layout \"" + file + "\" includes itself";
        return nullptr;
    }
    _openFiles.push_back(path);
    Node* root = buildNode(layout->root);
    // Popped as soon as the tree is built, so two siblings may use the same layout; only an
    // enclosing file counts as a cycle. The test below relies on this order, as the stack then
    // holds just the enclosing files.
    _openFiles.pop_back();
    // A nested layout's timeline is started here; the outermost one is left to the caller, who
    // gets it from LayoutLoader::createTimeline.
    if (root && layout->timeline && _openFiles.size() > 0) {
        // Points at the timeline but shares ownership of the whole LayoutFile, so emptying the
        // cache cannot free it while the action runs.
        Timeline* timeline = Timeline::create(std::shared_ptr<const TimelineDef>(layout, &*layout->timeline));
        timeline->setTag(Timeline::NESTED_TAG);
        root->runAction(timeline);
    }
    return root;
}

Node* LayoutNodeBuilder::buildNode(const LayoutNodeDef& def) {
    Node* node = def.type == LayoutNodeType::ProjectNode ? buildProjectNode(def) : makeOfType(def);
    if (!node) {
        // A nested layout that failed has already recorded its reason, which this general text
        // must not replace.
        if (_error.empty()) _error = "cannot create a node of \"" + def.name.value_or("") + "\"";
        return nullptr;
    }
    // For a ProjectNode this runs after the nested file has styled its own root, so the including
    // definition wins.
    applyCommon(node, def);
    return addChildren(node, def) ? node : nullptr;
}

Node* LayoutNodeBuilder::buildProjectNode(const LayoutNodeDef& def) { return buildFile(def.file); }

bool LayoutNodeBuilder::addChildren(Node* parent, const LayoutNodeDef& def) {
    for (const LayoutNodeDef& childDef : def.children) {
        // The child comes back complete, with its own children and z order, before it is attached.
        // One failed child fails the parent too, and so on up to the root.
        Node* child = buildNode(childDef);
        if (!child) return false;
        attach(parent, child);
    }
    return true;
}

}  // namespace eng
