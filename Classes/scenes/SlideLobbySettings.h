#pragma once
#include "data/ILocalized.h"
#include "ui/SlideLayer.h"

// The map's settings side panel: it slides in from the left and pushes the map aside; a tap on
// the uncovered strip of the map ("mask") slides it back. Its buttons (music, sound, help,
// back to menu, language) are pictures only. Layout "lobby_settingslide.csb".
class SlideLobbySettings : public SlideLayer, public ILocalized {
public:
    static constexpr const char* LAYOUT = "lobby_settingslide.csb";
    static const char* const LANGUAGE_IMAGES[];

    static SlideLobbySettings* create();
    bool init() override;

    // Texts of the help, back and language buttons and the current language's picture.
    void onLanguageChanged() override;

    eng::Node* getRoot() const { return _root; }
    // The picture of language `index` (0..8), or null outside.
    static const char* getLanguageImage(int index);

protected:
    SlideLobbySettings() = default;

private:
    eng::Node* _root = nullptr;
};
