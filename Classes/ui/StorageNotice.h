#pragma once
#include <string>
#include "engine/scene/Layer.h"

// A strip across the top of the screen that tells the player their progress cannot be saved
// this run (the settings file is read-only, locked, on a full disk or from a newer version of
// the game). The first screen that asks after the store stopped saving shows it, once a run;
// it goes by itself after SHOW_SECONDS. It takes no touches: the game plays on beneath it.
class StorageNotice : public eng::LayerColor {
public:
    static constexpr float SHOW_SECONDS = 6.0f;
    static constexpr int Z_ORDER = 10000;
    static constexpr float HEIGHT = 72.0f;
    static constexpr const char* TEXT_KEY = "storage_unsaved";

    // Adds the notice on top of `parent` when the store is not saving and no screen has shown
    // it yet this run; the notice, or null.
    static StorageNotice* showIfNeeded(eng::Node* parent);
    // The notice's text in the current language.
    static std::string text();

private:
    bool initNotice();
};
