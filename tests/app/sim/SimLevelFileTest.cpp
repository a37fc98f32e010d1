// A level file named on the simulator's command line that is no level file at all.
#include <gtest/gtest.h>
#include <string>
#include "support/ProgramRun.h"

namespace {

ProgramOutcome run(const std::string& args) { return runProgram(std::string(BUBBLE_SIM_PROGRAM) + " " + args + " 2>&1"); }

}  // namespace

TEST(SimLevelFileTest, ADeviceIsRefusedInOneLineInsteadOfReadForever) {
    const ProgramOutcome device = run("--level /dev/zero --bot");
    EXPECT_EQ(device.status, 2);
    EXPECT_EQ(device.out, "bubble-sim: /dev/zero: cannot be read (not a regular file)\n");

    const ProgramOutcome folder = run("--level /tmp --bot");
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.out.rfind("bubble-sim: /tmp: cannot be read (", 0), 0u) << folder.out;
}
