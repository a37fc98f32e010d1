#pragma once
#include <memory>
#include <string>
#include "core/List.h"

class ILocalized;

// The text table of the chosen language and the screen elements that follow it. The choice is
// stored as "cur_lang_index" (0..8, English by default). Game thread only.
class Localization {
public:
    static constexpr int LANGUAGE_COUNT = 9;

    // Created on first use: reads "cur_lang_index" (a value outside 0..8 means English) and
    // loads that table.
    static Localization* getInstance();
    static void destroyInstance();
    static bool hasInstance() { return _instance != nullptr; }
    // "new/texts/Localization_EN.json" and so on; null outside 0..8.
    static const char* getTableFile(int index);
    // Reads a table's text the way loadData does (the same log lines, `file` naming it) and
    // says whether it would be loaded; nothing is kept.
    static bool checkTableText(const char* file, const std::string& text);

    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;
    ~Localization();

    // Replaces the table with the one of `index`. False (one log line, an empty table left)
    // when the index is outside 0..8 or its file is missing or not a JSON object.
    bool loadData(int index);

    // The "value" text of `key`; *scale (when given) receives its "scale", 0 when absent.
    // A key the table lacks gives "" and scale 0: callers build their texts straight from the
    // result, so it is never null. Valid until the next loadData or changeLanguage.
    const char* getString(const char* key, int* scale = nullptr) const;
    // True when the table holds a text for `key`.
    bool hasString(const char* key) const;

    // False for an index outside 0..8, the current index, or a table that cannot be loaded
    // (the current one is kept). Otherwise switches, stores and flushes "cur_lang_index",
    // tells every registered element in registration order and returns true.
    bool changeLanguage(int index);
    int getCurrentLanguage() const { return _current; }

    // Appends unless null or already registered. Unregister removes the first occurrence.
    void registerLocalized(ILocalized* listener);
    void unregisterLocalized(ILocalized* listener);
    bool isRegistered(ILocalized* listener) const;
    int getRegisteredCount() const;
    // Tells every registered element, in registration order. An element unregistered (or
    // destroyed) by an earlier one during the round is skipped; one registered during it
    // waits for the next round.
    void onLanguageChanged();

private:
    struct Table;

    Localization();
    static std::shared_ptr<const Table> readTable(int index);
    static std::unique_ptr<Table> parseTable(const char* file, const std::string& text);
    void dropEmptySlots();

    static Localization* _instance;

    int _current = 0;
    std::shared_ptr<const Table> _table;
    List<ILocalized*> _listeners;  // null slots only while a round runs
    int _notifyDepth = 0;          // rounds running (an element may change the language again)
};
