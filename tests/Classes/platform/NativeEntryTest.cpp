/*
 * Checks that the native entry point holds one delegate at a time: a new start deletes the old
 * one, and shutdown leaves none.
 */
#include "platform/NativeEntry.h"
#include <gtest/gtest.h>
#include <memory>
#include "platform/VumoBridge.h"
#include "support/LogCapture.h"
#include "support/RecordingHost.h"

namespace {

TEST(NativeEntryTest, EachStartLogsAndReplacesTheHeldDelegate) {
    LogCapture log;
    ASSERT_EQ(NativeEntry::getDelegate(), nullptr);
    // This reference dies with the second start, so it is compared only before that.
    AppDelegate& first = NativeEntry::start(AppDelegate::Launch{3, false, nullptr});
    EXPECT_EQ(NativeEntry::getDelegate(), &first);
    EXPECT_EQ(log.lines().size(), 1u) << "one debug line per start";

    // A delegate uninstalls the host when it is deleted: the host going shows the old one went.
    VumoBridge::setHost(std::make_unique<RecordingHost>());
    AppDelegate::Launch again;
    again.level = 5;
    AppDelegate& second = NativeEntry::start(again);
    EXPECT_EQ(NativeEntry::getDelegate(), &second);
    EXPECT_EQ(VumoBridge::getHost(), nullptr) << "the old delegate was deleted";
    // The capture spans both starts, so the count adds up to two.
    EXPECT_EQ(log.lines().size(), 2u);
    NativeEntry::shutdown();
    EXPECT_EQ(NativeEntry::getDelegate(), nullptr);
}

}  // namespace
