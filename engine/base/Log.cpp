/*
 * Formats a message into a fixed buffer and hands it to the installed sink, or to stderr when
 * there is none.
 */
#include "engine/base/Log.h"
#include <cstdarg>
#include <cstdio>

namespace eng {

namespace {
LogSink gSink = nullptr;
}

void log(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    // Text beyond 1023 characters is cut, and the line still ends in a null.
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (gSink) {
        gSink(line);
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
}

void setLogSink(LogSink sink) { gSink = sink; }

}  // namespace eng
