/*
 * Each scene, dialog or totals report is turned into one JSON line, and emit() adds it to the text
 * in memory and copies it to the output stream when there is one. Names go through cJSON for
 * escaping; the totals are formatted by hand. summary() only formats and stores nothing.
 */
#include "sim/CampaignTrace.h"
#include <cjson/cJSON.h>
#include <cstdio>

namespace {

// The printed buffer belongs to the caller and is freed once copied. A failed print gives an empty
// string, which emit() drops, so no blank line gets into the trace.
std::string named(const char* event, const std::string& name) {
    cJSON* object = cJSON_CreateObject();
    cJSON_AddStringToObject(object, "event", event);
    cJSON_AddStringToObject(object, "name", name.c_str());
    char* printed = cJSON_PrintUnformatted(object);
    std::string line = printed ? printed : "";
    cJSON_free(printed);
    cJSON_Delete(object);
    return line;
}

}  // namespace

void CampaignTrace::emit(const std::string& line) {
    if (line.empty()) return;
    _text += line;
    _text += '\n';
    if (_out) {
        std::fputs(line.c_str(), _out);
        std::fputc('\n', _out);
    }
}

void CampaignTrace::scene(const std::string& name) { emit(named("scene", name)); }

void CampaignTrace::dialog(const std::string& name) { emit(named("dialog", name)); }

// Seconds are written with a fixed number of decimals: the line is read by people as much as
// by scripts, and a double's seventeen digits help neither.
void CampaignTrace::campaign(const Totals& totals) {
    // The fixed text takes about 110 characters and six ints at most 66, which leaves room for the
    // two times. A new field needs the size checked again: snprintf would cut the line and break
    // its JSON.
    char line[320];
    std::snprintf(line, sizeof(line),
                  "{\"event\":\"campaign\",\"passed\":%d,\"topLevel\":%d,\"attempts\":%d,\"coins\":%d,\"jewels\":%d,"
                  "\"lives\":%d,\"simSeconds\":%.1f,\"wallSeconds\":%.2f}",
                  totals.passed, totals.topLevel, totals.attempts, totals.coins, totals.jewels, totals.lives,
                  totals.simSeconds, totals.wallSeconds);
    emit(line);
}

std::string CampaignTrace::summary(const Totals& totals) {
    char line[256];
    std::snprintf(line, sizeof(line),
                  "campaign passed=%d topLevel=%d attempts=%d coins=%d jewels=%d lives=%d simSeconds=%.1f "
                  "wallSeconds=%.2f",
                  totals.passed, totals.topLevel, totals.attempts, totals.coins, totals.jewels, totals.lives,
                  totals.simSeconds, totals.wallSeconds);
    return line;
}
