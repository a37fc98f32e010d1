/*
 * Keeps engine log lines in one file-wide vector that every LogCapture object shares. The
 * constructor empties it and installs the sink; the destructor uninstalls the sink but leaves the
 * lines.
 */
#include "support/LogCapture.h"
#include <algorithm>
#include <mutex>
#include "engine/base/Log.h"

namespace {

std::mutex gMutex;
std::vector<std::string> gLines;

void sink(const char* line) {
    std::lock_guard<std::mutex> lock(gMutex);
    gLines.emplace_back(line);
}

}  // namespace

LogCapture::LogCapture() {
    // Lines outlive the capture that gathered them, so they are dropped before the new one starts.
    clear();
    eng::setLogSink(sink);
}

LogCapture::~LogCapture() { eng::setLogSink(nullptr); }

const std::vector<std::string>& LogCapture::lines() const { return gLines; }

int LogCapture::count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(gMutex);
    return static_cast<int>(
        std::count_if(gLines.begin(), gLines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(gMutex);
    gLines.clear();
}
