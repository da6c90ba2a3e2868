// The web payment overlay: the contact input shows only with an input callback, an invalid
// text shows the message and is never logged, a valid one is handed on once; cancel reaches
// the flow; the loader turns while waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/assets/Assets.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UITestDriver.h"
#include "services/Vostrand/UIPayDeskPaymentRoutine.h"

using Vostrand::UIPayDeskPaymentRoutine;

namespace {

// Loads the overlay template into a new runtime for each test and plays the payment flow behind
// it: cancels counts the cancel callback, and entered keeps each product and contact pair that the
// input callback receives. Both callbacks capture the fixture, so they must not outlive it. The
// overlay pointer is borrowed from the instantiated object and is not deleted here.
class PaymentOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::LogOutput::SetConsole(false);
        previousRoot = Engine::Assets::Root();
        // The environment variable wins over the path compiled into the test, so the same binary
        // can run against another asset folder.
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : ORB_SOURCE_ASSETS);
        Engine::UIScreen::SetSize(glm::vec2(1080, 1920));
        auto* root = runtime.Instantiate(UIPayDeskPaymentRoutine::TemplatePath);
        // A failed assertion here skips the test body, but TearDown still runs. That is why
        // previousRoot is stored before anything can fail.
        ASSERT_NE(root, nullptr);
        overlay = root->GetComponent<UIPayDeskPaymentRoutine>();
        ASSERT_NE(overlay, nullptr);
        overlay->SetCancel([this] { ++cancels; });
        driver.PumpFrames(1);
    }
    void TearDown() override {
        Engine::UIScreen::Reset();
        Engine::Assets::SetRoot(previousRoot);
        Engine::LogOutput::SetConsole(true);
    }
    // A null input callback is how the overlay learns that no contact is needed. One frame is
    // pumped so that the tests look at the overlay after an update.
    void Show(bool asking) {
        overlay->Toggle(true, "tq.hard_pack_rub",
                        asking ? UIPayDeskPaymentRoutine::InputCallback([this](const std::string& sku, const std::string& contact) {
                            entered.emplace_back(sku, contact);
                        })
                               : nullptr);
        driver.PumpFrames(1);
    }

    std::filesystem::path previousRoot;
    Engine::LogCapture log;
    Engine::Runtime runtime;
    Engine::UITestDriver driver{runtime};
    UIPayDeskPaymentRoutine* overlay = nullptr;
    std::vector<std::pair<std::string, std::string>> entered;
    int cancels = 0;
};

constexpr const char* Contact = "PayDeskOverlay/Box/Contact";

TEST_F(PaymentOverlayTest, TheContactInputShowsOnlyWhenAsked) {
    EXPECT_FALSE(overlay->IsShown());
    Show(false);
    EXPECT_TRUE(overlay->IsShown());
    EXPECT_FALSE(driver.Active(Contact));
    EXPECT_FALSE(driver.Active("PayDeskOverlay/Box/Waiting"));
    overlay->WaitingConfirmation();
    EXPECT_TRUE(driver.Active("PayDeskOverlay/Box/Waiting"));
    // Hiding and showing again must also clear the waiting state set above, which the last
    // expectation checks.
    overlay->Toggle(false, "tq.hard_pack_rub", nullptr);
    Show(true);
    EXPECT_TRUE(driver.Active(Contact));
    EXPECT_FALSE(driver.Active("PayDeskOverlay/Box/Waiting"));
}

TEST_F(PaymentOverlayTest, AnInvalidContactShowsTheMessageAndIsNotLogged) {
    Show(true);
    // The brackets and the space make this look like a phone, but it holds only eight digits and
    // has no at sign, so it is neither a phone nor an address.
    driver.Type(std::string(Contact) + "/Input", "12345 (912)", false);
    EXPECT_TRUE(driver.Click(std::string(Contact) + "/Confirm"));
    EXPECT_TRUE(driver.Active(std::string(Contact) + "/Error"));
    EXPECT_TRUE(driver.Active(Contact));
    EXPECT_TRUE(entered.empty());
    EXPECT_TRUE(log.Contains("Phone or email is invalid: "));
    // The log may say that a contact was refused, but must not repeat what was typed.
    EXPECT_FALSE(log.Contains("12345"));
}

TEST_F(PaymentOverlayTest, AValidContactIsHandedOnOnceAsTyped) {
    Show(true);
    driver.Type(std::string(Contact) + "/Input", "8 (912) 345-67-89", false);
    EXPECT_TRUE(driver.Click(std::string(Contact) + "/Confirm"));
    EXPECT_FALSE(driver.Click(std::string(Contact) + "/Confirm"));  // the input group is gone
    overlay->WaitingConfirmation();
    // The pair holds the text exactly as typed, with its spaces and brackets, not the normalised
    // +7 form. A second entry would mean the contact was handed on twice.
    EXPECT_EQ(entered, (std::vector<std::pair<std::string, std::string>>{{"tq.hard_pack_rub", "8 (912) 345-67-89"}}));
    EXPECT_FALSE(driver.Active(Contact));
    EXPECT_FALSE(log.Contains("345-67-89"));
}

TEST_F(PaymentOverlayTest, CancelReachesTheFlowAndTheLoaderTurns) {
    Show(false);
    overlay->WaitingConfirmation();
    auto* loader = runtime.Find("PayDeskOverlay/Box/Waiting/Loader");
    ASSERT_NE(loader, nullptr);
    const float before = loader->GetComponent<Engine::RectTransform>()->RotationZ();
    driver.PumpFrames(30);
    const float after = loader->GetComponent<Engine::RectTransform>()->RotationZ();
    // Angles may wrap, so the shorter way round is taken. From 350 to 35 degrees the difference is
    // 315, and the smaller of 315 and 45 gives 45. The direction of turning does not matter.
    float turned = std::fmod(std::abs(after - before), 360.0f);
    turned = std::min(turned, 360.0f - turned);
    // Thirty frames make half a second, so one frame turns the loader 1.5 degrees and the
    // tolerance covers two frames.
    EXPECT_NEAR(turned, 45.0f, 3.0f);  // half a second at 90 degrees a second
    EXPECT_TRUE(driver.Click("PayDeskOverlay/Box/Cancel"));
    EXPECT_EQ(cancels, 1);
}

}  // namespace
