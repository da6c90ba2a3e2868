// Local notifications: the pending list in the data directory, delivery once when due, cancel
// before and after delivery, over a private session bus with a recording server, and the log
// when there is no bus.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/LogCapture.h"
#include "engine/services/LocalNotifications.h"
#include "support/PrivateSessionBus.h"
#include "support/TempDir.h"

namespace {

using Engine::LocalNotification;
using Engine::LocalNotifications;
using namespace std::chrono_literals;

// Checks scheduling, delivery and cancelling of notifications against a fixed instant, Start, so
// that time moves only through the values given to Poll. The bus tests send over a private D-Bus
// daemon to a recording server, and the others use the log instead. A restart is played by opening
// a second LocalNotifications on the same data directory, since the list kept there is what
// carries over. Schedule returns the id that Cancel, Pending and Shown work with.
const Engine::TimePoint Start = Engine::TimePoint{} + std::chrono::hours(24 * 365 * 56);

// Builds a notification with fixed channel and text, so tests can compare the exact body. Passing
// empty icon names is how a test asks for no icons.
LocalNotification Reminder(const std::string& title, Engine::TimePoint at, std::string small = "icon_small", std::string large = "icon_large") {
    LocalNotification n;
    n.channel = "lw_nChannel";
    n.title = title;
    n.text = "Your daily reward is ready! Take it!";
    n.fireTime = at;
    n.smallIcon = std::move(small);
    n.largeIcon = std::move(large);
    return n;
}

// The bus is declared before the server so that it is destroyed after it, and the server never
// outlives the daemon it talks to. Where dbus-daemon cannot run, SetUp skips the test instead of
// failing it.
class BusNotifications : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.Running()) GTEST_SKIP() << "no dbus-daemon (package dbus-daemon)";
        server = std::make_unique<TestSupport::RecordingNotificationServer>(bus.Address());
        ASSERT_TRUE(server->Owned());
    }
    // Each call makes a new connection and a new service over the same data directory, so calling
    // it again acts as a restart. It uses EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    std::unique_ptr<LocalNotifications> Open() {
        auto connection = Engine::DBusNotificationServer::Connect(bus.Address());
        EXPECT_NE(connection, nullptr);
        return std::make_unique<LocalNotifications>(std::move(connection), data.Path());
    }

    TestSupport::PrivateSessionBus bus;
    std::unique_ptr<TestSupport::RecordingNotificationServer> server;
    TestSupport::TempDir data{"notify"};
};

TEST_F(BusNotifications, ADueNotificationArrivesOnceWithItsTitleTextAndIcons) {
    auto notifications = Open();
    EXPECT_TRUE(notifications->PermissionGranted());
    const int id = notifications->Schedule(Reminder("Daily Reward!", Start + 24h));
    // An hour early nothing is sent, and exactly at the fire time it is. The poll at 25 hours must
    // not send it a second time.
    notifications->Poll(Start + 23h);
    EXPECT_TRUE(server->Notified().empty());
    notifications->Poll(Start + 24h);
    notifications->Poll(Start + 25h);
    auto shown = server->Notified();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].summary, "Daily Reward!");
    EXPECT_EQ(shown[0].body, "Your daily reward is ready! Take it!");
    EXPECT_EQ(shown[0].appIcon, "icon_small");
    EXPECT_EQ(shown[0].hints["image-path"], "icon_large");
    ASSERT_EQ(notifications->Shown().size(), 1u);
    EXPECT_EQ(notifications->Shown()[0].id, id);
    EXPECT_TRUE(notifications->Pending().empty());
}

TEST_F(BusNotifications, EmptyIconNamesSendNoIcons) {
    auto notifications = Open();
    notifications->Schedule(Reminder("Plain", Start, "", ""));
    // The fire time equals the poll time, which already counts as due.
    notifications->Poll(Start);
    auto shown = server->Notified();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].appIcon, "");
    EXPECT_EQ(shown[0].hints.count("image-path"), 0u);
}

TEST_F(BusNotifications, OneCancelledBeforeItsTimeNeverArrivesAndOneCancelledAfterIsClosed) {
    auto notifications = Open();
    const int early = notifications->Schedule(Reminder("Early", Start + 1h));
    const int late = notifications->Schedule(Reminder("Late", Start + 2h));
    EXPECT_NE(early, late);
    // Cancelled while still pending, so it is dropped from the list without any close request; the
    // server never knew of it.
    notifications->Cancel(late);
    notifications->Poll(Start + 3h);
    auto shown = server->Notified();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].summary, "Early");
    EXPECT_TRUE(server->Closed().empty());
    notifications->Cancel(early);
    // Once shown, cancelling has to go to the server under the server's own id, which is not the
    // id that Schedule returned.
    EXPECT_EQ(server->Closed(), (std::vector<std::uint32_t>{shown[0].id}));
    notifications->Cancel(early);  // gone: nothing more
    notifications->Cancel(12345);
    EXPECT_EQ(server->Closed().size(), 1u);
}

TEST_F(BusNotifications, OneThatCameDueWhileTheGameWasClosedArrivesOnceAtTheNextStart) {
    int id = 0;
    {
        auto first = Open();
        id = first->Schedule(Reminder("Daily Reward!", Start + 24h));
        // Polls well before the fire time, so the entry is still pending when this service is
        // destroyed.
        first->Poll(Start + 1h);
    }
    {
        auto second = Open();
        ASSERT_EQ(second->Pending().size(), 1u);
        EXPECT_EQ(second->Pending()[0].id, id);
        // Six hours late, the notification is still delivered, but only once: the third start
        // polls again and the server's count stays at one.
        second->Poll(Start + 30h);
        // The counter goes on from the file: a new id, never the old one.
        EXPECT_GT(second->Schedule(Reminder("Next", Start + 60h)), id);
    }
    {
        auto third = Open();
        third->Poll(Start + 31h);
        // Cancelled after the restart, the shown one is still closed on the server.
        third->Cancel(id);
    }
    auto shown = server->Notified();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].summary, "Daily Reward!");
    EXPECT_EQ(server->Closed(), (std::vector<std::uint32_t>{shown[0].id}));
}

// A notification that comes due while permission is denied is removed from the pending list, not
// held back until permission returns.
TEST_F(BusNotifications, AForcedDenialKeepsDueOnesFromShowing) {
    auto notifications = Open();
    notifications->SetForceDenied(true);
    EXPECT_FALSE(notifications->PermissionGranted());
    notifications->Schedule(Reminder("Hidden", Start));
    notifications->Poll(Start);
    EXPECT_TRUE(server->Notified().empty());
    EXPECT_TRUE(notifications->Pending().empty());
}

// With the log as the server, permission is reported as not granted, yet a due notification still
// gives exactly one line even when polled again.
TEST(LocalNotificationsWithoutABus, DueOnesBecomeOneLogLineEachAndNothingFails) {
    TestSupport::TempDir data("notify");
    Engine::LogCapture log;
    // No bus at this address, and an auto-launch address is never tried.
    EXPECT_EQ(Engine::DBusNotificationServer::Connect("unix:path=" + (data.Path() / "nobus").string()), nullptr);
    EXPECT_EQ(Engine::DBusNotificationServer::Connect("autolaunch:"), nullptr);
    LocalNotifications notifications(std::make_unique<Engine::LogNotificationServer>(), data.Path());
    EXPECT_FALSE(notifications.PermissionGranted());
    notifications.Schedule(Reminder("Daily Reward!", Start + 10s));
    notifications.Poll(Start + 5s);
    EXPECT_FALSE(log.Contains("Notification: Daily Reward!"));
    notifications.Poll(Start + 10s);
    notifications.Poll(Start + 11s);
    int lines = 0;
    // The comparison adds 1 for each line with exactly this text, so a repeated delivery would
    // show as 2.
    for (const auto& line : log.Lines()) lines += line.text == "Notification: Daily Reward! - Your daily reward is ready! Take it!";
    EXPECT_EQ(lines, 1);
}

// The bus is reachable but nobody on it shows notifications. OnSessionBus is therefore true while
// permission is false, and the due entry goes to the log, leaves Pending and is not counted as
// shown.
TEST(LocalNotificationsWithoutAServer, ABusWithNoNotificationServerLogsTheLineAndGrantsNothing) {
    TestSupport::PrivateSessionBus bus;
    if (!bus.Running()) GTEST_SKIP() << "no dbus-daemon (package dbus-daemon)";
    TestSupport::TempDir data("notify");
    auto connection = Engine::DBusNotificationServer::Connect(bus.Address());
    ASSERT_NE(connection, nullptr);
    LocalNotifications notifications(std::move(connection), data.Path());
    EXPECT_TRUE(notifications.OnSessionBus());
    EXPECT_FALSE(notifications.PermissionGranted());
    // Capturing starts only after the service is set up, so just the scheduling and polling are
    // recorded.
    Engine::LogCapture log;
    notifications.Schedule(Reminder("Daily Reward!", Start));
    notifications.Poll(Start);
    EXPECT_TRUE(log.Contains("Notification: Daily Reward! - Your daily reward is ready! Take it!"));
    EXPECT_TRUE(notifications.Pending().empty());
    EXPECT_TRUE(notifications.Shown().empty());
}

TEST(LocalNotificationsWithoutABus, ADamagedListIsSetAsideAndTheServiceStartsEmpty) {
    TestSupport::TempDir data("notify");
    {
        std::ofstream out(data.Path() / LocalNotifications::FileName);
        out << "{ not json";
    }
    Engine::LogCapture log;
    LocalNotifications notifications(std::make_unique<Engine::LogNotificationServer>(), data.Path());
    EXPECT_TRUE(notifications.Pending().empty());
    EXPECT_TRUE(log.Contains("notifications"));
    // With the damaged list set aside there is no earlier counter to continue from, so ids start
    // at 1.
    EXPECT_EQ(notifications.Schedule(Reminder("A", Start)), 1);
}

}  // namespace
