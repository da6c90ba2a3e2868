// The battle read-out over the battle engine of the gameplay tests' planet.
#include "../gameplay/GameplayFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "screens/Battle/BattleIndicator.h"

using namespace GameplayTest;

namespace {

class Indicator : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // The fixture planet lives with the gameplay tests.
        Engine::Assets::SetRoot(std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures");
        Build();
        Approve("BB");
        battles->GameStateChanged("Idle");
        for (const char* key : {"AA-2", "CC-1"}) Region(key)->SetExplored(true);
        Region("AA-2")->AddMetaData(RegionMetaData::Army, Troops({{"ENEMY", 35, 0}}), false);
        Region("CC-1")->AddMetaData(RegionMetaData::Army, Troops({{"ENEMY", 12, 0}, {"ENEMY", 8, 0}}), false);
        Region("BB-1")->AddMetaData(RegionMetaData::Army, Troops({{"inf", 20, 1}}), false);
        Region("BB-2")->AddMetaData(RegionMetaData::Army, Troops({{"inf", 6, 1}, {"inf", 4, 1}}), false);
    }
};

}  // namespace

TEST_F(Indicator, OneLinePerTargetWithAllItsAttackers) {
    EXPECT_EQ(TQ::UI::BattleIndicator::Describe(*battles, *funnels), "");
    funnels->AddFunell(Region("BB-1"), Region("AA-2"));
    funnels->AddFunell(Region("BB-2"), Region("AA-2"));
    funnels->AddFunell(Region("BB-2"), Region("CC-1"));
    // Two routes into AA-2 make one line; units are counted over all entries. The fixture
    // has no string tables: the built-in pattern and the stored names.
    EXPECT_EQ(TQ::UI::BattleIndicator::Describe(*battles, *funnels),
              fmt::format("{}: 30 vs 35 units\n{}: 10 vs 20 units", Region("AA-2")->Name(), Region("CC-1")->Name()));
}

TEST_F(Indicator, TheBoxShowsWhileABattleRunsAndGoesWithIt) {
    auto* object = runtime->CreateObject("BattleIndicator");
    auto* box = runtime->CreateObject("Box", object);
    auto* label = runtime->CreateObject("Text", box)->AddComponent<Engine::Label>();
    box->SetActive(false);
    auto* indicator = object->AddComponent<TQ::UI::BattleIndicator>();
    indicator->SetHandlers(battles, funnels);
    indicator->SetParts(box, label);

    indicator->Refresh();
    EXPECT_FALSE(box->ActiveSelf());
    funnels->AddFunell(Region("BB-1"), Region("CC-1"));
    indicator->Refresh();
    EXPECT_TRUE(box->ActiveSelf());
    EXPECT_EQ(label->Text(), fmt::format("{}: 20 vs 20 units", Region("CC-1")->Name()));
    // The battle runs to the conquest: 20 units against 20.
    for (int i = 0; i < 40 && !funnels->Funnels().empty(); ++i) {
        Frames(1);
        indicator->Refresh();
    }
    ASSERT_TRUE(funnels->Funnels().empty());
    EXPECT_FALSE(box->ActiveSelf());
    EXPECT_EQ(indicator->Text(), "");
}
