#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "engine/base/Log.h"

// Every target runs its loader on the raw input. Log lines are dropped: a loader that refuses
// an input logs it, and printing millions of them would only slow the run down.
inline void quietLog(const char*) {}

inline std::string fuzzText(const uint8_t* data, size_t size) {
    eng::setLogSink(quietLog);
    return std::string(reinterpret_cast<const char*>(data), size);
}
