// The big-spend soft-currency offer and the save-reset offer on the economy fixture.
#include "gameplay/EconomyFixture.h"

#include "engine/prefs/Prefs.h"
#include "engine/scene/Template.h"
#include "engine/ui/Label.h"
#include "gameplay/SaveClearer.h"
#include "meta/Offers/OfferSystem.h"
#include "meta/Offers/SaveResetOffer.h"
#include "meta/Offers/SoftByADOffer.h"
#include "screens/Offers/OfferPopUp.h"
#include "OfferParts.h"

namespace GameplayTest {
namespace {

using TQ::Offers::OfferSystem;

// Builds a pop-up with two buttons and a label, wired by $ref paths that start at the root's name
// "P". The component type is put in place of the word TYPE; the search is case-sensitive, so the
// "$type" keys before it are not hit.
std::shared_ptr<const Engine::Template> PopUp(const char* type) {
    auto text = std::string(R"({"name": "P", "components": [
        {"$type": "Engine.RectTransform"},
        {"$type": "TYPE", "approveButton": {"$ref": "P/Approve"}, "rejectButton": {"$ref": "P/Close"}, "_incomeText": {"$ref": "P/Income"}}],
      "children": [
        {"name": "Approve", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Button"}]},
        {"name": "Close", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Button"}]},
        {"name": "Income", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Label"}]}]})");
    text.replace(text.find("TYPE"), 4, type);
    return std::make_shared<Engine::Template>(Engine::Json::parse(text));
}

// Launch creates both offers with their pop-ups anew and refills the pointers below, so these are
// valid from one start to the next restart.
class SimpleOffers : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        Engine::Assets::SetRoot(std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures");
    }
    // One start of the scene; the queue is white-listed for Idle, the only state.
    void Launch() {
        afterEconomy = [this] {
            OfferTest::AddIdleStates(*host);
            clearer = host->AddEntityComponent(std::make_shared<TQ::Gameplay::SaveClearer>());
            queue = OfferTest::AddQueue(*host, *runtime, runtime->Find("UI"));
            soft = host->AddEntityComponent(std::make_shared<SoftByADOffer>());
            soft->SetPopUpTemplate(PopUp("TQ.UI.SoftByADOfferPopUp"));
            reset = host->AddEntityComponent(std::make_shared<SaveResetOffer>());
            reset->SetPopUpTemplate(PopUp("TQ.UI.SaveResetOfferPopUp"));
        };
        BuildEconomy();
    }
    // The flush comes first because the new scene reads its state from the disk.
    void Relaunch() {
        Saves().SaveCacheToDisk();
        Restart();
        Launch();
    }
    // stof stops at the first character that isn't part of a number, so this fits balances printed
    // without a thousands letter; the tests stay at 120 and below.
    float Soft() { return std::stof(TheWallet().Get(ResourceType::Soft).Value().ToString()); }
    // Brings the balance to `amount` by gains, or by small spends (a third of the balance at most).
    void SetSoft(float amount) {
        while (Soft() > amount) Spend(std::min(Soft() - amount, Soft() / 3));
        // A gain is no spend, so filling up leaves the offer's count alone.
        if (Soft() < amount) TheWallet().Add(ResourceType::Soft, amount - Soft());
    }
    void Spend(float amount) { TheWallet().Spend(ResourceType::Soft, BigNumber(amount)); }
    std::string Income() const { return soft->PopUp()->gameObject()->FindChild("Income")->GetComponent<Engine::Label>()->Text(); }
    // The player holds BB (three regions) and takes CC-1; only `typed` of the four keep a region type.
    void FourRegions(int typed) {
        Approve("BB");
        countryHandler->SwitchRegion(Country("CC"), Region("CC-1"), Country("BB"), true);
        const char* keys[] = {"BB-1", "BB-2", "BB-3", "CC-1"};
        // The type is taken from all four regions first and then given back to the first `typed`
        // of them, so the number is exact whatever types they had before.
        for (const char* key : keys) Region(key)->RemoveMetaData(RegionMetaData::Type);
        for (int i = 0; i < typed; ++i) Region(keys[i])->AddMetaData(RegionMetaData::Type, std::make_shared<EconomicRegionType>(), false);
    }

    OfferSystem* queue = nullptr;
    SoftByADOffer* soft = nullptr;
    SaveResetOffer* reset = nullptr;
    TQ::Gameplay::SaveClearer* clearer = nullptr;
};

// A spend is big when it takes at least half of the balance; the third one resets the count and
// queues the offer.
TEST_F(SimpleOffers, TheThirdBigSpendOffersOneAndAHalfOfTheBalanceBeforeIt) {
    Launch();
    Approve("AA");
    SetSoft(100);
    Spend(40);  // 60 of 100 left: no big spend
    EXPECT_EQ(soft->CurrentSpents(), 0);
    SetSoft(100);
    // 50 of 100 is exactly half and already counts, as does 60 of 120 below.
    Spend(50);
    EXPECT_EQ(soft->CurrentSpents(), 1);
    SetSoft(120);
    Spend(60);
    EXPECT_EQ(soft->CurrentSpents(), 2);
    EXPECT_EQ(queue->QueueLength(), 0);
    // The balance comes down from 60 by thirds, to 40, about 26.7, 17.8 and 11.9, and then to 10.
    // Each step leaves at least two thirds, so the count stays at 2.
    SetSoft(10);
    Spend(10);
    EXPECT_EQ(soft->CurrentSpents(), 0);
    EXPECT_EQ(queue->QueueLength(), 1);
    // The third big spend took all of 10, and one and a half times that balance is 15.
    EXPECT_EQ(soft->CurrencyToAdd().ToString(), "15");
    // rfind with position 0 matches at the start alone, so the label may carry more text after the
    // 15.
    EXPECT_EQ(Income().rfind("15", 0), 0u) << Income();

    Step(5);
    ASSERT_EQ(queue->CurrentOffer(), soft);
    // The approval just asks for the advert. The 15 arrive with OnReward, on a balance that was
    // spent down to 0.
    soft->PopUp()->ForceApprove();
    ASSERT_EQ(broker->requests.size(), 1u);
    EXPECT_EQ(broker->requests.back()->PlacementName, "soft_by_ad_offer");
    broker->requests.back()->OnReward.Invoke();
    EXPECT_EQ(TheWallet().Get(ResourceType::Soft).Value().ToString(), "15");
}

TEST_F(SimpleOffers, TheSaveResetOfferComesAtStartWithFewTypedRegions) {
    struct Case {
        int typed;
        bool requested;
    };
    for (Case c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.typed);
        Launch();
        // The offer looks at the regions when the scene starts, so the changed types have an
        // effect after the relaunch: one typed region brings the offer, two do not.
        FourRegions(c.typed);
        Relaunch();
        EXPECT_EQ(queue->QueueLength(), c.requested ? 1 : 0);
        // The wipe is flushed before the restart; otherwise the second case would begin with the
        // regions of the first.
        Saves().DeleteAll(nullptr);
        Saves().SaveCacheToDisk();
        Restart();
    }
}

TEST_F(SimpleOffers, OnlyAPressOfApproveWipesAndThePlatformRecordsStay) {
    Launch();
    FourRegions(0);
    Relaunch();
    // This record is kept in the platform store, outside the save that the offer wipes, and has to
    // be there after the reset.
    Engine::PlatformStore::SetInt("KeptRecord", 7);
    Step(5);
    ASSERT_EQ(queue->CurrentOffer(), reset);
    std::vector<std::string> raised;
    clearer->OnEvent() += [&](const std::string& code, const TQ::Gameplay::Base::EventArgs&) { raised.push_back(code); };
    // A forced approval must neither wipe the save nor close the offer; just a click on the button
    // itself may do so.
    reset->PopUp()->ForceApprove();
    EXPECT_TRUE(raised.empty()) << "a forced approve wiped the save";
    EXPECT_EQ(queue->CurrentOffer(), reset);
    reset->PopUp()->ApproveButton()->onClick.Invoke();  // the player's press
    EXPECT_EQ(raised, std::vector<std::string>{"reset_save_from_offer"});
    // The wiped state goes to the disk before the new start, which then has to come up without a
    // player country.
    Saves().SaveCacheToDisk();
    Restart();
    Launch();
    EXPECT_EQ(player->PlayerCountry(), nullptr) << "the save was not wiped";
    EXPECT_EQ(Engine::PlatformStore::GetInt("KeptRecord"), 7);
}

}  // namespace
}  // namespace GameplayTest
