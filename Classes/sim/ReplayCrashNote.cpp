#include "sim/ReplayCrashNote.h"
#include <unistd.h>
#include <csignal>
#include <cstring>

namespace {

constexpr std::size_t LINE_CAPACITY = 4096;
constexpr int SIGNALS[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

// Two lines, and the index of the one in use: a new line is written into the other and then
// made current with one store, so a signal in the middle still finds a whole line.
char gLines[2][LINE_CAPACITY];
volatile std::sig_atomic_t gCurrent = -1;
std::string gProgram = "game";

}  // namespace

void ReplayCrashNote::handle(int signal) {
    const int current = gCurrent;
    if (current >= 0) {
        const char* text = gLines[current];
        ssize_t written = write(STDERR_FILENO, text, std::strlen(text));
        (void)written;
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void ReplayCrashNote::install(const std::string& program) {
    gProgram = program;
    struct sigaction action {};
    action.sa_handler = &ReplayCrashNote::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int signal : SIGNALS) sigaction(signal, &action, nullptr);
}

void ReplayCrashNote::setLog(const std::string& path) {
    const std::string text = gProgram + ": crashed; the input log of this level attempt: " + path +
                             " (replay it with --replay " + path + ")\n";
    const int next = gCurrent == 0 ? 1 : 0;
    std::strncpy(gLines[next], text.c_str(), LINE_CAPACITY - 1);
    gLines[next][LINE_CAPACITY - 1] = '\0';
    gCurrent = next;
}

void ReplayCrashNote::clear() { gCurrent = -1; }

std::string ReplayCrashNote::line() { return gCurrent >= 0 ? std::string(gLines[gCurrent]) : std::string(); }
