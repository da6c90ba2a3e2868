// The review request: the in-app dialog when the service can show it, else the store page.
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/services/LocalReview.h"
#include "services/Vostrand/AppReview.h"

// Runs the review request against a scripted service and counts the dialogs launched and the store
// pages opened. RateAndReview asks for a token, which a later Update of the service delivers, and
// the dialog is launched with it. An error at either step ends in the opener callback given to the
// constructor, which here records the address instead of opening it. Nothing moves on without
// Update, so the tests decide when each answer arrives.
TEST(AppReviewTest, EveryServiceErrorOpensTheStorePageOnce) {
    Engine::LogOutput::SetConsole(false);
    struct Case {
        const char* what;
        bool requestFails, launchFails;
        int launches, opened;
        const char* error;
    };
    // A launch that fails still counts as a launch, hence 1 and 1 in the second case; a failed
    // preparation never gets that far, hence 0 launches and 1 page.
    for (const Case& c : {Case{"preparation error", true, false, 0, 1, "RequestReviewFlow Error"},
                          Case{"launch error", false, true, 1, 1, "LaunchReview Error"},
                          Case{"shown", false, false, 1, 0, nullptr}}) {
        // Created anew for each case, so the error count starts from zero.
        Engine::LogCapture log;
        Engine::ReviewScript script;
        script.requestFails = c.requestFails;
        script.launchFails = c.launchFails;
        Engine::LocalReview service(script);
        std::vector<std::string> opened;
        AppReview review(service, "store.example", "org.example.game", [&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        EXPECT_EQ(AppReview::Instance(), &review);
        review.RateAndReview();
        // Two updates are enough for a whole request, as the next test shows; the further ones
        // would expose a page opened twice.
        for (int i = 0; i < 4; ++i) service.Update();
        EXPECT_EQ(service.Launches(), c.launches) << c.what;
        ASSERT_EQ(static_cast<int>(opened.size()), c.opened) << c.what;
        if (c.opened) {
            EXPECT_EQ(opened[0], "https://store.example/store/apps/details?id=org.example.game");
        }
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), c.error ? 1 : 0) << c.what;
        if (c.error) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.error)) << c.what;
        }
        EXPECT_FALSE(review.HasToken()) << c.what;
    }
    Engine::LogOutput::SetConsole(true);
}

TEST(AppReviewTest, EachRequestPreparesANewToken) {
    Engine::ReviewScript script;
    script.requestFails = false;
    Engine::LocalReview service(script);
    AppReview review(service, "store.example", "org.example.game", [](const std::string&) { return true; });
    for (int request = 1; request <= 2; ++request) {
        review.RateAndReview();
        // The first update delivers the token and the second uses it up, so the next request
        // cannot reuse it and has to ask the service again.
        service.Update();
        EXPECT_TRUE(review.HasToken());
        service.Update();
        EXPECT_FALSE(review.HasToken());
        EXPECT_EQ(service.Requests(), request);
        EXPECT_EQ(service.Launches(), request);
    }
}

TEST(AppReviewTest, TheDesktopHasNoReviewFlowSoTheStorePageOpens) {
    Engine::LogOutput::SetConsole(false);
    Engine::LocalReview service;  // the default script: the flow is unavailable
    int opened = 0;
    // The comma expression counts the call and then returns true as the opener's answer.
    AppReview review(service, "store.example", "org.example.game", [&](const std::string&) { return ++opened, true; });
    review.RateAndReview();
    service.Update();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(service.Launches(), 0);
    // A static call that finds the living AppReview by itself and goes through the same opener, so
    // the count rises from 1 to 2 without asking the service.
    AppReview::DirectlyOpenStore();
    EXPECT_EQ(opened, 2);
    Engine::LogOutput::SetConsole(true);
}
