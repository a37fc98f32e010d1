#pragma once
#include <string>
#include <vector>

// The folder of the desktop game's input logs ("replays" in the data folder): one file per
// level attempt, named "<number>-level<N>-<date>-<time>.jsonl" with a number one above the
// highest already there, so the names sort oldest first whatever the clock did. Only the
// newest KEEP are kept; files of other names are left alone.
class ReplayFolder {
public:
    static constexpr int KEEP = 20;

    // `dir` may end in '/' or not.
    explicit ReplayFolder(std::string dir);

    // The path for a new log of `level` started at `clock` (game clock seconds); makes the
    // folder and removes the oldest logs so that, with the new one, KEEP remain. "" with
    // `error` when the folder cannot be made.
    std::string newLogPath(int level, long long clock, std::string& error) const;
    // The logs there, oldest first.
    std::vector<std::string> logs() const;

private:
    // The leading number of a log's name, or -1 for a file of another name.
    static long long numberOf(const std::string& name);
    void prune(int keep) const;

    std::string _dir;
};
