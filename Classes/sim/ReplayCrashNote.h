#pragma once
#include <string>

// On a crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE) names the input log of the level attempt that
// was running, so the crash can be replayed, then lets the signal do what it would have done.
// The handler only write(2)s a line made beforehand: it is safe inside a signal handler.
class ReplayCrashNote {
public:
    // Installs the handlers; `program` starts the line ("bubble-sim: crashed ...").
    static void install(const std::string& program);
    // The log the line names from now on; clear() for none (nothing is written then).
    static void setLog(const std::string& path);
    static void clear();
    // The line the handler would write now; "" when no log is set.
    static std::string line();

private:
    static void handle(int signal);
};
