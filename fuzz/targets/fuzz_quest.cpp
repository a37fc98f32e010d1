// Stored quest texts ("quest1".."quest3": "id,target,progress,gift kind,gift count").
#include <cstdlib>
#include "data/AchievementTask.h"
#include "targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AchievementTask task;
    if (!task.parse(fuzzText(data, size))) return 0;
    // A task that loaded is stored and loaded again unchanged, and is always a valid task.
    AchievementTask again;
    if (!task.isValid() || !again.parse(task.serialize()) || again.serialize() != task.serialize()) std::abort();
    task.getString();
    return 0;
}
