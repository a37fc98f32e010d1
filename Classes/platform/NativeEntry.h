#pragma once
#include "scenes/AppDelegate.h"

// Where the host starts the native game, once the library is loaded: the application
// delegate is created here and kept for the life of the process. A second start (the host
// recreating its activity) replaces the delegate and deletes the old one.
class NativeEntry {
public:
    // Logs one line, creates the delegate into the holder and returns it.
    static AppDelegate& start(const AppDelegate::Launch& launch = AppDelegate::Launch());
    // The delegate in the holder, or null before the first start.
    static AppDelegate* getDelegate();
    // Deletes the held delegate (the process is ending; the Director must still live).
    static void shutdown();
};
