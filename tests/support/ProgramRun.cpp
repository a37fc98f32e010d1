/*
 * Runs a shell command to its end through popen, gathering its output and exit status, and cuts
 * text into lines.
 */
#include "support/ProgramRun.h"
#include <sys/wait.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

ProgramOutcome runProgram(const std::string& command, const std::string& errFile) {
    ProgramOutcome outcome;
    // The redirection lands at the end of the text, so in `a | b` it applies to b alone.
    const std::string line = errFile.empty() ? command : command + " 2>" + errFile;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) outcome.out.append(buffer, n);
    // Output is read to its end first; closing earlier could cut off a program still writing.
    const int raw = pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (!errFile.empty()) {
        std::ifstream err(errFile);
        outcome.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    }
    return outcome;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}
