// Smoke over rebelling regions: rebellions bought through the attack panel of CC-1 while the
// player is BB, with the shipped effect.
#include <glm/geometric.hpp>

#include <cstdlib>
#include <fstream>

#include "../../gameplay/ActionsFixture.h"
#include "engine/scene/Transform.h"
#include "presentation/Planet/RebellionVisual.h"

using namespace GameplayTest;
using TQ::Gameplay::Planet::RebellionVisual;

namespace {

// The shipped effect, read from the game's assets (the fixture's asset root is the test planet's).
std::shared_ptr<const Engine::Template> ShippedEffect() {
    const char* root = std::getenv("ORB_ASSETS");
    std::ifstream in(std::filesystem::path(root ? root : "assets") / "Gameplay" / "Effects" / "RebellionSmoke.json");
    return std::make_shared<const Engine::Template>(Engine::Json::parse(in));
}

class RebellionSmoke : public ActionsFixture {
protected:
    void SetUp() override {
        // The gameplay tests' planet and tables, then what the actions fixture sets.
        GameplayFixture::SetUp();
        Engine::Assets::SetRoot(std::filesystem::path(ORB_TEST_DATA) / ".." / ".." / "gameplay" / "fixtures");
        clock = std::make_shared<Engine::ManualClock>(At(10, 0, 0));
        Engine::Clock::Set(clock);
        SetCurves(1.0f, 1.0f);
        Boot();
    }
    void Boot() {
        InstallTables();
        // A planet component: it listens before the rebellions boot.
        extraSetUp = [this] {
            auto added = std::make_shared<RebellionVisual>();
            added->SetRebellionFX(ShippedEffect());
            visual = planet->Add(added);
        };
        BuildActions();
        rebellion->SetCost(ResourceType::Soft, BigNumber(10.0f));
        if (!player->PlayerCountry()) Approve("BB");
        GiveMoney(10000);
        target = Region("CC-1");
        target->SetExplored(true);
        countryHandler->SelectCountryAndRegion("CC", "CC-1");
    }
    void Buy(int times) {
        for (int i = 0; i < times; ++i) attackPanel->rebel.Invoke();
    }

    RebellionVisual* visual = nullptr;
    std::shared_ptr<IRegion> target;
};

TEST_F(RebellionSmoke, TheFirstPurchaseRaisesOneEffectStandingOnTheRegion) {
    EXPECT_EQ(visual->EffectCount(), 0u);
    Buy(1);
    ASSERT_EQ(visual->EffectCount(), 1u);
    Engine::GameObject* effect = visual->Effect("CC-1");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Parent(), planet->gameObject());
    EXPECT_EQ(effect->transform().LocalScale(), glm::vec3(0.2f));
    EXPECT_NEAR(glm::distance(effect->transform().LocalPosition(), target->MiddlePosition()), 0.0f, 1e-5f);
    // Standing like every planet-standing object: its local -Y points away from the centre.
    const glm::vec3 out = glm::normalize(target->MiddlePosition());
    EXPECT_GT(glm::dot(-glm::normalize(effect->transform().Up()), out), 0.999f);

    Buy(2);
    visual->RebellionStarted(countryHandler->GetCountryByRegion(target), target);
    EXPECT_EQ(visual->EffectCount(), 1u);
    EXPECT_EQ(visual->Effect("CC-1"), effect);
}

TEST_F(RebellionSmoke, TheEffectGoesWhenTheRebellionEnds) {
    Buy(1);
    Engine::WeakRef<Engine::GameObject> effect(visual->Effect("CC-1"));
    ASSERT_TRUE(effect);
    for (int i = 0; i < 200 && !rebellion->CurrentRebellions().empty(); ++i) rebellion->Tick();
    ASSERT_TRUE(rebellion->CurrentRebellions().empty());
    EXPECT_EQ(visual->EffectCount(), 0u);
    EXPECT_EQ(visual->Effect("CC-1"), nullptr);
    runtime->Step(0.02);
    EXPECT_FALSE(effect);
}

TEST_F(RebellionSmoke, ARebellionRestoredAfterARestartShowsItsEffect) {
    Buy(3);
    Saves().SaveCacheToDisk();
    Restart();
    Boot();
    ASSERT_EQ(rebellion->CurrentRebellions().size(), 1u);
    EXPECT_EQ(visual->EffectCount(), 1u);
    EXPECT_NE(visual->Effect("CC-1"), nullptr);
}

}  // namespace
