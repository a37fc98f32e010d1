/*
 * Passes the interstitial request on to VumoBridge with its arguments unchanged.
 */
#include "platform/AdsControl.h"
#include "platform/VumoBridge.h"

void AdsControl::delayFullAds(float delay, int placement) { VumoBridge::delayShowInterstitialAd(delay, placement); }
