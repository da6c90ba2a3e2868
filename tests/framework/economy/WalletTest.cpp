/*
 * Checks a wallet that keeps one balance per resource type, and the labels that show those
 * balances. Changes go through the wallet, which stores the new balance and then raises
 * OnDataChanged; a display listens to that event and has its entries rewrite their labels. The
 * first fixture uses a bare wallet and counts events, the second puts wallet, display and entries
 * into a running scene, and the last test loads a scene from JSON. Code under test finds the
 * wallet through Wallet::Instance, so creation and destruction order matters in the scene tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "framework/Economy/Currency/Resource.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/Economy/Currency/WalletDisplay.h"
#include "framework/Economy/Currency/WalletDisplayEntry.h"

namespace {

using namespace TQ::Gameplay::Currency;
using TQ::Gameplay::Base::BigNumber;

class WalletTest : public ::testing::Test {
protected:
    // The listener reads the balance back from inside the event, which would show an old value if
    // the wallet raised before storing.
    WalletTest() {
        wallet.OnDataChanged.Add([this](Wallet&) {
            ++events;
            seenAtEvent = wallet.Get(ResourceType::Soft).Value().ToString();
        });
    }
    std::string Soft() const { return wallet.Get(ResourceType::Soft).Value().ToString(); }

    Wallet wallet;
    int events = 0;
    std::string seenAtEvent;
};

// A bare wallet is already the one Instance returns, without a scene. Its first balances carry the
// accurate flag, which decides how fractions are shown.
TEST_F(WalletTest, StartsWithThreeZeroBalances) {
    ASSERT_EQ(wallet.ResourcesCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto& v = wallet.Get(static_cast<ResourceType>(i));
        EXPECT_EQ(v.GetResourceType(), static_cast<ResourceType>(i));
        EXPECT_EQ(v.Value().ToString(), "0");
        EXPECT_TRUE(v.Value().Accurate());
    }
    EXPECT_EQ(Wallet::Instance(), &wallet);
}

// A single amount of zero or less is refused before the event, so listeners are not woken for
// nothing.
TEST_F(WalletTest, NonPositiveAmountsChangeNothingAndRaiseNothing) {
    wallet.Add(ResourceType::Soft, 10.0f);
    events = 0;
    wallet.Add(ResourceType::Soft, 0.0f);
    wallet.Add(ResourceType::Soft, -5.0f);
    wallet.Add(ResourceType::Soft, BigNumber());
    wallet.Add(ResourceValue(ResourceType::Soft, BigNumber(-5.0f)));
    wallet.Subtract(ResourceType::Soft, -5.0f);
    wallet.Subtract(ResourceType::Soft, BigNumber());
    EXPECT_EQ(events, 0);
    EXPECT_EQ(Soft(), "10");
}

// The array forms raise once per call, not per element, and do so even if no balance moved. Hard
// ends at 7 - 9, which is held at zero.
TEST_F(WalletTest, ArraysRaiseOnceEvenWhenNothingChanged) {
    wallet.Add(std::vector<ResourceValue>{ResourceValue(ResourceType::Soft, BigNumber()),
                                          ResourceValue(ResourceType::Hard, BigNumber())});
    EXPECT_EQ(events, 1);
    wallet.Add(std::vector<ResourceValue>{ResourceValue(ResourceType::Soft, BigNumber(5.0f)),
                                          ResourceValue(ResourceType::Hard, BigNumber(7.0f))});
    EXPECT_EQ(events, 2);
    wallet.Subtract(std::vector<ResourceValue>{ResourceValue(ResourceType::Soft, BigNumber(2.0f)),
                                               ResourceValue(ResourceType::Hard, BigNumber(9.0f))});
    EXPECT_EQ(events, 3);
    EXPECT_EQ(Soft(), "3");
    EXPECT_EQ(wallet.Get(ResourceType::Hard).Value().ToString(), "0");
}

TEST_F(WalletTest, ListenersSeeTheStoredBalance) {
    wallet.Add(ResourceType::Soft, BigNumber(1500.0f));
    EXPECT_EQ(events, 1);
    EXPECT_EQ(seenAtEvent, "1.5K");
}

TEST_F(WalletTest, SubtractingMoreThanTheBalanceLeavesZero) {
    struct Case {
        float balance, subtract;
    };
    // 100 - 250 is zeroed at index 0; 2.0K - 2.5K is -500 at index 0, zeroed as well.
    for (Case c : {Case{100, 250}, Case{2000, 2500}, Case{1e6f, 3e9f}}) {
        wallet.Set(ResourceType::Soft, BigNumber(c.balance));
        // BigNumber subtraction can leave a negative at index 0, so the wallet has to clamp the
        // difference before storing it.
        wallet.Subtract(ResourceType::Soft, BigNumber(c.subtract));
        EXPECT_EQ(Soft(), "0") << c.balance;
        EXPECT_FALSE(wallet.Get(ResourceType::Soft).Value() < 0.0f);
    }
    wallet.Set(ResourceType::Soft, BigNumber(100.0f));
    wallet.Subtract(ResourceType::Soft, 250.0f);
    EXPECT_EQ(Soft(), "0");
}

TEST_F(WalletTest, SetZeroesANegativeValue) {
    wallet.Set(ResourceType::Soft, BigNumber(1500.0f) - BigNumber(2000.0f));
    EXPECT_EQ(Soft(), "0");
    EXPECT_EQ(events, 1);
}

// The single form uses the rounding >=, so 9.6 counts as 10, the amount the player sees. The array
// form compares unrounded and refuses the same price. Spending 10 from 9.6 leaves -0.4, which is
// stored as zero. Swapping one form for the other changes what can be bought.
TEST_F(WalletTest, IsEnoughRoundsButTheArrayFormDoesNot) {
    wallet.Set(ResourceType::Soft, BigNumber(9.6f));
    EXPECT_TRUE(wallet.IsEnough(ResourceType::Soft, BigNumber(10.0f)));
    std::vector<ResourceValue> price{ResourceValue(ResourceType::Soft, BigNumber(10.0f))};
    EXPECT_FALSE(wallet.IsEnough(price));
    EXPECT_FALSE(wallet.Spend(price));
    EXPECT_EQ(wallet.Get(ResourceType::Soft).Value().Number(), 9.6f);
    EXPECT_TRUE(wallet.Spend(ResourceType::Soft, BigNumber(10.0f)));
    EXPECT_EQ(Soft(), "0");
}

TEST_F(WalletTest, ZeroPriceIsAlwaysAffordable) {
    EXPECT_TRUE(wallet.IsEnough(ResourceType::Hard, BigNumber()));
    EXPECT_TRUE(wallet.IsEnough(std::vector<ResourceValue>{ResourceValue(ResourceType::Hard, BigNumber())}));
    EXPECT_FALSE(wallet.IsEnough(ResourceType::Hard, BigNumber(1.0f)));
}

// Enough is checked before anything is taken, so a refused Spend raises no event. With an array
// the whole price is checked first: Hard could pay its 30, but Soft is short by 1 and Hard stays
// untouched.
TEST_F(WalletTest, SpendNeverSubtractsWithoutEnough) {
    wallet.Set(ResourceType::Hard, BigNumber(50.0f));
    events = 0;
    EXPECT_FALSE(wallet.Spend(ResourceValue(ResourceType::Hard, BigNumber(60.0f))));
    EXPECT_EQ(events, 0);
    EXPECT_EQ(wallet.Get(ResourceType::Hard).Value().ToString(), "50");
    EXPECT_TRUE(wallet.Spend(ResourceValue(ResourceType::Hard, BigNumber(20.0f))));
    EXPECT_EQ(events, 1);
    EXPECT_EQ(wallet.Get(ResourceType::Hard).Value().ToString(), "30");
    std::vector<ResourceValue> both{ResourceValue(ResourceType::Hard, BigNumber(30.0f)),
                                    ResourceValue(ResourceType::Soft, BigNumber(1.0f))};
    EXPECT_FALSE(wallet.Spend(both));
    EXPECT_EQ(wallet.Get(ResourceType::Hard).Value().ToString(), "30");
}

// The event means that a positive amount was accepted, not that the balance moved: adding 1 to a
// million is dropped by BigNumber.
TEST_F(WalletTest, TinyFloatAmountsRaiseButMayNotChange) {
    wallet.Set(ResourceType::Soft, BigNumber(1e6f));
    events = 0;
    wallet.Add(ResourceType::Soft, 1.0f);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(wallet.Get(ResourceType::Soft).Value().Equals(BigNumber(1e6f)));
}

// The fresh balance passes its accurate flag on to the sum, hence "<1" for 0.4; then 0.4 + 0.7 =
// 1.1 shows "1".
TEST_F(WalletTest, FractionsOfAFreshBalanceShowLessThanOne) {
    wallet.Add(ResourceType::Soft, 0.4f);
    EXPECT_EQ(Soft(), "<1");
    wallet.Add(ResourceType::Soft, 0.7f);
    EXPECT_EQ(Soft(), "1");
}

// Cleared balances are plain zeros without the accurate flag, unlike those of a new wallet.
TEST_F(WalletTest, ClearGivesNewZerosAndRaises) {
    wallet.Add(ResourceType::Soft, 5.0f);
    events = 0;
    wallet.Clear();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(Soft(), "0");
    EXPECT_FALSE(wallet.Get(ResourceType::Soft).Value().Accurate());
}

// Balances are saved by position in ResourceType order, so Hard is element 1. Reordering the enum
// would assign old saves to the wrong currency.
TEST_F(WalletTest, SnapshotHoldsKeySlotAndBalancesInOrder) {
    wallet.Set(ResourceType::Hard, BigNumber(2500.0f));
    Wallet::Record record = wallet.Snapshot();
    EXPECT_EQ(record.key, "Wallet");
    EXPECT_EQ(record.slot, 0);
    ASSERT_EQ(record.data.size(), 3u);
    EXPECT_EQ(record.data[1].ToString(), "2.5K");
    EXPECT_EQ(nlohmann::json(record.data[1]).dump(), R"({"number":2.5,"prefixIndex":1,"textFormat":"2.5K"})");
}

// A shorter array leaves the remaining balances alone, so the third stays 3, and nullopt changes
// nothing. As no event is raised, labels that are already showing do not follow a restore by
// themselves.
TEST_F(WalletTest, RestoreSetsBalancesByPositionWithoutAnEvent) {
    wallet.Set(ResourceType::Advertise_skip, BigNumber(3.0f));
    events = 0;
    // Stored values are normalised on the way in and negatives are zeroed.
    auto data = nlohmann::json::parse(R"([{"number":1500,"prefixIndex":0,"textFormat":"old"},
                                          {"number":-4,"prefixIndex":0,"textFormat":"-4"}])")
                    .get<std::vector<BigNumber>>();
    wallet.Restore(data);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(Soft(), "1.5K");
    EXPECT_EQ(wallet.Get(ResourceType::Hard).Value().ToString(), "0");
    EXPECT_EQ(wallet.Get(ResourceType::Advertise_skip).Value().ToString(), "3");
    EXPECT_FALSE(wallet.Get(ResourceType::Soft).Value().Accurate());
    wallet.Restore(std::nullopt);
    EXPECT_EQ(Soft(), "1.5K");
    // Longer arrays fill what the wallet has.
    wallet.Restore(std::vector<BigNumber>(5, BigNumber(7.0f)));
    EXPECT_EQ(wallet.Get(ResourceType::Advertise_skip).Value().ToString(), "7");
}

TEST(ResourceValue, NegativeValuesAreZeroedAndEqualityRounds) {
    ResourceValue v(ResourceType::Hard, BigNumber(5.0f));
    // The product is formed first: 5 - 9000 is -8995, which SetValue turns into zero.
    v.SetValue(BigNumber(5.0f) - BigNumber(9.0f) * 1000.0f);
    EXPECT_EQ(v.Value().ToString(), "0");
    // Equality uses the rounding ==, where 2.5 rounds to the even 2; the resource types must match
    // as well.
    EXPECT_EQ(ResourceValue(ResourceType::Soft, BigNumber(2.5f)), ResourceValue(ResourceType::Soft, BigNumber(2.0f)));
    EXPECT_NE(ResourceValue(ResourceType::Soft, BigNumber(2.0f)), ResourceValue(ResourceType::Hard, BigNumber(2.0f)));
    auto back = nlohmann::json(ResourceValue(ResourceType::Hard, BigNumber(1500.0f))).get<ResourceValue>();
    EXPECT_EQ(back.GetResourceType(), ResourceType::Hard);
    EXPECT_EQ(back.Value().ToString(), "1.5K");
}

// The icon is a sprite tag built from the glyph index. A type without an asset yields null, so
// callers must check the result.
TEST(Resource, TheThreeCurrenciesHaveAssets) {
    for (int i = 0; i < 3; ++i) {
        auto r = Resource::GetResource(static_cast<ResourceType>(i));
        ASSERT_NE(r, nullptr) << i;
        EXPECT_EQ(r->GetResourceType(), static_cast<ResourceType>(i));
        EXPECT_FALSE(r->DisplayName().empty());
        EXPECT_EQ(r->Icon(), "<sprite=" + std::to_string(r->GlyphIndex()) + ">");
    }
    EXPECT_EQ(Resource::GetResource(ResourceType::Advertise_skip)->GlyphIndex(), 2);
    EXPECT_EQ(Resource::GetResource(static_cast<ResourceType>(9)), nullptr);
}

// Records the last text and counts writes, so a test can tell a rewrite of the same text from no
// write.
class Label : public IWalletLabel {
public:
    void SetText(const std::string& t) override {
        text = t;
        ++writes;
    }
    std::string text;
    int writes = 0;
};

// The additional text sits between amount and icon on either side: "1.5K x<sprite=0>" or
// "<sprite=1> 1.5K". It is dropped together with the icon, whether the icon is switched off or the
// type has no asset.
TEST(WalletDisplayEntry, PlacesTheIconBeforeOrAfterTheAmount) {
    struct Case {
        bool icon;
        IconPlacement placement;
        const char* additional;
        ResourceType type;
        const char* expected;
    };
    const Case cases[] = {
        {true, IconPlacement::Post, "", ResourceType::Advertise_skip, "1.5K<sprite=2>"},
        {true, IconPlacement::Pre, "", ResourceType::Advertise_skip, "<sprite=2>1.5K"},
        {true, IconPlacement::Post, " x", ResourceType::Soft, "1.5K x<sprite=0>"},
        {true, IconPlacement::Pre, " ", ResourceType::Hard, "<sprite=1> 1.5K"},
        {false, IconPlacement::Post, " x", ResourceType::Soft, "1.5K"},
        {true, IconPlacement::Post, "", static_cast<ResourceType>(9), "1.5K"},  // no asset
    };
    for (const auto& c : cases) {
        Label label;
        WalletDisplayEntry entry(c.type, c.icon, c.placement, c.additional);
        entry.SetLabel(&label);
        entry.Set(ResourceValue(c.type, BigNumber(1500.0f)));
        EXPECT_EQ(label.text, c.expected);
    }
    WalletDisplayEntry unlabelled(ResourceType::Soft, true, IconPlacement::Post);
    unlabelled.Set(ResourceValue(ResourceType::Soft, BigNumber(1.0f)));  // nothing to write, no crash
}

// Money labels in a running scene, with the wallet on its own object.
class WalletSceneTest : public ::testing::Test {
protected:
    WalletSceneTest() { wallet = runtime.CreateObject("Wallet")->AddComponent<Wallet>(); }

    // Activating the object last lets the enable step find its label already set. With active
    // false the entry stays asleep, which tests whether a display still reaches it.
    WalletDisplayEntry* AddEntry(Label& label, ResourceType type, bool icon, bool updateOnEnable, bool active = true) {
        // Wired while inactive, as a scene file sets references before anything wakes.
        auto* object = runtime.CreateObject("Label");
        object->SetActive(false);
        auto* entry = object->AddComponent<WalletDisplayEntry>(type, icon, IconPlacement::Pre, "", updateOnEnable);
        entry->SetLabel(&label);
        object->SetActive(active);
        return entry;
    }

    Engine::Runtime runtime;
    // Owned by the runtime; it must not be used once its object has been destroyed.
    Wallet* wallet = nullptr;
};

// An entry does not listen to the wallet itself. With updateOnEnable it reads the balance whenever
// it is enabled; without it, nothing is written here at all.
TEST_F(WalletSceneTest, EntryShowsTheBalanceOnEnableWhenAsked) {
    wallet->Set(ResourceType::Hard, BigNumber(42.0f));
    Label on, off;
    auto* updating = AddEntry(on, ResourceType::Hard, false, true);
    AddEntry(off, ResourceType::Hard, false, false);
    EXPECT_EQ(on.text, "42");
    EXPECT_EQ(off.writes, 0);
    wallet->Set(ResourceType::Hard, BigNumber(50.0f));  // no display: labels wait for their next enable
    EXPECT_EQ(on.text, "42");
    updating->gameObject()->SetActive(false);
    updating->gameObject()->SetActive(true);
    EXPECT_EQ(on.text, "50");
}

TEST_F(WalletSceneTest, DisplayRefreshesEveryEntryOnWakeAndOnChangesWhileEnabled) {
    Label soft, hard;
    AddEntry(soft, ResourceType::Soft, true, false);
    AddEntry(hard, ResourceType::Hard, false, false, /*active=*/false);  // inactive entries count too
    // Created after the entries, because the display gathers and refreshes them as it wakes.
    auto* display = runtime.CreateObject("Display")->AddComponent<WalletDisplay>();
    EXPECT_EQ(display->EntryCount(), 2u);
    EXPECT_EQ(soft.text, "<sprite=0>0");
    EXPECT_EQ(hard.text, "0");
    EXPECT_EQ(soft.writes, 1);
    EXPECT_TRUE(display->Subscribed());

    wallet->Add(ResourceType::Soft, BigNumber(2.5e6f));
    EXPECT_EQ(soft.text, "<sprite=0>2.5M");
    // A change to Soft rewrites the Hard label too: one write at wake and one now.
    EXPECT_EQ(hard.writes, 2);

    // Disabling drops the subscription, so the 5 added next is stored but not shown. After
    // enabling again, the next change shows the full 5 + 1 = 6.
    display->SetEnabled(false);
    wallet->Add(ResourceType::Hard, 5.0f);
    EXPECT_EQ(hard.text, "0");
    EXPECT_FALSE(display->Subscribed());
    EXPECT_EQ(wallet->OnDataChanged.Count(), 0u);

    display->SetEnabled(true);
    wallet->Add(ResourceType::Hard, 1.0f);
    EXPECT_EQ(hard.text, "6");
}

// The display still knows the destroyed entry and must skip it on refresh, so the label keeps the
// "0" written at wake. Destroying the display must unsubscribe it, or the last Add would call into
// a dead object.
TEST_F(WalletSceneTest, DestroyedEntriesAndDisplaysLeaveNothingBehind) {
    Label soft;
    auto* entry = AddEntry(soft, ResourceType::Soft, false, false);
    auto* display = runtime.CreateObject("Display")->AddComponent<WalletDisplay>();
    runtime.DestroyImmediate(entry->gameObject());
    wallet->Add(ResourceType::Soft, 3.0f);  // the gone entry is skipped
    EXPECT_EQ(soft.text, "0");
    runtime.DestroyImmediate(display->gameObject());
    EXPECT_EQ(wallet->OnDataChanged.Count(), 0u);
    wallet->Add(ResourceType::Soft, 1.0f);
}

// The wallet goes first here, so disabling the display must not try to unsubscribe from a
// destroyed wallet.
TEST_F(WalletSceneTest, DisplayOutlivingTheWalletDisablesSafely) {
    auto* display = runtime.CreateObject("Display")->AddComponent<WalletDisplay>();
    wallet->Add(ResourceType::Soft, 5.0f);
    runtime.DestroyImmediate(wallet->gameObject());
    display->SetEnabled(false);
    EXPECT_FALSE(display->Subscribed());
    // The singleton hands out a new, empty wallet, never the destroyed one.
    Wallet* fresh = Wallet::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Get(ResourceType::Soft).Value().ToString(), "0");
}

// Pays into the wallet while the scene wakes, before the wallet's own set-up.
class EarlyPayer : public Engine::Component {
public:
    // The payer is listed first in the scene, so this runs before the wallet's own Awake. Instance
    // must already find that wallet in the scene.
    void Awake() override {
        paid = Wallet::Instance();
        if (paid) paid->Add(ResourceType::Soft, 40.0f);
    }
    Wallet* paid = nullptr;
};

// Two wallets compete for the singleton. The one that was paid early must stay, and its own set-up
// must not reset the 40 it holds; after one step the second is gone.
TEST(WalletSingleton, AWalletPaidBeforeItsSetUpKeepsTheMoneyAndASecondOneGoes) {
    Engine::Runtime runtime;
    ASSERT_TRUE(runtime.LoadSceneNow(Engine::Json::parse(R"({"name": "Scene", "objects": [
        {"name": "Payer", "components": [{"$type": "Tests.EarlyPayer"}]},
        {"name": "Wallet", "components": [{"$type": "TQ.Gameplay.Currency.Wallet"}]},
        {"name": "Second", "components": [{"$type": "TQ.Gameplay.Currency.Wallet"}]}]})"),
                                      "Scene"));
    auto* payer = runtime.Find("Payer")->GetComponent<EarlyPayer>();
    ASSERT_NE(payer->paid, nullptr);
    EXPECT_EQ(payer->paid->gameObject()->Name(), "Wallet");  // the scene's wallet, not a new one
    runtime.Step(0.1);
    EXPECT_EQ(Wallet::Instance(), payer->paid);
    EXPECT_EQ(payer->paid->Get(ResourceType::Soft).Value().ToString(), "40");
    EXPECT_EQ(runtime.FindObjectsOfType<Wallet>(true).size(), 1u);
}

}  // namespace

// Registers the component under the name that "$type" uses in the scene JSON above. The two
// strings must match for the scene to create it.
ENGINE_TYPE(EarlyPayer, "Tests.EarlyPayer");
