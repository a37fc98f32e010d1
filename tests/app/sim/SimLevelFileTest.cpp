// A level file named on the simulator's command line that is no level file at all.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdio>
#include <string>

namespace {

struct Outcome {
    int status = -1;
    std::string all;
};

Outcome run(const std::string& args) {
    Outcome outcome;
    FILE* pipe = popen((std::string(BUBBLE_SIM_PROGRAM) + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) outcome.all.append(buffer, n);
    const int raw = pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

}  // namespace

TEST(SimLevelFileTest, ADeviceIsRefusedInOneLineInsteadOfReadForever) {
    const Outcome device = run("--level /dev/zero --bot");
    EXPECT_EQ(device.status, 2);
    EXPECT_EQ(device.all, "bubble-sim: /dev/zero: cannot be read (not a regular file)\n");

    const Outcome folder = run("--level /tmp --bot");
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.all.rfind("bubble-sim: /tmp: cannot be read (", 0), 0u) << folder.all;
}
