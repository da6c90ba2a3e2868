// The skin shop and the player's skin selector: first loads unlock the starting skins, later
// loads keep the saved ones; unlocking, counting, paging and what a press on a tile pays.
#include <gtest/gtest.h>

#include "engine/ui/Label.h"

#include "engine/core/LogCapture.h"
#include "engine/l10n/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Template.h"
#include "engine/scene/Runtime.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Controllers/PlayerSkinSelector.h"
#include "meta/Rewards/SkinItemReward.h"
#include "meta/Skins/SkinShop.h"
#include "screens/Skins/SkinShopPanel.h"
#include "support/TempDir.h"
#include "world/Countries/Country.h"

using TQ::Gameplay::Controllers::PlayerSkinSelector;
using TQ::Gameplay::Services::IOrblingAttributeHandler;
using TQ::Gameplay::Services::SkinType;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::ResourceValue;
using TQ::Gameplay::Currency::Wallet;
using TQ::Gameplay::Skins::SkinCatalog;
using TQ::Gameplay::Skins::SkinFace;
using TQ::Gameplay::Skins::SkinShop;
using TQ::UI::SkinItemData;

namespace {

// Records what the selector puts on the capital orbling.
class Dresser : public Engine::Object, public virtual IEntityComponent, public IOrblingAttributeHandler {
public:
    // One line per call, in order of arrival, so a test can compare the whole sequence at once.
    std::vector<std::string> calls;
    void SetFaceToCapitalBall(const std::shared_ptr<Engine::Sprite>&, const std::string& key) override { calls.push_back("face " + key); }
    // The key handed over is the country's, while the sprite tells which flag was chosen, so the
    // sprite's name is recorded too, or "none" for a null one.
    void SetFlagToCapitalBall(const std::shared_ptr<Engine::Sprite>& flag, const std::string& key) override {
        calls.push_back("flag " + key + (flag ? " " + flag->Name() : " none"));
    }
    void SetHatToCapitalBall(const Engine::TemplateRef&, const std::string& key) override { calls.push_back("hat " + key); }
    ChangedEvent& OnOrblingAttributeChanged() override { return _changed; }

private:
    ChangedEvent _changed;
};

}  // namespace

// A small scene with the shop, the selector and the recording dresser, on a data directory of its
// own. Start may be called again within a test: the directory stays, so the second call acts as a
// later load of the same save.
class Skins : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Prefs::SetDataDirectory(data.Path());
        // The tests compare texts such as "Not enough money", so the language is fixed.
        Engine::Localization::SetLocale("en");
    }
    void TearDown() override {
        runtime.reset();
        Engine::Localization::Reset();
    }

    // `beforeInit` gets the shop after it was added and before the host is initialized.
    // Catalogues, counters, panels and listeners that the first load should already meet have to
    // be set there.
    void Start(bool unlockStart, std::function<void(SkinShop&)> beforeInit = {}) {
        // The old scene goes first; the assignment below would otherwise build the new one while
        // the old still lives.
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>();
        auto* systemsObject = runtime->CreateObject("Systems");
        systems = systemsObject->AddComponent<SystemHandler>();
        auto* hostObject = runtime->CreateObject("Controllers");
        host = hostObject->AddComponent<EntitySystem>();
        shop = host->AddEntityComponent(std::make_shared<SkinShop>());
        // Takes the place of the confirmation window: the question is noted and its callback kept,
        // so a test gives the player's answer by calling answerOf.
        shop->SetConfirm([this](const std::string& message, const std::string& answer, std::function<void(bool)> callback, const auto&) {
            asked.push_back(message + " | " + answer);
            answerOf = std::move(callback);
        });
        if (beforeInit) beforeInit(*shop);
        dresser = host->AddEntityComponent(std::make_shared<Dresser>());
        auto s = std::make_shared<PlayerSkinSelector>();
        s->SetUnlockStartAttributes(unlockStart);
        selector = host->AddEntityComponent(s);
        // Both objects are registered before Initialize, so the components can find each other's
        // systems while they start.
        systems->AddSystem(systemsObject);
        systems->AddSystem(hostObject);
        host->Initialize(*systems);
    }

    // What the disk holds after the next flush.
    bool StoredBool(const std::string& key) {
        Saves().SaveCacheToDisk();
        return Saves().Load<bool>(key, false);
    }
    // Does no flush of its own, unlike StoredBool. A missing key gives an empty string.
    std::string StoredString(const std::string& key) { return Saves().Load<std::string>(key, std::string()); }
    Game::SaveSystem::Core::SaveManager& Saves() { return *TQ::Gameplay::SaveLoad::SaveLoad::Saves(); }
    float Balance(ResourceType type) { return Wallet::Instance()->Get(type).Value().Number(); }

    // A catalogue of `faces` faces F0, F1, ... at 100 soft each; the first `explored` on show.
    static SkinCatalog Faces(int faces, int explored, bool perAdvert = false) {
        SkinCatalog catalog;
        std::vector<std::shared_ptr<SkinFace>> list;
        for (int i = 0; i < faces; ++i)
            list.push_back(SkinFace::Create("Face", "F" + std::to_string(i), i < explored, perAdvert, "",
                                            ResourceValue(ResourceType::Soft, TQ::Gameplay::Base::BigNumber(100.0f)), ""));
        catalog.SetFaces(std::move(list));
        return catalog;
    }
    // Builds a tile by hand, as the screen would pass it to the shop on a press. It isn't marked
    // as opened; a test for an owned skin sets that itself.
    static SkinItemData Tile(const std::string& key, bool explored = true, bool perAdvert = false, float cost = 100) {
        SkinItemData tile;
        tile.Type = SkinType::Face;
        tile.Key = key;
        tile.Explored = explored;
        tile.PerAdvert = perAdvert;
        tile.Cost = cost;
        tile.GlyphIndex = 0;
        return tile;
    }

    // The class needs its leading :: because this method has the same name and hides it.
    std::shared_ptr<ICountry> Country(const std::string& key) { return std::make_shared<::Country>(key + " land", key, nullptr); }

    // Declared before the runtime, so the directory is removed after the scene is gone.
    TestSupport::TempDir data{"skins"};
    std::unique_ptr<Engine::Runtime> runtime;
    SystemHandler* systems = nullptr;
    EntitySystem* host = nullptr;
    SkinShop* shop = nullptr;
    Dresser* dresser = nullptr;
    PlayerSkinSelector* selector = nullptr;
    std::vector<std::string> asked;
    // Empty until a question comes with a callback, and replaced by each new question.
    std::function<void(bool)> answerOf;
};

// The start-unlock setting with the face and hat keys that should be stored as selected once the
// country is FR.
struct StartCase {
    bool unlockStart;
    const char* face;
    const char* hat;
};
// gtest finds this by argument lookup and prints the case by name instead of as raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << (c.unlockStart ? "CountryKey" : "Default"); }
class FirstLoad : public Skins, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FirstLoad, UnlocksAndSelectsTheStartingSkins) {
    Start(GetParam().unlockStart);
    // A key is built from the skin's key and the number of its kind: 0 for faces, 1 for flags, 2
    // for hats.
    EXPECT_TRUE(StoredBool("DEFAULT_0_SKIN"));
    EXPECT_TRUE(StoredBool("DEFAULT_2_SKIN"));
    // The defaults are unlocked uncounted, and then counted with every stored unlock.
    EXPECT_EQ(shop->CounterText(), "2/" + std::to_string(shop->AllSkins()));
    // Choosing the country sets off the rest: it unlocks and selects the flag, selects face and
    // hat by the start setting, and dresses the capital's orbling in that order.
    selector->PlayerCountrySelected(Country("FR"));
    EXPECT_EQ(StoredString("SKIN_0_SELECTED"), GetParam().face);
    EXPECT_EQ(StoredString("SKIN_1_SELECTED"), "FR");  // the own flag either way
    // Without the start unlock the selection stays at DEFAULT; with it the country's key is
    // stored, even though no such hat exists.
    EXPECT_EQ(StoredString("SKIN_2_SELECTED"), GetParam().hat);
    EXPECT_TRUE(StoredBool("FR_1_SKIN"));
    EXPECT_TRUE(StoredBool("FR_1_SKIN_EXPLORED"));
    // The keys read FR in both cases, since they name the country and not the skin that was
    // picked.
    EXPECT_EQ(dresser->calls, (std::vector<std::string>{"face FR", "flag FR Planets/Earth/Flags/FR.png", "hat FR"}));
}
// With the start unlock the country's key is asked for face and hat too; the catalogue has
// none such, so it is kept under its own name and the art falls back to the kind's first.
INSTANTIATE_TEST_SUITE_P(Unlock, FirstLoad, ::testing::Values(StartCase{false, "DEFAULT", "DEFAULT"}, StartCase{true, "FR", "FR"}),
                         [](const auto& info) { return std::string(info.param.unlockStart ? "CountryKey" : "Default"); });

TEST_F(Skins, AFreshSaveReportsNoSelections) {
    std::vector<std::string> seen;
    // The listeners must be there before the host starts, because the missing selections are
    // reported during the start.
    Start(false, [&](SkinShop& s) {
        for (auto* e : {&s.OnFaceSelected(), &s.OnFlagSelected(), &s.OnHatSelected()})
            *e += [&](const std::optional<std::string>& key) { seen.push_back(key.value_or("none")); };
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"none", "none", "none"}));
}

// The first start unlocks the defaults and the test adds three skins; the second start in the same
// directory must find them as they were.
TEST_F(Skins, ALaterLoadKeepsTheSavedSkinsAndUnlocksNothing) {
    Start(false);
    shop->UnlockFullSkinItem(SkinType::Hat, "CROWN", true);
    shop->UnlockFullSkinItem(SkinType::Face, "HAPPY", true);
    shop->UnlockFullSkinItem(SkinType::Flag, "DE", true);
    EXPECT_TRUE(dresser->calls.empty());  // no player country yet: ignored
    const int counted = shop->SkinsPurchased();
    Start(false);
    // Unlocking the defaults again at this start would raise the number, as the shop counts
    // repeated unlocks.
    EXPECT_EQ(shop->SkinsPurchased(), counted);
    selector->PlayerCountrySelected(Country("FR"));
    EXPECT_EQ(shop->Selected(SkinType::Hat), "CROWN");
    EXPECT_EQ(shop->Selected(SkinType::Face), "HAPPY");
    // This is the second start's dresser, so the list begins empty. The saved DE flag wins over
    // the player's own: the key is FR, the picture DE.png.
    EXPECT_EQ(dresser->calls, (std::vector<std::string>{"face FR", "flag FR Planets/Earth/Flags/DE.png", "hat FR"}));
}

TEST_F(Skins, AnUnknownKeyIsUnlockedUnderItsOwnNameWithAWarning) {
    Start(false);
    std::vector<std::string> seen;
    shop->OnHatSelected() += [&](const std::optional<std::string>& key) { seen.push_back(key.value_or("none")); };
    // The capture has to exist before the unlock, or the warning would go by unseen.
    Engine::LogCapture log;
    shop->UnlockFullSkinItem(SkinType::Hat, "SOMBRERO", true);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "SOMBRERO"));
    EXPECT_EQ(seen, (std::vector<std::string>{"SOMBRERO"}));
    EXPECT_TRUE(shop->IsPurchased(SkinType::Hat, "SOMBRERO"));
    // The strange key opens itself and no other hat.
    EXPECT_FALSE(shop->IsPurchased(SkinType::Hat, "CAP"));
    // With no art of its own, the key is shown with the hat of the DEFAULT entry.
    EXPECT_EQ(shop->GetHat("SOMBRERO").path, shop->GetHat("DEFAULT").path);
}

// The shop doesn't check for an earlier unlock: the same face twice gives two events and raises
// the count by 2. A caller that wants neither has to ask IsPurchased first.
TEST_F(Skins, UnlockingAgainCountsAndAnnouncesAgain) {
    Start(false);
    const int before = shop->SkinsPurchased();
    std::vector<std::string> events;
    shop->OnSkinPurchased += [&](const std::string& code, const std::vector<std::string>& args) {
        events.push_back(code + " " + args.at(0) + " " + args.at(1));
    };
    shop->UnlockSkinItem(SkinType::Face, "HAPPY", true);
    shop->UnlockSkinItem(SkinType::Face, "HAPPY", true);
    EXPECT_EQ(events, (std::vector<std::string>{"skin_unlock Face HAPPY", "skin_unlock Face HAPPY"}));
    EXPECT_EQ(shop->SkinsPurchased(), before + 2);
}

// The HUD's and the shop window's counters: unlocked skins of the catalogue over all of them,
// refreshed by every unlock that counts.
TEST_F(Skins, TheCounterLabelsShowUnlockedOverAllAndFollowEachCountedUnlock) {
    // Outside the lambda so that the labels can be read after Start; they belong to the runtime
    // made by it.
    std::vector<Engine::Label*> labels;
    Start(false, [&](SkinShop& s) {
        for (const char* name : {"HudCounter", "WindowCounter"}) {
            auto* label = runtime->CreateObject(name)->AddComponent<Engine::Label>();
            // A text the shop would not write here, so reading "2/" later proves that the start
            // itself filled the label.
            label->SetText("0/0");
            labels.push_back(label);
        }
        s.SetCounterLabels(labels);
    });
    const std::string all = std::to_string(shop->AllSkins());
    // Makes sure there is more to unlock than the two defaults, so the later 3 is a real step.
    ASSERT_GT(shop->AllSkins(), 2);
    for (auto* label : labels) EXPECT_EQ(label->Text(), "2/" + all);
    // The last argument decides whether the unlock counts; with false the labels stay at 2.
    shop->UnlockSkinItem(SkinType::Hat, "DEFAULT", false);
    for (auto* label : labels) EXPECT_EQ(label->Text(), "2/" + all);
    shop->UnlockSkinItem(SkinType::Face, "HAPPY", true);
    for (auto* label : labels) EXPECT_EQ(label->Text(), "3/" + all);
    // A destroyed label is skipped.
    runtime->DestroyImmediate(labels[0]->gameObject());
    // HAPPY is unlocked already, but a counted repeat still adds one: 3 becomes 4. The list still
    // holds the pointer to the destroyed label, which the shop must pass over.
    shop->UnlockSkinItem(SkinType::Face, "HAPPY", true);
    EXPECT_EQ(labels[1]->Text(), "4/" + all);
}

// A number of faces in the catalogue and the pages the shop should report for it.
struct PagesCase {
    int faces;
    int pages;
};
class PageCount : public Skins, public ::testing::WithParamInterface<PagesCase> {};
TEST_P(PageCount, IsTheFacesOverSixRoundedUpAndAtLeastOne) {
    // The catalogue is replaced before the start, with all of its faces on show.
    Start(false, [](SkinShop& s) { s.SetCatalog(Faces(GetParam().faces, GetParam().faces)); });
    EXPECT_EQ(shop->BuildPage(SkinType::Face, 0).pageCount, GetParam().pages);
}
// 12 faces fill two pages exactly, 13 need a third for the last one, and none at all still give
// one empty page. The number goes into the test's name, so it has to differ between cases.
INSTANTIATE_TEST_SUITE_P(Faces, PageCount, ::testing::Values(PagesCase{12, 2}, PagesCase{13, 3}, PagesCase{0, 1}, PagesCase{6, 1}),
                         [](const auto& info) { return "Faces" + std::to_string(info.param.faces); });

TEST_F(Skins, TilesListUnlockedThenExploredThenLocked) {
    Start(false, [](SkinShop& s) { s.SetCatalog(Faces(8, 4)); });
    // F3 is unlocked to show that owned skins move ahead of F0 to F2, which are on show but
    // locked. F4 to F7 are unseen and come last; within a group the catalogue's order stays.
    shop->UnlockSkinItem(SkinType::Face, "F3", true);
    shop->SelectSkinItem(SkinType::Face, "F3");
    std::vector<std::string> order;
    // Both pages are joined into one list. A plus marks an owned tile, a star the selected one and
    // a question mark one not yet seen.
    for (int page : {0, 1})
        for (const auto& tile : shop->BuildPage(SkinType::Face, page).tiles)
            order.push_back(tile.Key + (tile.Opened ? "+" : "") + (tile.Selected ? "*" : "") + (tile.Explored ? "" : "?"));
    EXPECT_EQ(order, (std::vector<std::string>{"F3+*", "F0", "F1", "F2", "F4?", "F5?", "F6?", "F7?"}));
    // The tile's cost is the catalogue price of the skin.
    EXPECT_EQ(shop->BuildPage(SkinType::Face, 0).tiles.front().Cost, 100.0f);
}

TEST_F(Skins, RandomUnlocksTakeOnlyExploredLockedSkins) {
    Start(false, [](SkinShop& s) { s.SetCatalog(Faces(6, 3)); });
    shop->UnlockSkinItem(SkinType::Face, "F0", true);
    // Five are asked for, but just F1 and F2 qualify: F0 is owned and F3 to F5 are unseen. The
    // shop takes these two and stops.
    shop->UnlockRandomSkins(SkinType::Face, 5);
    for (const char* key : {"F0", "F1", "F2"}) EXPECT_TRUE(shop->IsPurchased(SkinType::Face, key)) << key;
    for (const char* key : {"F3", "F4", "F5"}) EXPECT_FALSE(shop->IsPurchased(SkinType::Face, key)) << key;
    EXPECT_TRUE(shop->GetAvailableSkinKeys(SkinType::Face).empty());
}

TEST_F(Skins, ALockedTileDoesNothingAndAnUnlockedOneSelects) {
    Start(false, [](SkinShop& s) { s.SetCatalog(Faces(3, 2)); });
    // A tile that was not seen yet is ignored: no question, no unlock.
    shop->TrySelectElement(Tile("F2", false));
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(shop->IsPurchased(SkinType::Face, "F2"));
    // The shop goes by the tile's own flag here; F1 was not unlocked in this test, and the press
    // still selects it without a question.
    auto owned = Tile("F1");
    owned.Opened = true;
    shop->TrySelectElement(owned);
    EXPECT_EQ(shop->Selected(SkinType::Face), "F1");
    EXPECT_TRUE(asked.empty());
}

TEST_F(Skins, AnAdvertTilePaysWithATicketElseAsksForAnAdvert) {
    Start(false, [](SkinShop& s) { s.SetCatalog(Faces(2, 2, true)); });
    std::vector<LumeGames::LumeAds::AdRequestPtr> requests;
    shop->OnRewardADRequest() += [&](const auto& request) { requests.push_back(request); };
    // One ticket covers one press: F0 is unlocked at once, the balance falls to 0 and no advert is
    // asked for.
    Wallet::Instance()->Set(ResourceType::Advertise_skip, TQ::Gameplay::Base::BigNumber(1.0f));
    shop->TrySelectElement(Tile("F0", true, true));
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(Balance(ResourceType::Advertise_skip), 0.0f);
    EXPECT_EQ(shop->Selected(SkinType::Face), "F0");

    // With the tickets gone the press asks for an advert, and the face stays locked until OnReward
    // comes.
    shop->TrySelectElement(Tile("F1", true, true));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->PlacementName, "skin_advertise_reward");
    EXPECT_FALSE(shop->IsPurchased(SkinType::Face, "F1"));
    requests[0]->OnReward.Invoke();
    EXPECT_TRUE(shop->IsPurchased(SkinType::Face, "F1"));
    EXPECT_EQ(shop->Selected(SkinType::Face), "F1");
    // Advert tiles skip the confirmation on both paths.
    EXPECT_TRUE(asked.empty());
}

TEST_F(Skins, AConfirmedPurchaseUnlocksAndSelectsBeforeItSpends) {
    Start(false, [](SkinShop& s) { s.SetCatalog(Faces(2, 2)); });
    Wallet::Instance()->Set(ResourceType::Soft, TQ::Gameplay::Base::BigNumber(150.0f));
    float balanceAtSelection = -1;
    // Notes the balance at the moment of the selection, which shows the order of the steps: still
    // 150 there, and 50 after the 100 were paid.
    shop->OnFaceSelected() += [&](const std::optional<std::string>&) { balanceAtSelection = Balance(ResourceType::Soft); };
    shop->TrySelectElement(Tile("F0"));
    ASSERT_EQ(asked.size(), 1u);
    // Just the end of the question is compared: the price with its glyph, then the label of the
    // confirming button.
    EXPECT_NE(asked[0].find(" 100<sprite=0> | YES"), std::string::npos) << asked[0];
    answerOf(false);  // cancelled: nothing
    EXPECT_FALSE(shop->IsPurchased(SkinType::Face, "F0"));
    EXPECT_EQ(Balance(ResourceType::Soft), 150.0f);
    // The cancelled question is used up; a second press asks again and puts a new callback in
    // answerOf.
    shop->TrySelectElement(Tile("F0"));
    answerOf(true);
    EXPECT_TRUE(shop->IsPurchased(SkinType::Face, "F0"));
    EXPECT_EQ(shop->Selected(SkinType::Face), "F0");
    EXPECT_EQ(balanceAtSelection, 150.0f);
    EXPECT_EQ(Balance(ResourceType::Soft), 50.0f);
}

TEST_F(Skins, TooLittleMoneyShowsTheLocalizedTextAndChangesNothing) {
    Start(false, [](SkinShop& s) { s.SetCatalog(Faces(2, 2)); });
    // One coin short of the price of 100.
    Wallet::Instance()->Set(ResourceType::Soft, TQ::Gameplay::Base::BigNumber(99.0f));
    shop->TrySelectElement(Tile("F0"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Not enough money | OKEY");
    // The message is a plain notice and comes without a callback, so no answer to it can start a
    // purchase.
    EXPECT_FALSE(answerOf);
    EXPECT_FALSE(shop->IsPurchased(SkinType::Face, "F0"));
    EXPECT_EQ(Balance(ResourceType::Soft), 99.0f);
}

TEST_F(Skins, TheScreenOpensOnTheHatsTab) {
    Start(false);
    std::vector<std::string> seen;
    shop->OnTabUpdated += [&](int tab, const SkinShop::Page& page) { seen.push_back("tab " + std::to_string(tab) + " " + std::to_string(page.tiles.size())); };
    shop->OnShopActive() += [&](bool active) { seen.push_back(active ? "open" : "closed"); };
    // The tab is filled before the window is announced as open, so listeners have their tiles by
    // then. Tab 2 holds the hats, and its first page has six.
    shop->Show();
    shop->Hide();
    EXPECT_EQ(seen, (std::vector<std::string>{"tab 2 6", "open", "closed"}));
}

// Every face of the game's catalogue is a picture and every hat a template that draws one; the
// orbling art's keys come first and point at that art, ours at the shop's own.
TEST_F(Skins, TheCataloguesFacesAndHatsPointAtTheirArt) {
    Start(false);
    const std::vector<std::string> orblingFaces{"DEFAULT", "HAPPY", "ANGRY", "COOL", "SLEEPY"};
    const std::vector<std::string> orblingHats{"DEFAULT", "CROWN", "TOPHAT", "CAP"};
    const auto faces = shop->Keys(SkinType::Face);
    const auto hats = shop->Keys(SkinType::Hat);
    // These checks also protect the ranges below, which read the first five faces and the first
    // four hats.
    ASSERT_GT(faces.size(), orblingFaces.size());
    ASSERT_GT(hats.size(), orblingHats.size());
    EXPECT_EQ(std::vector<std::string>(faces.begin(), faces.begin() + 5), orblingFaces);
    EXPECT_EQ(std::vector<std::string>(hats.begin(), hats.begin() + 4), orblingHats);
    for (size_t i = 0; i < faces.size(); ++i) {
        auto face = shop->GetFace(faces[i]);
        ASSERT_NE(face, nullptr) << faces[i];
        // The position decides the folder: the first five faces lie under Orblings, the later ones
        // under Skins, and the file is named after the key.
        EXPECT_EQ(face->Name(), std::string(i < orblingFaces.size() ? "Orblings" : "Skins") + "/Faces/" + faces[i] + ".png");
    }
    for (size_t i = 0; i < hats.size(); ++i) {
        Engine::TemplateRef hat = shop->GetHat(hats[i]);
        ASSERT_NE(hat.Get(), nullptr) << hats[i];
        // The hat is put into the scene so that its renderer can be found wherever it sits in the
        // template.
        Engine::GameObject* copy = runtime->Instantiate(*hat.Get());
        ASSERT_NE(copy, nullptr) << hats[i];
        auto* sprite = copy->GetComponentInChildren<Engine::SpriteRenderer>(true);
        ASSERT_NE(sprite, nullptr) << hats[i];
        ASSERT_NE(sprite->GetSprite(), nullptr) << hats[i];
        EXPECT_EQ(sprite->GetSprite()->Name(), std::string(i < orblingHats.size() ? "Orblings" : "Skins") + "/Hats/" + hats[i] + ".png");
    }
}

// The keys are progress: they sit in the save store, not in the preferences, so a save reset
// takes them away with the rest.
TEST_F(Skins, TheKeysLiveInTheSaveStoreAndGoWithASaveReset) {
    Start(false);
    shop->UnlockFullSkinItem(SkinType::Hat, "CROWN", true);
    EXPECT_TRUE(StoredBool("CROWN_2_SKIN"));
    EXPECT_EQ(StoredString("SKIN_2_SELECTED"), "CROWN");
    // A hit here would mean the key was written to the preferences, where a save reset would not
    // reach it.
    EXPECT_FALSE(Engine::Prefs::HasKey("CROWN_2_SKIN"));
    EXPECT_FALSE(Engine::Prefs::HasKey("SKIN_2_SELECTED"));
    TQ::Gameplay::SaveLoad::SaveLoad::Instance()->ClearSaves();
    // StoredBool flushes before it reads, so the answer also holds for the cleared save on the
    // disk.
    EXPECT_FALSE(StoredBool("CROWN_2_SKIN"));
    EXPECT_EQ(StoredString("SKIN_2_SELECTED"), "");
}

// The shop drives its screen: opening shows the hats' first page, a page change brings that
// page's skins, and a click on an owned skin's tile selects it.
TEST_F(Skins, TheScreenShowsTheShopsPagesAndItsTilesSelect) {
    // Filled inside the lambda and used after it, so it lives out here.
    TQ::UI::SkinShopPanel* panel = nullptr;
    Start(false, [&](SkinShop& s) {
        s.SetCatalog(Faces(8, 8));
        Engine::GameObject* root = runtime->Instantiate("UI/Panels/SkinShopPanel", nullptr);
        // An ASSERT in a lambda leaves just the lambda, not the test; the panel is therefore
        // checked once more after Start.
        ASSERT_NE(root, nullptr);
        panel = root->GetComponent<TQ::UI::SkinShopPanel>();
        ASSERT_NE(panel, nullptr);
        s.SetPanel(panel);
    });
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(shop->TilesPerPage(), 6);
    shop->Show();
    EXPECT_TRUE(panel->gameObject()->ActiveSelf());
    // The screen opens on the hats although this catalogue has none; the test then changes to tab
    // 0, the faces.
    EXPECT_EQ(panel->Tab(), 2);
    panel->ChangeTab(0);
    // Eight faces at six to a page make two pages.
    EXPECT_EQ(panel->Pages(), 2);
    ASSERT_TRUE(panel->Element(0)->gameObject()->ActiveSelf());
    EXPECT_EQ(panel->Element(0)->Data().Key, "F0");
    // The owned "DEFAULT" has no skin in this catalogue: its slot on the first page stays empty.
    EXPECT_FALSE(panel->Element(5)->gameObject()->ActiveSelf());
    panel->NextPage();
    // DEFAULT takes one of the six slots on the first page, so five faces fit there, F0 to F4, and
    // the second begins with F5. F5 to F7 leave its fourth slot empty.
    EXPECT_EQ(panel->Element(0)->Data().Key, "F5");
    EXPECT_EQ(panel->Element(2)->Data().Key, "F7");
    EXPECT_FALSE(panel->Element(3)->gameObject()->ActiveSelf());
    // An owned skin moves to the front; its tile selects it and shows the choice at once.
    shop->UnlockSkinItem(SkinType::Face, "F7", false);
    // From the last page the next one is the first again. It is rebuilt from the shop, so F7 now
    // stands in front.
    panel->NextPage();
    EXPECT_EQ(panel->Page(), 0);
    ASSERT_EQ(panel->Element(0)->Data().Key, "F7");
    // Unlocking alone doesn't select; the click does that, and the tile has to show it without a
    // page change.
    EXPECT_FALSE(panel->Element(0)->Data().Selected);
    panel->Element(0)->Click();
    EXPECT_EQ(shop->Selected(SkinType::Face), "F7");
    EXPECT_TRUE(panel->Element(0)->Data().Selected);
    shop->Hide();
    EXPECT_FALSE(panel->gameObject()->ActiveSelf());
}

// A skin reward of three listing one key: that key and two random seen hats, none of them worn;
// once every seen hat is owned it can give nothing and says "0".
TEST_F(Skins, ASkinRewardUnlocksItsKeysThenRandomSeenHats) {
    // Five hats, H0 to H3 seen and H4 not. H4 can therefore come from the reward's own list but
    // not from the random draw.
    Start(false, [](SkinShop& s) {
        SkinCatalog catalog;
        std::vector<std::shared_ptr<TQ::Gameplay::Skins::SkinHat>> hats;
        for (int i = 0; i < 5; ++i)
            hats.push_back(TQ::Gameplay::Skins::SkinHat::Create("Hat", "H" + std::to_string(i), i < 4, false, "",
                                                                ResourceValue(ResourceType::Soft, TQ::Gameplay::Base::BigNumber(100.0f)), {}));
        catalog.SetHats(std::move(hats));
        s.SetCatalog(std::move(catalog));
    });
    TQ::Gameplay::Rewards::SkinItemReward reward;
    reward.Set(SkinType::Hat, 3, {"H4"});
    std::string text;
    // Three can be given: H4 from the list and two of the four seen hats. The text is written by
    // this call.
    EXPECT_TRUE(reward.IsPossibleToTake(systems, text));
    EXPECT_EQ(text, "3");
    EXPECT_EQ(reward.RewardText(), "3");
    // Remembered to prove that collecting unlocks the hats without putting one on.
    const auto selected = shop->Selected(SkinType::Hat);
    reward.Collect(systems);
    EXPECT_TRUE(shop->IsPurchased(SkinType::Hat, "H4"));
    // Which two seen hats come is left to chance, so they are counted, not named.
    int seenOwned = 0;
    for (int i = 0; i < 4; ++i) seenOwned += shop->IsPurchased(SkinType::Hat, "H" + std::to_string(i)) ? 1 : 0;
    EXPECT_EQ(seenOwned, 2);
    EXPECT_EQ(shop->Selected(SkinType::Hat), selected);
    EXPECT_TRUE(reward.IsPossibleToTake(systems, text));
    // H4 is owned by now and two seen hats are left, so a reward of three can give just 2.
    EXPECT_EQ(text, "2");
    reward.Collect(systems);
    // The second collection took the last two. The text is written even when the answer is no.
    EXPECT_FALSE(reward.IsPossibleToTake(systems, text));
    EXPECT_EQ(text, "0");
}
