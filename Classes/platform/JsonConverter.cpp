/*
 * Wraps one cJSON object that lives as long as the converter; add() returns the converter itself
 * so calls can be chained.
 */
#include "platform/JsonConverter.h"
#include <cjson/cJSON.h>
#include <cstdlib>

JsonConverter::JsonConverter() : _object(cJSON_CreateObject()) {}

JsonConverter::~JsonConverter() { cJSON_Delete(_object); }

JsonConverter& JsonConverter::add(const char* key, int value) {
    cJSON_AddNumberToObject(_object, key, value);
    return *this;
}

JsonConverter& JsonConverter::add(const char* key, const std::string& value) {
    cJSON_AddStringToObject(_object, key, value.c_str());
    return *this;
}

std::string JsonConverter::toString() const {
    char* printed = cJSON_PrintUnformatted(_object);
    // When printing fails, the result is still a valid, empty JSON object.
    if (!printed) return "{}";
    std::string text(printed);
    cJSON_free(printed);
    return text;
}
