/*
 * Turns typed analytics calls into an event name and one text, and hands both to the host that
 * VumoBridge currently holds. Level events build their text with JsonConverter, while scene,
 * dialog and button events pass the plain name. The event name equals the method name, so renaming
 * one without the other changes what the host receives.
 */
#include "platform/FirebaseAnalyticsHelper.h"
#include "platform/HostPlatform.h"
#include "platform/JsonConverter.h"
#include "platform/VumoBridge.h"

// The host is looked up on each call, so installing or removing one takes effect with the next
// event.
void FirebaseAnalyticsHelper::send(const char* event, const std::string& text) {
    if (HostPlatform* host = VumoBridge::getHost()) host->logEvent(event, text);
}

void FirebaseAnalyticsHelper::logLevelUp(int levelId, int playSeconds, int score, int addMove, int remainMove,
                                         int useMove, const std::string& startBooster,
                                         const std::string& levelBooster, const std::string& friendBomb) {
    // send() checks for a host as well; this early return just avoids building JSON that would be
    // dropped.
    if (!VumoBridge::getHost()) return;
    JsonConverter json;
    // Keys are written in this order: level 3 after 95 seconds starts as
    // {"levelId":3,"timeMillis":95.
    json.add("levelId", levelId)
        .add("timeMillis", playSeconds)
        .add("score", score)
        .add("addMove", addMove)
        .add("remainMove", remainMove)
        .add("useMove", useMove)
        .add("startBooster", startBooster)
        .add("levelBooster", levelBooster)
        .add("friendBomb", friendBomb);
    send("logLevelUp", json.toString());
}

// Shared by the quit and end events so that their keys cannot drift apart. Unlike the level-up
// text it has remainTargets in place of remainMove and useMove. It does not look for a host, so
// both callers do that first.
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
    if (!VumoBridge::getHost()) return;
    send("logLevelQuit",
         quitText(levelId, playSeconds, score, addMove, remainTargets, startBooster, levelBooster, friendBomb));
}

void FirebaseAnalyticsHelper::logLevelEnd(int levelId, int playSeconds, int score, int addMove,
                                          const std::string& remainTargets, const std::string& startBooster,
                                          const std::string& levelBooster, const std::string& friendBomb) {
    if (!VumoBridge::getHost()) return;
    send("logLevelEnd",
         quitText(levelId, playSeconds, score, addMove, remainTargets, startBooster, levelBooster, friendBomb));
}

// The name travels without JSON quoting. DesktopHost tells the two kinds of text apart by a
// leading brace, so a name should not begin with one.
void FirebaseAnalyticsHelper::setCurrentScene(const std::string& name) {
    send("setCurrentScene", name);
}

void FirebaseAnalyticsHelper::setCurrentDialog(const std::string& name) {
    send("setCurrentDialog", name);
}

void FirebaseAnalyticsHelper::clickButton(const std::string& name) {
    send("clickButton", name);
}
