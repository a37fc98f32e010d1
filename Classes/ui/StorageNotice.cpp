/*
 * Builds a dark strip with a centred text and puts it on the given parent, whose reference then
 * keeps it alive until its own timer removes it. The settings store decides whether it appears at
 * all.
 */
#include "ui/StorageNotice.h"
#include "engine/scene/Director.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Text.h"
#include "ui/DialogKit.h"

namespace {
constexpr float kFontSize = 26.0f;
// Said in English when the text table lacks the key, rather than not at all.
constexpr const char* kFallbackText = "Progress cannot be saved on this device right now.";
}  // namespace

StorageNotice* StorageNotice::showIfNeeded(eng::Node* parent) {
    // The parent is tested first, so a call without one never asks the store and cannot use up the
    // notice.
    if (!parent || !eng::SettingsStore::getInstance()->takeUnsavedNotice()) return nullptr;
    auto* notice = new StorageNotice();
    if (!notice->initNotice()) {
        delete notice;
        return nullptr;
    }
    notice->autorelease();
    parent->addChild(notice, Z_ORDER);
    return notice;
}

std::string StorageNotice::text() {
    const std::string localized = DialogKit::localized(TEXT_KEY);
    return localized.empty() ? kFallbackText : localized;
}

bool StorageNotice::initNotice() {
    const eng::Size screen = eng::Director::getInstance()->getVisibleSize();
    if (!initWithColor(eng::Color4B(0, 0, 0, 190), screen.width, HEIGHT)) return false;
    // The position is that of the lower edge: on a 1280 high screen the 72 high strip sits at y =
    // 1208.
    setPosition(0.0f, screen.height - HEIGHT);
    eng::ui::Text* label = eng::ui::Text::create(text(), "", kFontSize);
    label->setTextColor(eng::Color4B(255, 255, 255, 255));
    label->setPosition(screen.width / 2, HEIGHT / 2);
    addChild(label);
    scheduleOnce([this](float) { removeFromParent(); }, SHOW_SECONDS, "storage_notice_hide");
    return true;
}
