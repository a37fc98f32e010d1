#pragma once
#include <cstdio>
#include <string>

// The campaign's own trace lines, one JSON object a line, beside the level lines of SimTrace:
//   {"event":"scene","name":"LevelMap"}
//   {"event":"dialog","name":"level_start"}
//   {"event":"campaign","passed":P,"topLevel":T,"attempts":A,"coins":C,"jewels":J,"lives":L,
//    "simSeconds":S,"wallSeconds":W}
// Lines are kept in `text` and, when an output stream is given, written to it at once.
class CampaignTrace {
public:
    explicit CampaignTrace(std::FILE* out = nullptr) : _out(out) {}

    void scene(const std::string& name);
    void dialog(const std::string& name);

    struct Totals {
        int passed = 0;
        int topLevel = 0;
        int attempts = 0;
        int coins = 0;
        int jewels = 0;
        int lives = 0;
        double simSeconds = 0.0;
        double wallSeconds = 0.0;
    };
    // The closing JSON line.
    void campaign(const Totals& totals);
    // "campaign passed=P topLevel=T attempts=A coins=C jewels=J lives=L simSeconds=S wallSeconds=W"
    static std::string summary(const Totals& totals);

    const std::string& text() const { return _text; }

private:
    void emit(const std::string& line);

    std::FILE* _out = nullptr;
    std::string _text;
};
