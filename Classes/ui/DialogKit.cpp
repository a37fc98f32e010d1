/*
 * Stateless helpers that dialogs use on nodes looked up by name. The node helpers find out what
 * they were given with dynamic_cast, so a null node or one of an unsuited type falls through
 * without effect. Text helpers return std::string copies, and the two button binders share
 * onClick() for registering the listener.
 */
#include "ui/DialogKit.h"
#include <cstdarg>
#include <cstdio>
#include "cache/SoundManager.h"
#include "data/Localization.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "ui/Util.h"

const eng::Color4B DialogKit::TITLE_OUTLINE_COLOR(129, 29, 22, 255);

// Walks one name per pass: for "dlg/btn_buy" the first slash is at 3, giving "dlg", then the
// search resumes at 4 and takes the rest. The first missing step ends the walk with null.
eng::Node* DialogKit::find(eng::Node* root, const std::string& path) {
    eng::Node* node = root;
    std::size_t start = 0;
    while (node && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        node = node->getChildByName(name);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return node;
}

// Logging does not stop the caller, who still receives null and must cope with it.
eng::Node* DialogKit::require(eng::Node* root, const std::string& path, const char* layout) {
    eng::Node* node = find(root, path);
    if (!node) eng::log("%s: no node %s", layout ? layout : "layout", path.c_str());
    return node;
}

// Slots at 0, 100, 200 and 300 with 2 shown have middles 150 and 50, so the first two move by 100
// to 100 and 200. Positions are read live: the row must stand at its full layout on entry, as a
// second call would shift it again. Hiding the remaining slots is left to the caller.
void DialogKit::centreShown(eng::Node* const* slots, int slotCount, int shown) {
    if (shown <= 0 || shown >= slotCount) return;
    // Checked before anything moves, so a row with a missing slot is left wholly untouched.
    for (int i = 0; i < slotCount; ++i) {
        if (!slots[i]) return;
    }
    const float fullMiddle = (slots[0]->getPositionX() + slots[slotCount - 1]->getPositionX()) / 2;
    const float shownMiddle = (slots[0]->getPositionX() + slots[shown - 1]->getPositionX()) / 2;
    for (int i = 0; i < shown; ++i) slots[i]->setPositionX(slots[i]->getPositionX() + fullMiddle - shownMiddle);
}

void DialogKit::setShown(eng::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

void DialogKit::setText(eng::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<eng::ui::Text*>(node)) {
        label->setString(text);
    } else if (auto* plain = dynamic_cast<eng::Label*>(node)) {
        plain->setString(text);
    } else if (auto* button = dynamic_cast<eng::ui::Button*>(node)) {
        button->setTitleText(text);
    }
}

// Text beyond 255 characters is cut off, since the buffer also holds the terminator.
std::string DialogKit::format(const char* pattern, ...) {
    char text[256];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

std::string DialogKit::localized(const char* key) {
    const char* text = Localization::getInstance()->getString(key);
    // Building a std::string from a null pointer is undefined, hence the substitution.
    return text ? text : "";
}

// "Level %d" with 3 gives "Level 3", while "%d/%d" or "100%" comes back as it stands, without
// `value`.
std::string DialogKit::localizedFormat(const char* key, int value) {
    const std::string pattern = localized(key);
    if (pattern.empty()) return "";
    // A table's text is data: only a single %d (or none) is accepted as a format.
    const std::size_t first = pattern.find('%');
    // The second search starts two characters on, just past the accepted %d, so any further
    // percent sign, even a doubled one, rejects the pattern.
    if (first != std::string::npos &&
        (pattern.compare(first, 2, "%d") != 0 || pattern.find('%', first + 2) != std::string::npos)) {
        return pattern;
    }
    char text[256];
    std::snprintf(text, sizeof text, pattern.c_str(), value);
    return text;
}

// Unlike setText(), this leaves a Button's title alone.
void DialogKit::setOutline(eng::Node* label, const eng::Color4B& color, int size) {
    if (auto* text = dynamic_cast<eng::ui::Text*>(label)) {
        text->enableOutline(color, size);
    } else if (auto* plain = dynamic_cast<eng::Label*>(label)) {
        plain->enableOutline(color, size);
    }
}

void DialogKit::setEnabled(eng::Node* widget, bool enabled) {
    if (auto* w = dynamic_cast<eng::ui::Widget*>(widget)) w->setEnabled(enabled);
}

void DialogKit::onClick(eng::Node* widget, std::function<void()> action) {
    if (auto* w = dynamic_cast<eng::ui::Widget*>(widget)) {
        w->addClickEventListener([action = std::move(action)](eng::Ref*) {
            // Calling an empty std::function throws, so a widget bound without an action ignores
            // the click.
            if (action) action();
        });
    }
}

// The wrapper lambda is never empty, so the check in onClick() passes and `action` reaches
// Util::doButtonClick as given. `widget` is captured as a plain pointer, which does not keep the
// node alive.
void DialogKit::bindButton(eng::Node* widget, std::function<void()> action) {
    onClick(widget, [widget, action = std::move(action)] {
        SoundManager::getInstance()->playEffectSound(SoundManager::Click);
        Util::doButtonClick(widget, action);
    });
}

void DialogKit::bindSilentButton(eng::Node* widget, std::function<void()> action) {
    onClick(widget, [widget, action = std::move(action)] { Util::doButtonClick(widget, action); });
}
