// Input logs of level attempts: what the parser accepts is in frame order and writes back to a
// log that reads the same.
#include <cstdlib>
#include "sim/ReplayLog.h"
#include "targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReplayLog log;
    std::string error;
    if (!ReplayLog::parse(fuzzText(data, size), log, error)) return 0;
    unsigned last = 0;
    for (const ReplayLog::Input& input : log.inputs) {
        if (input.frame < last) std::abort();
        last = input.frame;
    }
    const std::string written = log.text();
    ReplayLog again;
    if (!ReplayLog::parse(written, again, error) || again.text() != written) std::abort();
    return 0;
}
