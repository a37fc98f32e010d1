/*
 * Builds the map's settings panel and keeps its texts in the current language. init() loads the
 * layout, binds the mask to close(), registers with Localization and fills the texts once itself.
 * Each fill looks its nodes up by path under _root, so no other node pointer is kept.
 */
#include "scenes/SlideLobbySettings.h"
#include "data/Localization.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ImageView.h"
#include "ui/DialogKit.h"
#include "ui/ScaledLayer.h"

// The position is the language index, so the order must follow Localization's: index 3 gives the
// Portuguese picture. The table needs at least LANGUAGE_COUNT entries, the bound that
// getLanguageImage() checks.
const char* const SlideLobbySettings::LANGUAGE_IMAGES[] = {
    "ui/lang_english.png", "ui/lang_french.png", "ui/lang_german.png",   "ui/lang_portuguese.png", "ui/lang_spanish.png",
    "ui/lang_italian.png", "ui/lang_korean.png", "ui/lang_japanese.png", "ui/lang_chinese.png",
};

SlideLobbySettings* SlideLobbySettings::create() {
    auto* panel = new SlideLobbySettings();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool SlideLobbySettings::init() {
    if (!SlideLayer::init()) return false;
    _root = eng::LayoutLoader::createNode(LAYOUT);
    // Without its layout the panel still slides and closes by the back key.
    if (_root) pro::ScaledLayer::addRootChild(this, _root, 0);
    DialogKit::onClick(DialogKit::require(_root, "mask", LAYOUT), [this] { close(); });
    for (const char* name : {"btn_music", "btn_sound", "btn_help", "btn_back", "btn_lang"}) DialogKit::require(_root, name, LAYOUT);
    // Comes after _root is set, because the callback searches under it.
    Localization::getInstance()->registerLocalized(this);
    onLanguageChanged();
    return true;
}

const char* SlideLobbySettings::getLanguageImage(int index) {
    return index >= 0 && index < Localization::LANGUAGE_COUNT ? LANGUAGE_IMAGES[index] : nullptr;
}

void SlideLobbySettings::onLanguageChanged() {
    DialogKit::setText(DialogKit::find(_root, "btn_help/label"), DialogKit::localized("message_help_button"));
    DialogKit::setText(DialogKit::find(_root, "btn_back/label"), DialogKit::localized("option_backtomenu"));
    DialogKit::setText(DialogKit::find(_root, "btn_lang/label"), DialogKit::localized("option_language"));
    const char* image = getLanguageImage(Localization::getInstance()->getCurrentLanguage());
    auto* picture = DialogKit::findAs<eng::ui::ImageView>(_root, "btn_lang/image");
    // A language outside the table yields null, and the picture stays as it was.
    if (picture && image) picture->loadTexture(image);
}
