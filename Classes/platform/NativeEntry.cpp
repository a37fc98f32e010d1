/*
 * Holds the single running AppDelegate and replaces or destroys it on request.
 */
#include "platform/NativeEntry.h"
#include <memory>
#include <utility>
#include "engine/base/Log.h"

namespace {
std::unique_ptr<AppDelegate>& holder() {
    static std::unique_ptr<AppDelegate> delegate;
    return delegate;
}
}  // namespace

AppDelegate& NativeEntry::start(const AppDelegate::Launch& launch) {
    eng::log("NativeEntry: starting the game (level %d%s)", launch.level, launch.repeatable ? ", repeatable" : "");
    auto delegate = std::make_unique<AppDelegate>(launch);
    // The new delegate is already in the holder when the old one is destroyed, so getDelegate()
    // called from the old destructor returns the new one.
    std::unique_ptr<AppDelegate> old = std::exchange(holder(), std::move(delegate));
    old.reset();
    return *holder();
}

AppDelegate* NativeEntry::getDelegate() { return holder().get(); }

void NativeEntry::shutdown() { holder().reset(); }
