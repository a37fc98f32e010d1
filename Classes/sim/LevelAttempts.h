#pragma once
#include <cstddef>

class CampaignBot;
class CampaignTrace;
class GameDriver;

// What a driven run counts of the levels it plays: each level scene the game reports is an
// attempt, handed to the bot; each attempt ends once, won or lost, when its layer records the
// result. The screen and dialog names the game reported are traced on the way.
class LevelAttempts {
public:
    // Reads the reports the game made since the last call; `trace` may be null.
    void noteReports(GameDriver& driver, CampaignTrace* trace, CampaignBot& bot);
    // Lets the bot follow the level on screen and ends the attempt when the level has a result.
    void notePlay(GameDriver& driver, CampaignBot& bot);

    bool levelEnded() const { return _levelEnded; }
    int attempts() const { return _attempts; }
    int passed() const { return _passed; }
    int lost() const { return _lost; }

private:
    std::size_t _reportsSeen = 0;
    bool _levelEnded = true;
    unsigned _levelStartFrame = 0;
    int _attempts = 0;
    int _passed = 0;
    int _lost = 0;
};
