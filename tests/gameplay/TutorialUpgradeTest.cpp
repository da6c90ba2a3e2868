// The tutorial's upgrade step over the economy panels of the test planet: AA-1 is the
// player's factory capital, AA-2 an economy region.
#include "EconomyFixture.h"
#include "meta/Tutorial/TutorialSteps.h"
#include "meta/Tutorial/TutorialSystem.h"

using namespace GameplayTest;

namespace {

using namespace TQ::Gameplay::Tutorial;

// The test fires this event by hand, so the step starts at a known point.
class Trigger : public Engine::Object, public ITutorialTrigger {
public:
    Engine::Event<>& OnTriggered() override { return event; }
    Engine::Event<> event;
};

// Follows the upgrade step in the sequence. It stores the finish callback and does not call it, so
// the sequence rests here and starts tells whether the upgrade step has ended.
class Waiting : public TutorialStepBase {
public:
    void Initialize(SystemHandler&, std::function<void()> finish) override {
        ++starts;
        _callback = std::move(finish);
    }
    int starts = 0;
};

class TutorialUpgrade : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        BuildEconomy();
        Approve("AA");
    }
    // A balance is a number with a thousands prefix, so 2.5 at prefix index 1 reads as 2500.
    double Soft() {
        const BigNumber& b = TheWallet().Get(ResourceType::Soft).Value();
        return b.Number() * std::pow(1000.0, b.PrefixIndex());
    }
};

TEST_F(TutorialUpgrade, TheStepPaysExactlyTheCheapestRowAndEndsAtTheFirstUpgrade) {
    SetBuildings(*Region("AA-1"), {{"TANK_FACTORY", 3}, {"PLANE_FACTORY", 0}, {"SHIP_YARD", 2}});
    Select("AA-1");
    // Emptied so that the balance after the trigger is exactly what the step paid in.
    TheWallet().Set(ResourceType::Soft, BigNumber(0.0f));
    TQ::Gameplay::Services::IUpgradeItem* item = nullptr;
    // Looks through the open panel, hence the Select first. The prefix is dropped here, so the
    // later match with Soft() holds for prices below 1000.
    const double cheapest = upgrades->GetMinUpgradeItem(item).Number();
    ASSERT_GT(cheapest, 0.0);
    auto* locked = runtime->CreateObject("Locked")->AddComponent<Engine::Button>();
    auto trigger = std::make_shared<Trigger>();
    auto step = std::make_shared<UnitUpgradeTutorial>();
    step->SetLockButtons({locked});
    auto after = std::make_shared<Waiting>();
    auto sequencer = std::make_shared<TutorialSystem>();
    auto* object = runtime->CreateObject("Tutorial");
    auto* tutorial = object->AddComponent<EntitySystem>();
    for (std::shared_ptr<IEntityComponent> c : std::vector<std::shared_ptr<IEntityComponent>>{trigger, step, after, sequencer})
        tutorial->AddEntityComponent(c);
    systems->AddSystem(object);
    tutorial->Initialize(*systems);
    trigger->event.Invoke();
    EXPECT_DOUBLE_EQ(Soft(), cheapest);
    EXPECT_FALSE(locked->Interactable());
    EXPECT_EQ(after->starts, 0);
    factoryPanel->Click(1, false);  // the cheapest row, now affordable
    // The purchase ends the step: row 1 goes from level 0 to 1, the next step starts and the
    // button is released.
    EXPECT_EQ(after->starts, 1);
    EXPECT_TRUE(locked->Interactable());
    EXPECT_EQ(Region("AA-1")->Buildings().at(1)->Level(), 1);
}

}  // namespace
