#pragma once
#include <string>
#include <vector>

// One of our programs run through the shell, as a designer or CI runs it.
struct ProgramOutcome {
    // The exit status, or -1 when the program did not exit normally (a signal) or never ran.
    int status = -1;
    std::string out;
    // Only with an error file: what the program wrote to it.
    std::string err;
};

// Runs `command`, reading its standard output. With `errFile`, standard error goes to that file
// and is read back into `err`; without, the command decides (`2>&1` folds it into `out`).
ProgramOutcome runProgram(const std::string& command, const std::string& errFile = "");

std::vector<std::string> splitLines(const std::string& text);
