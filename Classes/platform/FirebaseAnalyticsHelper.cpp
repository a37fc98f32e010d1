#include "platform/FirebaseAnalyticsHelper.h"
#include "platform/HostPlatform.h"
#include "platform/JsonConverter.h"
#include "platform/VumoBridge.h"

void FirebaseAnalyticsHelper::logLevelUp(int levelId, int playSeconds, int score, int addMove, int remainMove,
                                         int useMove, const std::string& startBooster,
                                         const std::string& levelBooster, const std::string& friendBomb) {
    HostPlatform* host = VumoBridge::getHost();
    if (!host) return;
    JsonConverter json;
    json.add("levelId", levelId)
        .add("timeMillis", playSeconds)
        .add("score", score)
        .add("addMove", addMove)
        .add("remainMove", remainMove)
        .add("useMove", useMove)
        .add("startBooster", startBooster)
        .add("levelBooster", levelBooster)
        .add("friendBomb", friendBomb);
    host->logLevelUp(json.toString());
}

std::string FirebaseAnalyticsHelper::quitText(int levelId, int playSeconds, int score, int addMove,
                                              const std::string& remainTargets, const std::string& startBooster,
                                              const std::string& levelBooster, const std::string& friendBomb) {
    JsonConverter json;
    json.add("levelId", levelId)
        .add("timeMillis", playSeconds)
        .add("score", score)
        .add("addMove", addMove)
        .add("remainTargets", remainTargets)
        .add("startBooster", startBooster)
        .add("levelBooster", levelBooster)
        .add("friendBomb", friendBomb);
    return json.toString();
}

void FirebaseAnalyticsHelper::logLevelQuit(int levelId, int playSeconds, int score, int addMove,
                                           const std::string& remainTargets, const std::string& startBooster,
                                           const std::string& levelBooster, const std::string& friendBomb) {
    if (HostPlatform* host = VumoBridge::getHost()) {
        host->logLevelQuit(
            quitText(levelId, playSeconds, score, addMove, remainTargets, startBooster, levelBooster, friendBomb));
    }
}

void FirebaseAnalyticsHelper::logLevelEnd(int levelId, int playSeconds, int score, int addMove,
                                          const std::string& remainTargets, const std::string& startBooster,
                                          const std::string& levelBooster, const std::string& friendBomb) {
    if (HostPlatform* host = VumoBridge::getHost()) {
        host->logLevelEnd(
            quitText(levelId, playSeconds, score, addMove, remainTargets, startBooster, levelBooster, friendBomb));
    }
}

void FirebaseAnalyticsHelper::setCurrentScene(const std::string& name) {
    if (HostPlatform* host = VumoBridge::getHost()) host->setCurrentScene(name);
}

void FirebaseAnalyticsHelper::setCurrentDialog(const std::string& name) {
    if (HostPlatform* host = VumoBridge::getHost()) host->setCurrentDialog(name);
}

void FirebaseAnalyticsHelper::clickButton(const std::string& name) {
    if (HostPlatform* host = VumoBridge::getHost()) host->clickButton(name);
}
