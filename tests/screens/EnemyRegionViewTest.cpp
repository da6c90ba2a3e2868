// The enemy region view on the gameplay tests' planet, with the shipped attack panel in the
// UI container: what selection opens, what the panel shows, and the record an inspection leaves.
#include "../gameplay/GameplayFixture.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "screens/Attack/AttackPanel.h"
#include "screens/Attack/EnemyRegionView.h"

using namespace GameplayTest;

namespace {

// Stands in for the inspection system: raises its event when told.
class FakeInspection : public Engine::Object, public IEntityComponent, public IRegionInspection {
public:
    Engine::Event<std::shared_ptr<ICountry>, std::shared_ptr<IRegion>>& OnRegionInspected() override { return inspected; }
    Engine::Event<std::shared_ptr<ICountry>, std::shared_ptr<IRegion>> inspected;
};

template <class T>
std::shared_ptr<T> Make(const char* type, const Engine::Json& fields) {
    return std::shared_ptr<T>(Engine::TypeRegistry::Instance().CreateAs<T>(type, fields));
}

class EnemyRegion : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // The fixture planet lives with the gameplay tests.
        const auto planetRoot = std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures";
        Engine::Assets::SetRoot(planetRoot);
        withScreen = true;
        beforeInit = [this, planetRoot] {
            // The panel's template is shipped data; the planet is the fixture's.
            Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
            auto* ui = runtime->Find("UI", true);
            auto* object = runtime->Instantiate("UI/Panels/AttackPanel", ui);
            Engine::Assets::SetRoot(planetRoot);
            ASSERT_NE(object, nullptr);
            panel = object->GetComponent<TQ::UI::AttackPanel>();
            auto component = std::make_shared<TQ::UI::EnemyRegionView>();
            view = component.get();
            host->AddEntityComponent(component);
            auto fake = std::make_shared<FakeInspection>();
            inspection = fake.get();
            host->AddEntityComponent(fake);
        };
        Build();
        ASSERT_NE(panel, nullptr);
        // Building types with glyphs, the fixture's armies.
        auto power = [](float start, float step) {
            return Engine::Json{{"type", 1}, {"startValue", start}, {"denominator", step}, {"multiplier", 1}};
        };
        planet->Units() = UnitLoader({Make<GenerationArmyData>("GenerationArmyData", {{"_key", "inf"}, {"_power", power(0, 3)}}),
                             Make<GenerationArmyData>("GenerationArmyData",
                                                      {{"_key", "ENEMY"}, {"_power", {{"type", 0}, {"startValue", 1}, {"denominator", 1}, {"multiplier", 1}}}})},
                            {Make<GenerationBuildingData>("GenerationBuildingData", {{"_key", "TOWN_HALL"}, {"_Glyphindex", "35"}}),
                             Make<GenerationBuildingData>("GenerationFactoryData", {{"_key", "BARRACKS"}, {"_Glyphindex", "39"}, {"_armyKey", "inf"}})});
    }
    void Select(const std::string& region) {
        countryHandler->OnRegionSelected(countryHandler->GetCountryByRegion(Region(region)), Region(region), 0.0f);
    }
    std::string PowerText() const { return runtime->Find("UI/AttackPanel/Power", true)->GetComponent<Engine::Label>()->Text(); }
    float PowerFill() const { return runtime->Find("UI/AttackPanel/PowerBar/Fill", true)->GetComponent<Engine::Image>()->FillAmount(); }
    std::string Resources() const { return runtime->Find("UI/AttackPanel/Resources", true)->GetComponent<Engine::Label>()->Text(); }

    TQ::UI::AttackPanel* panel = nullptr;
    TQ::UI::EnemyRegionView* view = nullptr;
    FakeInspection* inspection = nullptr;
};

}  // namespace

TEST_F(EnemyRegion, OwnUnexploredAndPreCountrySelectionsLeaveThePanelAsItWas) {
    Region("AA-1")->SetExplored(true);
    Select("AA-1");  // no player country yet
    EXPECT_FALSE(panel->IsShown());
    Approve("BB");
    Select("BB-1");
    EXPECT_FALSE(panel->IsShown());
    Select("AA-2");  // unexplored
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(view->SelectedRegion(), nullptr);

    Select("AA-1");
    ASSERT_TRUE(panel->IsShown());
    const std::string shown = Resources();
    // Neither an own nor an unexplored region closes or changes it without a deselection.
    Select("BB-2");
    Select("AA-2");
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(view->SelectedRegion(), Region("AA-1"));
    EXPECT_EQ(Resources(), shown);
    countryHandler->OnRegionDeselected(Country("AA"), Region("CC-1"));  // any deselection closes it
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(view->SelectedRegion(), nullptr);
}

TEST_F(EnemyRegion, AnExploredEnemyRegionShowsItsBuildingsFlagAndPowerAgainstItsStartStrength) {
    Approve("BB");
    auto flag = Engine::Sprite::Find("UI/SpriteAtlas:flag");
    Country("AA")->SetFlag(flag);
    // An unknown building adds nothing.
    Region("AA-1")->AddBuildingType("NOPE");
    Region("AA-1")->SetExplored(true);
    Select("AA-1");
    ASSERT_TRUE(panel->IsShown());
    EXPECT_EQ(Resources(), "<sprite=35><sprite=39>");
    EXPECT_EQ(runtime->Find("UI/AttackPanel/Flag", true)->GetComponent<Engine::Image>()->GetSprite(), flag);

    // The power follows a frame later, against the pristine base power of 10.
    Region("AA-1")->AddMetaData(RegionMetaData::Army, Troops({{"inf", 2, 1}}), false);
    Frames(1);
    EXPECT_EQ(PowerText(), "6<sprite=30>");
    EXPECT_FLOAT_EQ(PowerFill(), 0.6f);
    Region("AA-1")->AddMetaData(RegionMetaData::Army, Troops({{"ENEMY", 25, 0}}), false);
    Frames(1);
    EXPECT_EQ(PowerText(), "25<sprite=30>");
    EXPECT_FLOAT_EQ(PowerFill(), 1.0f);
    // The reference is the start copy's, not the live region's.
    Region("AA-1")->SetArmyPower(1000);
    Frames(1);
    EXPECT_FLOAT_EQ(PowerFill(), 1.0f);
    // No buildings, no icons.
    countryHandler->OnRegionDeselected(Country("AA"), Region("AA-1"));
    Region("CC-1")->SetExplored(true);
    Select("CC-1");
    EXPECT_EQ(Resources(), "");
}

TEST_F(EnemyRegion, AnInspectedRegionHoldsExactlyOneSavedPlainStrengthOfItsBasePower) {
    Approve("BB");
    auto region = Region("CC-1");
    region->AddMetaData(RegionMetaData::Army, Troops({{"inf", 5, 1}, {"ENEMY", 3, 0}}), false);
    inspection->inspected(Country("CC"), region);

    ASSERT_TRUE(region->MetaData());
    auto saved = region->MetaData()->find(RegionMetaData::Army);
    ASSERT_NE(saved, region->MetaData()->end());
    auto army = RegionTroops::Of(saved->second);
    ASSERT_TRUE(army);
    ASSERT_EQ(army->Data.size(), 1u);
    EXPECT_EQ(army->Data[0].ArmyKey, "ENEMY");
    EXPECT_EQ(army->Data[0].Amount, 60.0f);
    EXPECT_EQ(army->Data[0].Level, 0);
    EXPECT_EQ(countryHandler->Units().GetArmyPower(*region), 60.0f);
}
