#pragma once

namespace eng {

// The engine's one log function: printf-style, one line to stderr. Tests can capture lines.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every logged line (without the newline) while set; null restores stderr.
using LogSink = void (*)(const char* line);
void setLogSink(LogSink sink);

}  // namespace eng
