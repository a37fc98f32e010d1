#pragma once

// The game's way to ask for an interstitial ad.
class AdsControl {
public:
    // Asks the host to show an interstitial ad for `placement` after `delay` seconds.
    static void delayFullAds(float delay, int placement);
};
