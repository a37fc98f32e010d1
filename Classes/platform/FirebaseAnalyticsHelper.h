#pragma once
#include <string>

// Analytics events sent to the host. Level events carry one JSON object text built by
// JsonConverter; the others carry a scene, dialog or button name ("Start", "level_start",
// "start_play"...). No host installed: nothing is sent.
class FirebaseAnalyticsHelper {
public:
    // Keys: "levelId", "timeMillis" (play time in seconds), "score", "addMove", "remainMove",
    // "useMove" (numbers) and "startBooster", "levelBooster", "friendBomb" (texts).
    static void logLevelUp(int levelId, int playSeconds, int score, int addMove, int remainMove, int useMove,
                           const std::string& startBooster, const std::string& levelBooster,
                           const std::string& friendBomb);
    // Keys: "levelId", "timeMillis", "score", "addMove" (numbers) and "remainTargets",
    // "startBooster", "levelBooster", "friendBomb" (texts).
    static void logLevelQuit(int levelId, int playSeconds, int score, int addMove, const std::string& remainTargets,
                             const std::string& startBooster, const std::string& levelBooster,
                             const std::string& friendBomb);
    // Same keys as logLevelQuit.
    static void logLevelEnd(int levelId, int playSeconds, int score, int addMove, const std::string& remainTargets,
                            const std::string& startBooster, const std::string& levelBooster,
                            const std::string& friendBomb);

    static void setCurrentScene(const std::string& name);
    static void setCurrentDialog(const std::string& name);
    static void clickButton(const std::string& name);

private:
    // Hands one event to the installed host (none: dropped).
    static void send(const char* event, const std::string& text);
    static std::string quitText(int levelId, int playSeconds, int score, int addMove, const std::string& remainTargets,
                                const std::string& startBooster, const std::string& levelBooster,
                                const std::string& friendBomb);
};
