#pragma once
#include <string>
#include "engine/ui/Text.h"

namespace eng::ui {

// A text widget drawn in a bitmap font (".fnt"); everything else is as for Text.
class TextBMFont : public Text {
public:
    static TextBMFont* create();
    // Null, with one log line, when the font file is missing or malformed.
    static TextBMFont* create(const std::string& text, const std::string& fntFile);

    // False (the current font kept) when the font file is missing or malformed.
    bool setFntFile(const std::string& fntFile);

protected:
    TextBMFont() = default;
};

}  // namespace eng::ui
