// The upgrade markers over the player's orblings on the unit-test planet: which orblings get
// one, which icon, the slots of lost regions and the game state that shows none.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Template.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/GameStateSystem/GameStateGraph.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "presentation/Planet/OrblingHandler.h"
#include "presentation/Planet/OrblingUpgradeVisual.h"
#include "screens/Widgets/WorldUpgradeIcon.h"
#include "support/TempDir.h"
#include "world/Countries/Country.h"
#include "world/Countries/RegionMetaData.h"
#include "world/Planet/PlanetChunkSystem.h"

#include "BordersFixture.h"

using namespace BordersTest;

namespace {

// The 16 bytes are 2 x 2 pixels at four bytes each. Every call makes a sprite of its own, so two
// icons differ by pointer even though their pixels are the same.
Engine::SpritePtr Icon(const std::string& name) {
    return Engine::Sprite::FromTexture(name, std::make_shared<Engine::SpriteTexture>(2, 2, std::vector<unsigned char>(16, 255)));
}

}  // namespace

// The tests share one sequence: BuildMarkers, Type for the regions that need an icon, Choose, a
// region's change event, then PayIn. The wallet change is what refreshes the markers, so Shown
// read before PayIn still gives the earlier picture.
class UpgradeMarkers : public BordersFixture {
protected:
    void SetUp() override {
        BordersFixture::SetUp();
        // The test planet and the game's own orbling templates live in different folders. Links
        // under one temporary root let both resolve through the single asset root set below.
        std::filesystem::create_directory_symlink(std::filesystem::absolute(FixtureRoot() / "Planets"), root.Path() / "Planets");
        std::filesystem::create_directory_symlink(
            std::filesystem::absolute(std::filesystem::path(ORB_TEST_DATA) / "../../../assets/Orblings"), root.Path() / "Orblings");
        Engine::Assets::SetRoot(root.Path());
        // Both caches outlive a test, so entries loaded under another root must go before anything
        // is built.
        Engine::Assets::ClearCache();
        Engine::Template::ClearCache();
    }

    // The count is the number of markers made, and so the most that can show at once. The default
    // exception state differs from the graph's current "Idle", so markers may show unless a test
    // passes "Idle".
    void BuildMarkers(int count, const std::string& exceptionState = "PlanMode") {
        Build(nullptr, [&] {
            chunks = planet->Add(std::make_shared<PlanetChunkSystem>());
            auto h = std::make_shared<OrblingHandler>();
            h->SetTemplates({"Orblings/CapitalOrbling"}, {"Orblings/SmallOrbling"});
            orblings = planet->Add(h);
            auto v = std::make_shared<OrblingUpgradeVisual>();
            v->SetTemplate({"Orblings/WorldUpgradeIcon"});
            v->SetStatusSprites({economic, factory});
            v->SetMaxCount(count);
            v->SetExceptionGameState(exceptionState);
            visual = planet->Add(v);
            // A controllers host with the game states, found by the visual at its start.
            auto* host = runtime.CreateObject("Controllers")->AddComponent<EntitySystem>();
            states = host->AddEntityComponent(std::make_shared<TQ::GameStates::GameStateHandler>());
            auto graph = std::make_shared<TQ::GameStates::GameStateGraph>();
            graph->SetCurrent(&graph->AddNode("Idle"));
            states->SetStateGraph(graph);
            states->Initialize(*host);
            systems->AddSystem(host->gameObject());
        });
        wallet = TQ::Gameplay::Currency::Wallet::Instance();
        ASSERT_NE(wallet, nullptr);
        // Markers skip regions whose border is hidden, so each test starts with all of them
        // visible.
        for (auto* b : planet->CountryBorders) Border(b->Key())->SetActive(true);
    }

    void Type(const std::string& region, MetaDataValue type) {
        handler->GetRegionByKey(region)->AddMetaData(RegionMetaData::Type, std::move(type), true);
    }
    // As the player's country set-up does: the country re-raises its regions' changes.
    void Choose(const std::string& country) {
        // SubscribeToRegions is called on the concrete Country, hence the cast. Its result is used
        // unchecked, so the key must name an existing country of that type.
        auto c = handler->GetCountry(country);
        std::dynamic_pointer_cast<Country>(c)->SubscribeToRegions();
        visual->PlayerCountrySelected(c);
    }
    // The amount does not matter to these tests; the wallet's change is the trigger.
    void PayIn() { wallet->Add(TQ::Gameplay::Currency::ResourceType::Soft, 1.0f); }

    // The orbling each shown marker stands on, by the orbling's name, with the icon it shows.
    std::map<std::string, std::string> Shown() const {
        // Keyed by orbling name, so two markers on one orbling would appear as a single entry.
        std::map<std::string, std::string> out;
        for (const auto& m : visual->Markers()) {
            if (!m.object.Get()->ActiveSelf()) continue;
            auto* icon = m.object.Get()->GetComponent<Engine::SpriteRenderer>();
            // A shown marker must hang below a SphereObject, whose object gives the name. Icons
            // are told apart by sprite pointer, and "?" makes any other sprite fail the
            // comparison.
            out[m.object.Get()->GetComponentInParent<SphereObject>()->gameObject()->Name()] = icon->GetSprite() == economic ? "economic" : icon->GetSprite() == factory ? "factory" : "?";
        }
        return out;
    }

    TestSupport::TempDir root{"markers"};
    Engine::SpritePtr economic = Icon("economic"), factory = Icon("factory");
    // These pointers do not own what they point to, and they stay null until BuildMarkers has run.
    PlanetChunkSystem* chunks = nullptr;
    OrblingHandler* orblings = nullptr;
    OrblingUpgradeVisual* visual = nullptr;
    TQ::GameStates::GameStateHandler* states = nullptr;
    TQ::Gameplay::Currency::Wallet* wallet = nullptr;
};

TEST_F(UpgradeMarkers, MarkersAreMadeHiddenAndNamedWithoutAParent) {
    BuildMarkers(3);
    ASSERT_EQ(visual->Markers().size(), 3u);
    for (const auto& m : visual->Markers()) {
        EXPECT_EQ(m.object.Get()->Name(), "UpgradeIndicator");
        EXPECT_EQ(m.object.Get()->Parent(), nullptr);
        EXPECT_FALSE(m.object.Get()->ActiveSelf());
        EXPECT_NE(m.icon, nullptr);
    }
    PayIn();  // no player country yet
    EXPECT_TRUE(Shown().empty());
}

TEST_F(UpgradeMarkers, TheCapitalGetsTheFactoryIconAndEachTypedRegionItsOwn) {
    // Five slots leave room for the capital and the three regions named here, so no marker is
    // missing for lack of a slot.
    BuildMarkers(5);
    Type("BB-1", std::make_shared<EconomicRegionType>());
    Type("BB-2", std::make_shared<FactoryRegionType>());
    // BB-3 (the capital region) has no type: its small orbling gets a slot but shows nothing.
    Choose("BB");
    // One region's event is enough: BB-2 is expected to show as well, though its own event is
    // never raised.
    handler->GetRegionByKey("BB-1")->TriggerChangeEvent();
    PayIn();
    EXPECT_EQ(Shown(), (std::map<std::string, std::string>{{"BB_CAPITAL", "factory"}, {"BB-1", "economic"}, {"BB-2", "factory"}}));
    // The first slot is the capital's. Zero offset and unit scale mean the marker sits exactly on
    // its orbling once parented to it.
    const auto& capitalMarker = visual->Markers()[0].object->transform();
    EXPECT_EQ(capitalMarker.LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(capitalMarker.LocalScale(), glm::vec3(1.0f));
    // A hidden region is skipped until the next wallet change.
    Border("BB-1")->SetActive(false);
    // Shown reads the marker's own active flag, which hiding the border leaves as it was.
    EXPECT_EQ(Shown().count("BB-1"), 1u);
    PayIn();
    EXPECT_EQ(Shown().count("BB-1"), 0u);
}

TEST_F(UpgradeMarkers, ALostRegionLeavesTheListAndFreesItsSlot) {
    // The capital's marker and one region slot.
    BuildMarkers(2);
    for (const char* key : {"BB-1", "BB-2"}) Type(key, std::make_shared<FactoryRegionType>());
    Choose("BB");
    handler->GetRegionByKey("BB-1")->TriggerChangeEvent();
    PayIn();
    EXPECT_EQ(Shown().count("BB-1"), 1u);
    // The capital takes one of the two slots and BB-1 the other, so BB-2 goes without although it
    // has a type.
    EXPECT_EQ(Shown().count("BB-2"), 0u);
    handler->SwitchRegion(handler->GetCountry("BB"), handler->GetRegionByKey("BB-1"), handler->GetCountry("AA"), true);
    // The region list changes with the switch itself, before any wallet change; the freed slot
    // passes to BB-2 only at the next PayIn.
    EXPECT_EQ(visual->PlayerRegions().count("BB-1"), 0u);
    EXPECT_EQ(visual->PlayerRegions().count("BB-2"), 1u);
    PayIn();
    EXPECT_EQ(Shown(), (std::map<std::string, std::string>{{"BB_CAPITAL", "factory"}, {"BB-2", "factory"}}));
    // Won back: it is the player's again.
    handler->SwitchRegion(handler->GetCountry("AA"), handler->GetRegionByKey("BB-1"), handler->GetCountry("BB"), true);
    handler->GetRegionByKey("BB-1")->TriggerChangeEvent();
    EXPECT_EQ(visual->PlayerRegions().count("BB-1"), 1u);
}

TEST_F(UpgradeMarkers, TheExceptionStateShowsNoMarkerAfterAWalletChange) {
    // "Idle" is the graph's current state, so here the exception applies. The region is typed and
    // chosen as usual, which leaves the state as the reason for the empty result.
    BuildMarkers(4, "Idle");
    Type("BB-2", std::make_shared<FactoryRegionType>());
    Choose("BB");
    handler->GetRegionByKey("BB-2")->TriggerChangeEvent();
    PayIn();
    EXPECT_TRUE(Shown().empty());
}

TEST_F(UpgradeMarkers, TheUpgradeSignStaysOffWithoutAnAffordableUpgrade) {
    BuildMarkers(3);
    Type("BB-2", std::make_shared<FactoryRegionType>());
    Choose("BB");
    handler->GetRegionByKey("BB-2")->TriggerChangeEvent();
    // Turned on by hand, as a stale marker from an earlier wallet change would be.
    for (const auto& m : visual->Markers()) m.icon->SetActiveUpgrade(true);
    PayIn();
    int shown = 0;
    for (const auto& m : visual->Markers())
        if (m.object.Get()->ActiveSelf()) {
            ++shown;
            EXPECT_FALSE(m.object.Get()->FindChild("Upgrade")->ActiveSelf());
        }
    // The count keeps the loop from passing with nothing shown.
    EXPECT_EQ(shown, 2);  // the capital's and BB-2's
}

TEST_F(UpgradeMarkers, AfterDisableTheWalletMovesNoMarker) {
    BuildMarkers(3);
    Type("BB-2", std::make_shared<FactoryRegionType>());
    Choose("BB");
    handler->GetRegionByKey("BB-2")->TriggerChangeEvent();
    // Disabled before the first PayIn. The same set-up shows two markers in the test above, so an
    // empty result means the visual no longer reacts to the wallet.
    visual->Disable(*planet);
    PayIn();
    EXPECT_TRUE(Shown().empty());
}
