// The capital buttons' flight to the player's capital and the proximity checks around a
// region on the unit-test planet.
#include <glm/geometric.hpp>

#include "BordersFixture.h"
#include "engine/ui/Button.h"
#include "presentation/Planet/CapitalDisplayer.h"
#include "presentation/Planet/PlayerCloseRegionChecker.h"
#include "world/Countries/RegionMetaData.h"

using namespace BordersTest;

namespace {

struct Flight {
    glm::vec3 point;
    float zoom;
};
struct Flights : public TQ::Gameplay::Services::ICameraAnimationComponent {
    std::vector<Flight> flights;
    void ShowPoint(const glm::vec3& point, float zoom, std::function<void()>) override { flights.push_back({point, zoom}); }
    void ShowPointWithOffset(const glm::vec3&, float, const glm::vec2&) override {}
    void Zoom(float, std::function<void()>, float) override {}
    void Zoomed() override {}
    void ResetOffset() override {}
    void SetAngleOffset(const glm::vec2&) override {}
};

}  // namespace

class Capital : public BordersFixture {
protected:
    void BuildDisplayer() {
        Build(nullptr, [&] {
            auto d = std::make_shared<CapitalDisplayer>();
            button = runtime.CreateObject("Home")->AddComponent<Engine::Button>();
            d->SetCapitalButtons({Engine::Ref<Engine::Button>(button)});
            d->SetCameraAnimation(&flights);
            displayer = planet->Add(d);
            checker = planet->Add(std::make_shared<PlayerCloseRegionChecker>());
        });
        handler->OnRegionSelected += [&](const auto&, const auto& r, float) { selected.push_back(r->Key()); };
    }

    Flights flights;
    Engine::Button* button = nullptr;
    CapitalDisplayer* displayer = nullptr;
    PlayerCloseRegionChecker* checker = nullptr;
    std::vector<std::string> selected;
};

TEST_F(Capital, AButtonSelectsThePlayersCapitalAndFliesThereWithZoomZero) {
    BuildDisplayer();
    button->onClick.Invoke();  // no player country yet
    EXPECT_TRUE(flights.flights.empty());
    EXPECT_TRUE(selected.empty());
    displayer->SetPlayerCountry(handler->GetCountry("BB"));
    button->onClick.Invoke();
    ASSERT_EQ(flights.flights.size(), 1u);
    EXPECT_EQ(flights.flights[0].point, handler->GetRegionByKey("BB-3")->MiddlePosition());
    EXPECT_EQ(flights.flights[0].zoom, 0.0f);
    EXPECT_EQ(selected, (std::vector<std::string>{"BB-3"}));
}

TEST_F(Capital, ACountryWithoutRegionsHasNoCapitalToShow) {
    BuildDisplayer();
    displayer->SetPlayerCountry(handler->GetCountry("UNDEFINED"));
    displayer->ShowCapital();
    EXPECT_TRUE(flights.flights.empty());
}

// Regions in a row along the equator: AA-1, AA-2, BB-1, BB-2, BB-3, CC-1. The radius reaches
// the neighbours on either side of a region, not the ones after.
struct CloseCase {
    const char* around;
    const char* factory;  // a player (AA) region given the factory type, or ""
    const char* explored; // an enemy region explored, or ""
    bool playerClose, enemyClose;
};
class CloseRegions : public Capital, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseRegions, SeeOnlyTheNeighboursThatCount) {
    BuildDisplayer();
    handler->SetPlayerCountry(handler->GetCountry("AA"));
    const auto& c = GetParam();
    if (*c.factory) handler->GetRegionByKey(c.factory)->AddMetaData(RegionMetaData::Type, std::make_shared<FactoryRegionType>(), true);
    if (*c.explored) handler->GetRegionByKey(c.explored)->SetExplored(true);
    float step = glm::distance(handler->GetRegionByKey("AA-1")->MiddlePosition(), handler->GetRegionByKey("AA-2")->MiddlePosition());
    checker->SetRange(0.7f * step);
    auto around = handler->GetRegionByKey(c.around);
    EXPECT_EQ(checker->IsPlayerRegionClose(*around), c.playerClose);
    EXPECT_EQ(checker->IsEnemyRegionClose(*around), c.enemyClose);
}
INSTANTIATE_TEST_SUITE_P(Table, CloseRegions,
                         ::testing::Values(CloseCase{"BB-1", "AA-2", "", true, false},   // a factory next door
                                           CloseCase{"BB-1", "", "", false, false},      // untyped player regions only
                                           CloseCase{"BB-2", "AA-2", "", false, false},  // the factory is two regions away
                                           CloseCase{"AA-2", "", "BB-1", false, true},   // an explored enemy next door
                                           CloseCase{"AA-1", "", "BB-1", false, false},  // explored but too far
                                           CloseCase{"AA-1", "AA-1", "", true, false})); // the region itself counts
