#pragma once
#include <string>
#include <vector>

// Collects every eng::log line while alive (lines do not reach stderr); one at a time.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const;
    // How many captured lines contain `text`.
    int count(const std::string& text) const;
    void clear();
};
