#pragma once
#include <string>

struct cJSON;

// Builds the JSON object text an analytics event carries, keys in insertion order:
//   JsonConverter json; json.add("levelId", 3).add("startBooster", "0,1,0,0");
//   std::string text = json.toString();  // {"levelId":3,"startBooster":"0,1,0,0"}
class JsonConverter {
public:
    JsonConverter();
    ~JsonConverter();
    JsonConverter(const JsonConverter&) = delete;
    JsonConverter& operator=(const JsonConverter&) = delete;

    JsonConverter& add(const char* key, int value);
    JsonConverter& add(const char* key, const std::string& value);
    // Compact text of the object built so far.
    std::string toString() const;

private:
    cJSON* _object = nullptr;
};
