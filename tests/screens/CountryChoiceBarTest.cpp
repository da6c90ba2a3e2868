// The plain country-choice bar, built from its template on a headless runtime and driven
// through clicks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITestDriver.h"
#include "screens/CountryChoice/CountryChoiceBar.h"

namespace {

class ChoiceBar : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        Engine::Localization::SetLocale("en");
        runtime = std::make_unique<Engine::Runtime>();
        auto* ui = runtime->CreateObject("UI");
        ui->AddComponent<Engine::RectTransform>();
        ui->AddComponent<Engine::Canvas>();
        root = runtime->Instantiate("UI/Panels/CountryChoice", ui);
        ASSERT_NE(root, nullptr);
        bar = root->GetComponent<TQ::UI::CountryChoiceBar>();
        ASSERT_NE(bar, nullptr);
        driver = std::make_unique<Engine::UITestDriver>(*runtime);
        driver->PumpFrames(1);
        flag = Engine::Sprite::FromTexture("flag", std::make_shared<Engine::SpriteTexture>(1, 1, std::vector<unsigned char>(4, 255)));
        countries = {UICountryData(3, "Alpha", "AA", nullptr), UICountryData(2, "Bravo", "BB", flag)};
        bar->SetApproveCallback([this] {
            approvals.push_back(root->ActiveSelf());
        });
    }
    void TearDown() override {
        driver.reset();
        runtime.reset();
        Engine::Localization::Reset();
        Engine::Assets::SetRoot(previousRoot);
    }

    std::filesystem::path previousRoot;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::UITestDriver> driver;
    Engine::GameObject* root = nullptr;
    TQ::UI::CountryChoiceBar* bar = nullptr;
    std::shared_ptr<Engine::Sprite> flag;
    std::vector<UICountryData> countries;
    // Whether the bar was still shown when each approval ran.
    std::vector<bool> approvals;
};

}  // namespace

TEST_F(ChoiceBar, StaysHiddenUntilTheListComesAndShowsApproveOnlyAfterASelection) {
    EXPECT_FALSE(driver->Active("UI/CountryChoice"));
    bar->GeneratePanels(countries);
    driver->PumpFrames(1);  // texts come from the string tables a frame later
    EXPECT_TRUE(driver->Active("UI/CountryChoice"));
    EXPECT_EQ(driver->Text("UI/CountryChoice/Title"), "Choose your country");
    EXPECT_EQ(driver->Text("UI/CountryChoice/Name"), "Tap a country on the planet");
    EXPECT_FALSE(driver->Active("UI/CountryChoice/Approve"));
    EXPECT_FALSE(driver->Active("UI/CountryChoice/Flag"));
    // A hidden button takes no click.
    EXPECT_FALSE(driver->Click("UI/CountryChoice/Approve"));
    EXPECT_TRUE(approvals.empty());

    bar->SelectElementByKey("BB");
    bar->ActivateButton();
    EXPECT_TRUE(driver->Active("UI/CountryChoice/Approve"));
    EXPECT_TRUE(driver->Click("UI/CountryChoice/Approve"));
    // The bar is gone before the approval runs, so the approval may bring it back.
    EXPECT_EQ(approvals, std::vector<bool>{false});
    EXPECT_FALSE(driver->Active("UI/CountryChoice"));
}

TEST_F(ChoiceBar, TheSelectionShowsNameAndFlagOfTheListedCountry) {
    bar->GeneratePanels(countries);
    struct Case {
        std::string key, name;
        bool flagShown;
    };
    // A country without a flag hides the flag; a key that is not listed shows the key. Names
    // the country table lacks show as they are.
    for (const Case& c : {Case{"BB", "Bravo", true}, Case{"AA", "Alpha", false}, Case{"ZZ", "ZZ", false}}) {
        bar->SelectElementByKey(c.key);
        driver->PumpFrames(1);
        EXPECT_EQ(bar->SelectedKey(), c.key);
        EXPECT_EQ(driver->Text("UI/CountryChoice/Name"), c.name) << c.key;
        EXPECT_EQ(driver->Active("UI/CountryChoice/Flag"), c.flagShown) << c.key;
    }
    bar->SelectElementByKey("BB");
    EXPECT_EQ(runtime->Find("UI/CountryChoice/Flag", true)->GetComponent<Engine::Image>()->GetSprite(), flag);
}

TEST_F(ChoiceBar, ANewListStartsTheChoiceAfresh) {
    bar->GeneratePanels(countries);
    bar->SelectElementByKey("BB");
    bar->ActivateButton();
    driver->Click("UI/CountryChoice/Approve");
    bar->GeneratePanels({countries[0]});
    driver->PumpFrames(1);
    EXPECT_EQ(bar->CountriesCount(), 1u);
    EXPECT_TRUE(bar->SelectedKey().empty());
    EXPECT_TRUE(driver->Active("UI/CountryChoice"));
    EXPECT_FALSE(driver->Active("UI/CountryChoice/Approve"));
    EXPECT_FALSE(driver->Active("UI/CountryChoice/Flag"));
    EXPECT_EQ(driver->Text("UI/CountryChoice/Name"), "Tap a country on the planet");
    // The button keeps one listener however often the bar was shown.
    bar->ActivateButton();
    driver->Click("UI/CountryChoice/Approve");
    EXPECT_EQ(approvals.size(), 2u);
}

// Every text of the bar follows the locale, the country's name from the country table,
// and a change of locale while the bar is shown rewrites them.
TEST_F(ChoiceBar, TextsAndTheCountryNameFollowTheLocale) {
    ASSERT_TRUE(Engine::Localization::SetLocale("de"));
    countries.push_back(UICountryData(9, "Austria", "AT", nullptr));
    bar->GeneratePanels(countries);
    driver->PumpFrames(1);
    EXPECT_EQ(driver->Text("UI/CountryChoice/Title"), "Wähle dein Land");
    EXPECT_EQ(driver->Text("UI/CountryChoice/Name"), "Tippe auf ein Land auf dem Planeten");
    bar->SelectElementByKey("AT");
    bar->ActivateButton();
    driver->PumpFrames(1);
    EXPECT_EQ(driver->Text("UI/CountryChoice/Name"), "Österreich");
    EXPECT_EQ(driver->Text("UI/CountryChoice/Approve/Text"), "Bestätigen");

    ASSERT_TRUE(Engine::Localization::SetLocale("ru"));
    driver->PumpFrames(1);
    EXPECT_EQ(driver->Text("UI/CountryChoice/Title"), "Выберите свою страну");
    EXPECT_EQ(driver->Text("UI/CountryChoice/Name"), "Австрия");
    EXPECT_EQ(driver->Text("UI/CountryChoice/Approve/Text"), "Подтвердить");
}
