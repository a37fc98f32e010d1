#pragma once
#include <functional>
#include <string>
#include "engine/base/Color.h"

namespace eng {
class Node;
}

// The small chores every dialog and screen repeats on its layout: find a child by a path of
// names, show or hide it, put text in a label, bind a button. Every function takes a null
// node (a layout that lacks the child) and does nothing, so a screen still opens with a node
// missing; `require` is the one that logs the missing child, naming the layout file.
class DialogKit {
public:
    // The title outline every dialog's "lbl_title" carries.
    static const eng::Color4B TITLE_OUTLINE_COLOR;
    static constexpr int TITLE_OUTLINE_SIZE = 3;

    // The descendant at `path` ("dlg/btn_buy/lbl_cost": each step a direct child by name).
    static eng::Node* find(eng::Node* root, const std::string& path);
    template <typename T>
    static T* findAs(eng::Node* root, const std::string& path) {
        return dynamic_cast<T*>(find(root, path));
    }
    // find(), logging one line "<layout>: no node <path>" when it is absent.
    static eng::Node* require(eng::Node* root, const std::string& path, const char* layout);

    static void setShown(eng::Node* node, bool visible);
    // A row of `slotCount` slots laid out for the full count shows only its first `shown`:
    // those move sideways, spacing kept, so the row stays centred where the full row was.
    static void centreShown(eng::Node* const* slots, int slotCount, int shown);
    // Sets the text of a Text (or TextBMFont), a Label or a Button's title.
    static void setText(eng::Node* node, const std::string& text);
    // printf-style text: DialogKit::format("Level %d", 3).
    static std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
    // The localized text of `key`, or "" when the table lacks it.
    static std::string localized(const char* key);
    // The text of `key` used as a printf format with one integer; "" when the key is missing.
    static std::string localizedFormat(const char* key, int value);
    static void setOutline(eng::Node* label, const eng::Color4B& color, int size);
    static void setTitleOutline(eng::Node* label) { setOutline(label, TITLE_OUTLINE_COLOR, TITLE_OUTLINE_SIZE); }
    static void setEnabled(eng::Node* widget, bool enabled);

    // A click on a widget calls `action` directly (no sound, no feedback).
    static void onClick(eng::Node* widget, std::function<void()> action);
    // The usual button: click sound (effect 38 at the effects volume), the press feedback,
    // then `action`.
    static void bindButton(eng::Node* widget, std::function<void()> action);
    // The press feedback then `action`, without a sound.
    static void bindSilentButton(eng::Node* widget, std::function<void()> action);
};
