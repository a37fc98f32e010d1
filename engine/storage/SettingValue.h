#pragma once
#include <string>

namespace eng {

// The three kinds of stored setting. The numbers are written to the settings file: never renumber.
enum class SettingKind : int { Bool = 0, Integer = 1, Text = 2 };

// One stored setting as the store caches it: `number` holds a bool (0/1) or an integer, `text` a text.
struct SettingValue {
    SettingKind kind = SettingKind::Integer;
    int number = 0;
    std::string text;
};

}  // namespace eng
