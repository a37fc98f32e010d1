#pragma once
#include <rapidjson/document.h>
#include <cstddef>
#include <string>

namespace eng {

// The one way game data files are parsed: without recursion and within a nesting limit, so a
// file of a hundred thousand '[' is refused instead of overflowing the stack (a document's
// own destruction recurses, so the limit is checked before the document is built). A text
// holding a "\u0000" is refused too: every reader takes strings as C text and would cut it.
class JsonText {
public:
    // Deeper than any shipped file (layouts nest 11 levels, everything else 4 or less).
    static constexpr unsigned DEFAULT_MAX_DEPTH = 64;

    // False with `error` saying what is wrong and where ("nested deeper than 64 levels at
    // offset 70", "JSON error at offset 3: Invalid value.").
    static bool parse(const std::string& text, rapidjson::Document& doc, std::string& error,
                      unsigned maxDepth = DEFAULT_MAX_DEPTH);

    // "text", "a number with a fraction", "an array", ... for messages naming a wrong type.
    static const char* kindOf(const rapidjson::Value& value);

    // A whole number within [min, max]: an integer, or a number written with a zero fraction
    // (12.0 reads as 12). False for anything else, with `error` saying why.
    static bool wholeNumber(const rapidjson::Value& value, long long min, long long max, long long& out,
                            std::string& error);
};

}  // namespace eng
