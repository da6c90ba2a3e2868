// The game's notifiers over the local notifications: the device notifier's channel, its one
// permission request per installation and its five-second push; the logging notifier's ids;
// the settings panel's permission button, one request at a time.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/services/LocalNotifications.h"
#include "engine/ui/Button.h"
#include "services/Notifications/MobileNotificationsManager.h"
#include "services/Notifications/RequestPlayerForNotificationsToShow.h"
#include "support/PrivateSessionBus.h"
#include "support/TempDir.h"

namespace {

using Engine::LocalNotifications;
using namespace std::chrono_literals;

// Runs the notifiers against a LocalNotifications instance whose files lie in a temporary folder,
// and reads the results back from that instance and from the log. Use installs the instance over a
// chosen server, and a queued push is delivered when a test calls Poll with a late enough time.
// The last two tests put the settings panel into a Runtime and press its button. Prefs, the clock
// and the instance are global, so SetUp has to install them before a notifier is built. Expected
// times are offsets from this fixed instant.
const Engine::TimePoint Start = Engine::TimePoint{} + std::chrono::hours(24 * 365 * 56);

class Notifiers : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::LogOutput::SetConsole(false);
        Engine::Prefs::SetDataDirectory(data.Path());
        Engine::Clock::Set(clock);
        Use(std::make_unique<Engine::LogNotificationServer>());
    }
    // Undoes the global state while the fixture's clock and folder still exist, so that the next
    // test does not inherit it.
    void TearDown() override {
        LocalNotifications::SetInstance(nullptr);
        Engine::Clock::Set(nullptr);
        Engine::LogOutput::SetConsole(true);
    }
    // Replaces the whole service, not just its server, but keeps the data folder. Call Service()
    // again afterwards instead of keeping an earlier reference.
    void Use(std::unique_ptr<Engine::INotificationServer> server) {
        LocalNotifications::SetInstance(std::make_unique<LocalNotifications>(std::move(server), data.Path()));
    }
    LocalNotifications& Service() { return LocalNotifications::Instance(); }

    TestSupport::TempDir data{"notifiers"};
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>(Start);
};

TEST_F(Notifiers, TheFirstDeviceNotifierWithoutThePermissionAsksOnceAndTheNextDoesNot) {
    EXPECT_EQ(Engine::Prefs::GetInt(DeviceNotifier::PermissionAskedKey, 0), 0);
    {
        DeviceNotifier first;
        EXPECT_FALSE(first.NotificationsEnabled());
        EXPECT_EQ(Service().PermissionRequests(), 1);
        EXPECT_EQ(Engine::Prefs::GetInt(DeviceNotifier::PermissionAskedKey, 0), 1);
        ASSERT_NE(Service().Channel("lw_nChannel"), nullptr);
        EXPECT_EQ(Service().Channel("lw_nChannel")->name, "Lume games notifications channel");
        EXPECT_EQ(Service().Channel("lw_nChannel")->importance, 3);
    }
    // The reload stands in for a restart: the second notifier stays silent only if the asked flag
    // survives it.
    Engine::Prefs::Reload();
    DeviceNotifier second;
    EXPECT_EQ(Service().PermissionRequests(), 1);
}

TEST_F(Notifiers, APushArrivesFiveSecondsLaterAndASchedulesIdCancelsIt) {
    DeviceNotifier notifier;
    Engine::LogCapture log;
    notifier.PushNotificationNow("Tester", "Hello world!");
    auto pending = Service().Pending();
    ASSERT_EQ(pending.size(), 1u);
    // An exact comparison works because the manual clock stands still at Start.
    EXPECT_EQ(pending[0].notification.fireTime, Start + 5s);
    EXPECT_EQ(pending[0].notification.channel, "lw_nChannel");
    EXPECT_TRUE(pending[0].notification.smallIcon.empty());
    EXPECT_TRUE(pending[0].notification.autoCancel);
    // Poll is given the time as an argument, so the clock need not move. Four seconds leave the
    // push waiting and exactly five deliver it, so the due time itself counts as due.
    Service().Poll(Start + 4s);
    EXPECT_EQ(Service().Pending().size(), 1u);
    Service().Poll(Start + 5s);
    EXPECT_TRUE(Service().Pending().empty());
    EXPECT_TRUE(log.Contains("Notification created: Tester - Hello world! - "));

    const int id = notifier.ScheduleNotification("Daily Reward!", "Your daily reward is ready! Take it!", Start + 24h, "icon_small", "icon_large");
    pending = Service().Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, id);
    EXPECT_EQ(pending[0].notification.largeIcon, "icon_large");
    // The id returned by the schedule call is all that a cancel needs.
    notifier.CancelNotification(id);
    EXPECT_TRUE(Service().Pending().empty());
}

TEST_F(Notifiers, TheLoggingNotifiersIdsAreAFixedHashOfTheirText) {
    EditorNotifier notifier;
    Engine::LogCapture log;
    const int a = notifier.ScheduleNotification("Daily Reward!", "Take it!", Start);
    const int b = notifier.ScheduleNotification("Daily Reward!", "Take it!", Start);
    // The time is part of the hash, so one second more gives another id, while repeating the same
    // text and time gives the same id again.
    const int c = notifier.ScheduleNotification("Daily Reward!", "Take it!", Start + 1s);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Title, text and time text are joined without a separator before hashing.
    EXPECT_EQ(a, EditorNotifier::TextHash("Daily Reward!Take it!" + MobileNotificationsManager::TimeText(Start)));
    // FNV-1a of "a".
    EXPECT_EQ(EditorNotifier::TextHash("a"), static_cast<int>(0xE40C292Cu));
    EXPECT_TRUE(log.Contains("Editor notifier got a notification: Daily Reward! - Take it!, that should be shown at: "));
    notifier.CancelNotification(a);
    EXPECT_TRUE(log.Contains("Editor notifier got a command to cancel notification with ID: " + std::to_string(a)));
    // The logging notifier only writes lines; nothing it schedules reaches the service.
    EXPECT_TRUE(Service().Pending().empty());
}

TEST_F(Notifiers, TheHandlerGivesTheDeviceNotifierOnlyWhenTheSessionBusAnswers) {
    // SetUp's logging server is still installed here, so the handler falls back to the logging
    // notifier. The choice is made when Handler is called, which is why the later call can give
    // the other kind.
    EXPECT_NE(dynamic_cast<EditorNotifier*>(MobileNotificationsManager::Handler().get()), nullptr);
    TestSupport::PrivateSessionBus bus;
    // Without a daemon the rest is skipped, not failed; the fallback check above has already run.
    if (!bus.Running()) GTEST_SKIP() << "no dbus-daemon (package dbus-daemon)";
    TestSupport::RecordingNotificationServer server(bus.Address());
    // The recorder must own its bus name before Connect looks for a server.
    ASSERT_TRUE(server.Owned());
    Use(Engine::DBusNotificationServer::Connect(bus.Address()));
    auto handler = MobileNotificationsManager::Handler();
    ASSERT_NE(dynamic_cast<DeviceNotifier*>(handler.get()), nullptr);
    // A server answers: the permission holds, and nothing is asked.
    EXPECT_TRUE(handler->NotificationsEnabled());
    EXPECT_EQ(Service().PermissionRequests(), 0);
    handler->PushNotificationNow("Tester", "Hello world!");
    Service().Poll(Start + 5s);
    ASSERT_EQ(server.Notified().size(), 1u);
    EXPECT_EQ(server.Notified()[0].summary, "Tester");
}

// A notifier whose permission request takes two frames and never grants.
class SlowAsker : public EditorNotifier {
public:
    bool NotificationsEnabled() override { return false; }
    Engine::Sequence RequestNotifiactionsPermission() override {
        // Counted ahead of the wait, so a request shows up as soon as its sequence runs and not
        // only when it ends.
        ++asked;
        co_await Engine::WaitFrames(2);
    }
    int asked = 0;
};

TEST_F(Notifiers, ASecondPressDuringARequestOnlyWarns) {
    Engine::Runtime runtime;
    auto* panel = runtime.CreateObject("Panel");
    auto* buttonObject = runtime.CreateObject("Notifications", panel);
    auto* button = buttonObject->AddComponent<Engine::Button>();
    // The raw pointer is kept just to read the count. SetManager takes over ownership below, so
    // asker is valid only as long as the control keeps this manager.
    auto* asker = std::make_unique<SlowAsker>().release();
    auto* control = panel->AddComponent<RequestPlayerForNotificationsToShow>();
    control->SetButton(button);
    control->SetManager(std::unique_ptr<MobileNotificationsManager>(asker));
    runtime.Step(0.02);
    Engine::LogCapture log;
    button->onClick.Invoke();
    EXPECT_TRUE(control->Requesting());
    EXPECT_FALSE(button->Interactable());
    // Invoke raises the event directly, even though the button is not interactable, so it is the
    // control's own check that has to refuse the second request.
    button->onClick.Invoke();
    EXPECT_EQ(asker->asked, 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Request for notifications is already in progress"));
    EXPECT_EQ(log.IndexOf("Requesting player for notifications to show"), 0);
    // Four frames cover the two-frame wait with some to spare.
    for (int i = 0; i < 4; ++i) runtime.Step(0.02);
    EXPECT_FALSE(control->Requesting());
    EXPECT_TRUE(button->Interactable());
    EXPECT_TRUE(buttonObject->ActiveSelf());  // still not allowed: the button stays
    // A new press is accepted once the first request has ended.
    button->onClick.Invoke();
    EXPECT_EQ(asker->asked, 2);
}

TEST_F(Notifiers, ThePermissionButtonHidesWhileNotificationsAreAllowed) {
    Engine::Runtime runtime;
    auto* panel = runtime.CreateObject("Panel");
    // The panel stays inactive while it is wired up, so the control already has its button and
    // manager when SetActive(true) brings it to life. No frame is stepped, so the hiding must
    // happen during that activation.
    panel->SetActive(false);
    auto* buttonObject = runtime.CreateObject("Notifications", panel);
    auto* button = buttonObject->AddComponent<Engine::Button>();
    auto* control = panel->AddComponent<RequestPlayerForNotificationsToShow>();
    control->SetButton(button);
    control->SetManager(std::make_unique<EditorNotifier>());  // always allowed
    panel->SetActive(true);
    EXPECT_FALSE(buttonObject->ActiveSelf());
}

}  // namespace
