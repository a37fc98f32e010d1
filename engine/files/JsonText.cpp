/*
 * Reads JSON in two passes over the same text: the first builds nothing and enforces the nesting
 * and NUL rules, the second fills the document only once the first has passed. Both use the
 * iterative parser, so deep input costs no call stack. The other helpers check a single value of
 * such a document and word the refusal for a message.
 */
#include "engine/files/JsonText.h"
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace eng {

namespace {

// Counts the nesting and looks into every string and key; it builds nothing.
struct LimitChecker : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, LimitChecker> {
    unsigned maxDepth = 0;
    unsigned depth = 0;
    // Both flags outlast the aborted pass, so parse() can tell these refusals from a plain syntax
    // error.
    bool tooDeep = false;
    bool nulInText = false;

    bool open() {
        // With a limit of 2, the second '[' of "[[[" makes depth 2 and passes; the third makes 3
        // and stops the reader.
        if (++depth > maxDepth) tooDeep = true;
        return !tooDeep;
    }
    bool StartObject() { return open(); }
    bool StartArray() { return open(); }
    bool EndObject(rapidjson::SizeType) { return --depth, true; }
    bool EndArray(rapidjson::SizeType) { return --depth, true; }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        nulInText = std::memchr(text, '\0', length) != nullptr;
        return !nulInText;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return String(text, length, copy); }
};

}  // namespace

bool JsonText::parse(const std::string& text, rapidjson::Document& doc, std::string& error, unsigned maxDepth) {
    LimitChecker checker;
    checker.maxDepth = maxDepth;
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text.c_str());
    // The reader stops at a NUL byte; a file that holds one is not text.
    if (std::memchr(text.data(), '\0', text.size())) {
        // strlen stops at the first NUL, so its result is that byte's offset: 2 when "ab" comes
        // before it.
        error = "holds a NUL byte at offset " + std::to_string(std::strlen(text.c_str()));
        return false;
    }
    if (!reader.Parse<rapidjson::kParseIterativeFlag>(stream, checker)) {
        const std::string at = " at offset " + std::to_string(reader.GetErrorOffset());
        // The flags are asked first: a handler returning false reaches the reader as a mere
        // termination, and its message would not name the cause.
        if (checker.tooDeep) error = "nested deeper than " + std::to_string(maxDepth) + " levels" + at;
        else if (checker.nulInText) error = "a text holds \\u0000" + at;
        else error = "JSON error" + at + ": " + rapidjson::GetParseError_En(reader.GetParseErrorCode());
        return false;
    }
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {  // cannot happen after the check above; kept so a doc is never half-read
        error = std::string("JSON error at offset ") + std::to_string(doc.GetErrorOffset());
        return false;
    }
    return true;
}

const char* JsonText::kindOf(const rapidjson::Value& value) {
    if (value.IsNull()) return "null";
    if (value.IsBool()) return "true or false";
    if (value.IsString()) return "text";
    if (value.IsArray()) return "an array";
    if (value.IsObject()) return "an object";
    // Goes by how the number is stored: 12 is whole here, while 12.0 was parsed as a double and
    // falls to the last line.
    if (value.IsInt64() || value.IsUint64()) return "a whole number";
    return "a number with a fraction";
}

bool JsonText::wholeNumber(const rapidjson::Value& value, long long min, long long max, long long& out,
                           std::string& error) {
    if (!value.IsNumber()) {
        error = std::string("must be a whole number, not ") + kindOf(value);
        return false;
    }
    char range[160];
    std::snprintf(range, sizeof range, "is %.17g, outside %lld..%lld", value.GetDouble(), min, max);
    if (value.IsInt64()) {
        out = value.GetInt64();
    } else if (value.IsUint64()) {
        // Only integers above the long long range get here, so no `max` could admit them.
        error = range;
        return false;
    } else {
        const double number = value.GetDouble();
        if (number != std::floor(number)) {
            char shown[64];
            std::snprintf(shown, sizeof shown, "%g", number);
            error = std::string("must be a whole number, not ") + shown;
            return false;
        }
        // Compared as doubles before converting: a double beyond long long has no value there.
        if (number < static_cast<double>(min) || number > static_cast<double>(max)) {
            error = range;
            return false;
        }
        out = static_cast<long long>(number);
    }
    // `out` is already written at this point, so a caller may use it only after a true result.
    if (out < min || out > max) {
        error = range;
        return false;
    }
    return true;
}

}  // namespace eng
