// The connectivity watch and the game services' start.
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "services/Startup/GamingServices.h"
#include "services/Startup/InternetConnectivityChecker.h"

using TQ::SDK::GamingServices;
using TQ::SDK::InternetConnectivityChecker;
using TQ::SDK::LocalGameServices;

// The watch polls instead of being told, so an outage that begins and ends between two polls goes
// unnoticed, and a long one is reported by the first poll that sees it.
TEST(ConnectivityTest, LossIsReportedOncePerOutageSeenByACheck) {
    bool reachable = true;
    InternetConnectivityChecker watch([&] { return reachable; });
    EXPECT_EQ(InternetConnectivityChecker::Instance(), &watch);
    int lost = 0;
    watch.OnInternetConnectionLost += [&] { ++lost; };
    const double dt = 0.1;
    auto run = [&](double seconds) {
        // Adding 0.5 rounds to the nearest step count: 1.2 / 0.1 comes out just under 12, and a
        // plain cast would run 11 steps.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) watch.Update(dt);
    };
    // A 0.5 s outage between two checks.
    run(1.2);
    reachable = false;
    run(0.5);
    reachable = true;
    run(2.0);
    EXPECT_EQ(lost, 0);
    // Lost, restored, lost.
    reachable = false;
    run(3.0);
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(watch.ConnectionLost());
    reachable = true;
    // A check has to see the connection back before the next loss counts as a new outage.
    run(1.5);
    EXPECT_FALSE(watch.ConnectionLost());
    reachable = false;
    run(1.5);
    EXPECT_EQ(lost, 2);
}

TEST(GamingServicesTest, LoadingEndsWhenTheStartAnswersEvenWithAnError) {
    Engine::LogOutput::SetConsole(false);
    Engine::LogCapture log;
    LocalGameServices platform(1);
    GamingServices services(platform.Starter());
    EXPECT_TRUE(services.IsLoading());
    services.Initialize();
    EXPECT_TRUE(services.IsLoading());
    EXPECT_EQ(platform.LastEnvironment(), "production");
    // The start's answer arrives in this call, not in Initialize, so loading lasts until here and
    // ends although the answer is an error.
    platform.Update();
    EXPECT_FALSE(services.IsLoading());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Game services could not start in production"));
    // The second start must add no second error.
    services.Initialize();
    platform.Update();
    EXPECT_FALSE(services.IsLoading());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    // The console switch is process-wide, so it is turned on again for later tests.
    Engine::LogOutput::SetConsole(true);
}
