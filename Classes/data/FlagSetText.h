#pragma once
#include <bitset>
#include <cstddef>
#include <string>
#include "engine/base/Log.h"

// A stored flag set: text of "0" and "1", highest bit first; a shorter text fills the low bits.
// A damaged text (a character other than 0/1, or longer than the set) loads as an empty set
// with one log line naming the key and the fault: refusing it would stop the game from
// starting on a damaged store.
template <size_t N>
std::bitset<N> parseFlags(const std::string& key, const std::string& text) {
    std::bitset<N> flags;
    if (text.size() > N) {
        eng::log("GameData: flag set \"%s\" has %zu characters (at most %zu); loaded as empty", key.c_str(),
                 text.size(), N);
        return {};
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[text.size() - 1 - i]);
        if (c != '0' && c != '1') {
            // Printed as a code: the character may be a control character or a NUL.
            eng::log("GameData: flag set \"%s\" holds character 0x%02x at position %zu; loaded as empty", key.c_str(),
                     c, text.size() - 1 - i);
            return {};
        }
        if (c == '1') flags.set(i);
    }
    return flags;
}
