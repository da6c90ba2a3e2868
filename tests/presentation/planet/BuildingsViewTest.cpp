// Buildings by zoom band: shown only in the bands the view lists, never at level 0, all hidden
// while the skin shop is open, and a building takes the band current when it is made.
#include <gtest/gtest.h>

#include "../../world/PlanetFixture.h"
#include "gameplay/Services/SkinServices.h"
#include "presentation/Planet/BuildingsView.h"
#include "world/Planet/BuildingsHandler.h"

using namespace WorldTest;
using TQ::Gameplay::Services::SkinType;

namespace {

// Lookups return nothing and unlocking does nothing; the tests need this shop for its events. Both
// events are public members, so a test opens the shop with active.Invoke(true) and closes it with
// false.
class Shop : public Engine::Component, public TQ::Gameplay::Services::ISkinShop {
public:
    void Load() override {}
    void UnlockFullSkinItem(SkinType, const std::string&, bool) override {}
    void UnlockRandomSkins(SkinType, int) override {}
    std::vector<std::string> GetAvailableSkinKeys(SkinType) override { return {}; }
    SelectedEvent& OnFaceSelected() override { return selected; }
    SelectedEvent& OnFlagSelected() override { return selected; }
    SelectedEvent& OnHatSelected() override { return selected; }
    Engine::Event<bool>& OnShopActive() override { return active; }
    std::shared_ptr<Engine::Sprite> GetFace(const std::string&) const override { return nullptr; }
    std::shared_ptr<Engine::Sprite> GetFlag(const std::string&) const override { return nullptr; }
    Engine::TemplateRef GetHat(const std::string&) const override { return {}; }
    SelectedEvent selected;
    Engine::Event<bool> active;
};

// Each test drives the view by naming a band, then reads the result from the objects' own active
// flags. The handler makes the building objects and the view switches them, so both are kept here.
class BuildingsByBand : public PlanetFixture {
protected:
    void SetUp() override {
        PlanetFixture::SetUp();
        // The world tests' planet, seen from this folder.
        Engine::Assets::SetRoot(std::filesystem::path(ORB_TEST_DATA) / "../../world/fixtures");
        // Assets cached under the previous root could otherwise be served in place of the ones in
        // this folder.
        Engine::Assets::ClearCache();
        buildings = std::make_shared<BuildingsHandler>();
        buildings->SetTownHall("TOWN_HALL", 0.25f);
        view = std::make_shared<BuildingsView>();
        // Regions and Close are the two bands that show buildings; other names the tests use, such
        // as Planet or Countries, hide them.
        view->SetViewLodLevels({"Regions", "Close"});
        Build({buildings, view}, false);
        // The shop has to be on the systems object before Initialize runs, so that the view can
        // find it and subscribe while starting.
        shop = systemsObject->AddComponent<Shop>();
        planet->Initialize(*systems);
    }
    // The building objects of a region, shown or not, in the handler's order.
    std::vector<bool> Active(const std::string& region) const {
        std::vector<bool> out;
        // ActiveSelf is the object's own flag, whatever its parents' state. A region with no entry
        // makes at() throw, so ask only for regions that have buildings.
        for (const auto& entry : buildings->Buildings().at(region)) out.push_back(entry.Object->gameObject()->ActiveSelf());
        return out;
    }
    std::shared_ptr<BuildingsHandler> buildings;
    std::shared_ptr<BuildingsView> view;
    Shop* shop = nullptr;
};

}  // namespace

TEST_F(BuildingsByBand, TheFirstBandShowsTheBuildingsAboveLevelZeroAtOnce) {
    ASSERT_EQ(Active("BB-1").size(), 2u);
    EXPECT_EQ(Active("BB-1"), (std::vector<bool>{false, false})) << "no band yet: left as made";
    auto& second = *handler->GetRegionByKey("BB-1")->Buildings()[1];
    // No change event follows this, so the first band has to read the level itself: the first
    // building shows and the second, at level 0, does not.
    second.SilentSetLevel(0);
    view->CameraStateChanged("Regions");
    EXPECT_EQ(Active("BB-1"), (std::vector<bool>{true, false}));
    view->CameraStateChanged("Planet");
    EXPECT_EQ(Active("BB-1"), (std::vector<bool>{false, false}));
    view->CameraStateChanged("Close");
    EXPECT_EQ(Active("BB-1"), (std::vector<bool>{true, false}));
    // An upgrade reaches the view through the region's change.
    second.SilentSetLevel(1);
    handler->GetRegionByKey("BB-1")->TriggerChangeEvent();
    EXPECT_EQ(Active("BB-1"), (std::vector<bool>{true, true}));
}

TEST_F(BuildingsByBand, TheOpenSkinShopHidesEveryBuildingAndTheClosedOneShowsThemByBand) {
    view->CameraStateChanged("Regions");
    ASSERT_EQ(Active("BB-1"), (std::vector<bool>{true, true}));
    shop->active.Invoke(true);
    // Opening the shop disables the view as well as hiding the objects, which is why the band
    // change below brings nothing back.
    EXPECT_FALSE(view->Enabled());
    for (auto* o : buildings->Objects()) EXPECT_FALSE(o->ActiveSelf()) << o->Name();
    // A band change while it is open shows nothing.
    view->CameraStateChanged("Close");
    for (auto* o : buildings->Objects()) EXPECT_FALSE(o->ActiveSelf()) << o->Name();
    shop->active.Invoke(false);
    // Regions and Close both show buildings, so both objects return whichever of the two bands
    // counts as current.
    EXPECT_EQ(Active("BB-1"), (std::vector<bool>{true, true}));
}

TEST_F(BuildingsByBand, ALaterBuildingTakesTheCurrentBand) {
    view->CameraStateChanged("Regions");
    auto region = handler->GetRegionByKey("CC-1");
    region->AddBuildingType("BARRACKS");
    // A building at level 0 is hidden in every band, so the level is raised to let the band alone
    // decide.
    for (auto& b : region->Buildings()) b->SilentSetLevel(1);
    region->TriggerChangeEvent();
    EXPECT_EQ(Active("CC-1"), (std::vector<bool>{true}));
    // Made at a band without buildings: hidden.
    view->CameraStateChanged("Countries");
    auto other = handler->GetRegionByKey("AA-2");
    other->AddBuildingType("BARRACKS");
    for (auto& b : other->Buildings()) b->SilentSetLevel(1);
    other->TriggerChangeEvent();
    // The expected list takes its length from the region, so the check holds however many
    // buildings AA-2 had before the new one.
    EXPECT_EQ(Active("AA-2"), (std::vector<bool>(other->Buildings().size(), false)));
}

TEST_F(BuildingsByBand, TheBattleDisplayStillHidesOneRegionWhateverTheBand) {
    view->CameraStateChanged("Regions");
    view->SetActiveRegionBuidlings("BB-1", false);
    EXPECT_EQ(Active("BB-1"), (std::vector<bool>{false, false}));
    // Lifting the hiding restores both because the current band, Regions, shows buildings and both
    // are above level 0.
    view->SetActiveRegionBuidlings("BB-1", true);
    EXPECT_EQ(Active("BB-1"), (std::vector<bool>{true, true}));
    view->SetActiveRegionBuidlings("NOPE", true);  // no such region: nothing
}
