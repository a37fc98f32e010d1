#pragma once

// A screen element whose texts follow the language setting. It registers itself with
// Localization when it is created and sets its texts in onLanguageChanged(); destroying it
// unregisters it, so a closed dialog is never called again.
class ILocalized {
public:
    ILocalized() = default;
    // A copy is a new element: it is not registered until it registers itself.
    ILocalized(const ILocalized&) {}
    ILocalized& operator=(const ILocalized&) { return *this; }
    virtual ~ILocalized();

    virtual void onLanguageChanged() = 0;
};
