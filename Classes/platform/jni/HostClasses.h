#pragma once

// The app's host classes, the one place their names are written down. Each lives in the
// game's own Java package and holds the static methods the bridge calls and the native
// methods the game exports for it (their C names below follow from these names).
namespace HostClasses {
// The activity: the store ("buyProduct", "sendUmengPayInfo") and the game's start.
inline constexpr const char* ACTIVITY = "com/plomptiko/game/AppActivity";
// The ads controller: reward videos and interstitials.
inline constexpr const char* ADS = "com/plomptiko/game/AdsController";
// The cross-promotion controller: the rate page.
inline constexpr const char* PROMOTION = "com/plomptiko/game/PromotionController";
// The analytics class: level events and screen, dialog and button names.
inline constexpr const char* ANALYTICS = "com/plomptiko/game/Analytics";
}  // namespace HostClasses
