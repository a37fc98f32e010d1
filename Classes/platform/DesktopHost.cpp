/*
 * Plays the host's part locally: requests are logged, and rewards and purchases are answered from
 * a short-lived thread that sleeps and then calls VumoBridge. Each thread is kept with a done flag
 * in a list guarded by _threadsMutex, so it can be joined by a later request or by
 * waitForAnswers(). Analytics skip the threads and are appended to the log file during the call.
 */
#include "platform/DesktopHost.h"
#include <cjson/cJSON.h>
#include <algorithm>
#include <chrono>
#include <fstream>
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "platform/VumoBridge.h"

DesktopHost::DesktopHost(float answerDelay) : _answerDelay(answerDelay) {}

// Destroying a std::thread that is still joinable ends the program, so all of them are joined
// before the members go.
DesktopHost::~DesktopHost() { waitForAnswers(); }

void DesktopHost::answerLater(std::function<void()> answer) {
    auto delay = std::chrono::duration<float>(_answerDelay);
    // The flag is shared because the Answer moves around inside the vector while the thread still
    // needs a fixed place to write to.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard<std::mutex> lock(_threadsMutex);
    pruneFinished();
    std::thread thread([delay, done, answer = std::move(answer)] {
        std::this_thread::sleep_for(delay);
        answer();
        // Set last, so a join after seeing true waits only for the thread to wind down, not for
        // the delay or the callback.
        done->store(true);
    });
    _answers.push_back(Answer{std::move(thread), done});
}

// The caller must hold _threadsMutex. Running answers are moved to the front and finished ones to
// the back, where they are joined and cut off.
void DesktopHost::pruneFinished() {
    auto finished = std::partition(_answers.begin(), _answers.end(), [](const Answer& a) { return !a.done->load(); });
    for (auto it = finished; it != _answers.end(); ++it) it->thread.join();
    _answers.erase(finished, _answers.end());
}

void DesktopHost::waitForAnswers() {
    std::vector<Answer> running;
    {
        std::lock_guard<std::mutex> lock(_threadsMutex);
        // The list is taken out under the lock and joined without it, so answerLater() is not
        // blocked for the length of the delay.
        running.swap(_answers);
    }
    for (Answer& answer : running) answer.thread.join();
}

void DesktopHost::showRewardVideoAds(int placement) {
    eng::log("desktop host: reward video %d watched", placement);
    answerLater([placement] { VumoBridge::rewardedVideoOnRedward(placement); });
}

void DesktopHost::delayShowInterstitial(float delay, int placement) {
    eng::log("desktop host: interstitial %d after %.2f s", placement, delay);
}

void DesktopHost::rateApp() { eng::log("desktop host: rate page opened"); }

void DesktopHost::buyProduct(const std::string& productId) {
    eng::log("desktop host: product \"%s\" bought", productId.c_str());
    answerLater([productId] { VumoBridge::onNativePayFinish(productId, true); });
}

void DesktopHost::sendPayInfo(float price, float amount) {
    cJSON* info = cJSON_CreateObject();
    cJSON_AddNumberToObject(info, "price", price);
    cJSON_AddNumberToObject(info, "amount", amount);
    char* text = cJSON_PrintUnformatted(info);
    appendEvent("sendPayInfo", text ? text : "{}", true);
    cJSON_free(text);
    cJSON_Delete(info);
}

// A level event's text is an object; a name is kept as a string, even one that reads as a number.
void DesktopHost::logEvent(const std::string& event, const std::string& text) {
    // The empty check comes first because front() on an empty string is undefined.
    appendEvent(event.c_str(), text, !text.empty() && text.front() == '{');
}

std::string DesktopHost::eventsLogPath() { return eng::FileUtils::getInstance()->getWritablePath() + "events.log"; }

void DesktopHost::appendEvent(const char* event, const std::string& data, bool dataIsObject) {
    cJSON* line = cJSON_CreateObject();
    cJSON_AddStringToObject(line, "event", event);
    cJSON* parsed = dataIsObject ? cJSON_Parse(data.c_str()) : nullptr;
    // Text that does not parse is kept as a string rather than lost.
    cJSON_AddItemToObject(line, "data", parsed ? parsed : cJSON_CreateString(data.c_str()));
    char* text = cJSON_PrintUnformatted(line);
    // The line object owns the parsed data by now, so this frees both; the printed text is a
    // separate buffer.
    cJSON_Delete(line);
    if (!text) return;
    // Append mode keeps earlier events, and closing the stream on return writes the line out.
    std::ofstream out(eventsLogPath(), std::ios::app);
    if (out) {
        out << text << '\n';
    } else {
        eng::log("desktop host: cannot append to %s", eventsLogPath().c_str());
    }
    cJSON_free(text);
}
