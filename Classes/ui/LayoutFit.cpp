/*
 * Gives a node a record of the scale rules applied to it and lists each record in a registry,
 * which the constructor and destructor keep in step. Rules run between beginScaleRule and
 * endScaleRule, and the remembered scale shows later whether the node was rescaled in between.
 */
#include "ui/LayoutFit.h"
#include <algorithm>
#include "engine/scene/Node.h"

namespace pro {

namespace {
std::vector<LayoutFit*>& registry() {
    static std::vector<LayoutFit*> fits;
    return fits;
}
}  // namespace

LayoutFit* LayoutFit::of(eng::Node* node) {
    if (!node) return nullptr;
    if (eng::Ref* object = node->getUserObject()) return dynamic_cast<LayoutFit*>(object);
    auto* fit = new LayoutFit(node);
    node->setUserObject(fit);
    fit->release();  // the node's reference is the only one
    return fit;
}

const std::vector<LayoutFit*>& LayoutFit::all() { return registry(); }

LayoutFit::LayoutFit(eng::Node* owner) : node(owner) {
    appliedScale = eng::Vec2(owner->getScaleX(), owner->getScaleY());
    registry().push_back(this);
}

LayoutFit::~LayoutFit() { std::erase(registry(), this); }

void LayoutFit::beginScaleRule() {
    if (!scaleUnchanged()) {
        fits = 0;
        fills = 0;
    }
}

void LayoutFit::endScaleRule(int ruleMode) {
    if (ruleMode == 1) ++fits;
    if (ruleMode == 2) ++fills;
    rememberScale();
}

// Exact float comparison works here because appliedScale is copied from these same getters, so an
// untouched node compares equal.
bool LayoutFit::scaleUnchanged() const {
    return node->getScaleX() == appliedScale.x && node->getScaleY() == appliedScale.y;
}

void LayoutFit::rememberScale() { appliedScale = eng::Vec2(node->getScaleX(), node->getScaleY()); }

}  // namespace pro
