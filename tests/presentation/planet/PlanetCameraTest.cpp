// The selection flights of the planet camera controller: capital or region targets, the
// band's angle offset, the lock and the one-shot skip, and the degenerate targets.
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "BordersFixture.h"
#include "presentation/Planet/PlanetCameraController.h"

using namespace BordersTest;

namespace {

// Stands in for the camera animation and records where it is sent. The other calls do nothing, so
// a flight through one of them would show up as a missing point.
struct Flights : public TQ::Gameplay::Services::ICameraAnimationComponent {
    std::vector<glm::vec3> points;
    void ShowPoint(const glm::vec3& point, float zoom, std::function<void()>) override {
        // Holds for each recorded flight: a selection passes -1 as its zoom.
        EXPECT_EQ(zoom, -1.0f);
        points.push_back(point);
    }
    void ShowPointWithOffset(const glm::vec3&, float, const glm::vec2&) override {}
    void Zoom(float, std::function<void()>, float) override {}
    void Zoomed() override {}
    void ResetOffset() override {}
    void SetAngleOffset(const glm::vec2&) override {}
};

// Angle in degrees. Rounding can push the dot product of two equal directions just above 1, where
// acos gives NaN, hence the clamp. Neither vector may be zero, as it could not be normalized.
float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

}  // namespace

class PlanetCamera : public BordersFixture {
protected:
    void BuildCamera() {
        Build(nullptr, [&] {
            auto c = std::make_shared<PlanetCameraController>();
            // The controller gets the address of the fixture's recorder and is given it before it
            // joins the planet.
            c->SetCameraAnimation(&flights);
            controller = planet->Add(c);
        });
    }
    void Select(const std::string& region) {
        auto r = handler->GetRegionByKey(region);
        controller->PlanetRegionSelected(handler->GetCountryByRegion(r), r);
    }
    Flights flights;
    PlanetCameraController* controller = nullptr;
};

TEST_F(PlanetCamera, DuringCountryChoiceAnyRegionFliesToItsCountrysCapital) {
    BuildCamera();
    // No selection type is set here, so this checks the controller's initial one: BB-1 and BB-3
    // both lead to BB-3, the capital.
    Select("BB-1");
    Select("BB-3");
    ASSERT_EQ(flights.points.size(), 2u);
    glm::vec3 capital = handler->GetRegionByKey("BB-3")->MiddlePosition();
    for (const auto& p : flights.points) EXPECT_LT(AngleBetween(p, capital), 0.01f);
    // The flight aims at a point one unit out along the target.
    EXPECT_NEAR(glm::length(flights.points[0]), 1.0f, 1e-4f);
}

TEST_F(PlanetCamera, AfterTheChoiceTheRegionItselfIsTheTargetAndTheLockHoldsTheCamera) {
    BuildCamera();
    controller->SetSelectionType(CountrySelectionType::ONLY_REGION);
    Select("BB-1");
    ASSERT_EQ(flights.points.size(), 1u);
    EXPECT_LT(AngleBetween(flights.points[0], handler->GetRegionByKey("BB-1")->MiddlePosition()), 0.01f);
    // The lock stops the flight altogether, so the count stays at 1 although another region was
    // selected.
    controller->SetLockOffset(true);
    Select("BB-2");
    EXPECT_EQ(flights.points.size(), 1u);
}

TEST_F(PlanetCamera, ZeroTargetsFlyNowhereAndTargetsAlongUpStillAim) {
    BuildCamera();
    // A zero vector has no direction to aim along, so the result is empty and not a point full of
    // NaN.
    EXPECT_FALSE(controller->AimPoint(glm::vec3(0.0f), glm::vec3(0.0f)).has_value());
    // Targets straight up and straight down are parallel to the up axis, where a cross product
    // with it would vanish. Both signs must still give a usable point.
    for (glm::vec3 up : {glm::vec3(0, 5, 0), glm::vec3(0, -5, 0)}) {
        auto p = controller->AimPoint(up, glm::vec3(0.0f));
        ASSERT_TRUE(p.has_value());
        EXPECT_FALSE(std::isnan(p->x) || std::isnan(p->y) || std::isnan(p->z));
        EXPECT_LT(AngleBetween(*p, up), 0.01f);
    }
}

TEST_F(PlanetCamera, AnOffsetTurnsTheAimAndASkipDropsItOnce) {
    BuildCamera();
    glm::vec3 target = handler->GetRegionByKey("BB-1")->MiddlePosition();
    auto plain = controller->AimPoint(target, glm::vec3(0.0f));
    // The offset is in degrees: -5 about one axis turns the aim by 5, whichever way it goes.
    auto turned = controller->AimPoint(target, glm::vec3(-5.0f, 0.0f, 0.0f));
    ASSERT_TRUE(plain && turned);
    EXPECT_NEAR(AngleBetween(*plain, *turned), 5.0f, 0.05f);
    controller->SetSkipOffset(true);
    controller->SetSelectionType(CountrySelectionType::ONLY_REGION);
    // With the skip set, the flight must point at the region itself, to within 0.01 degrees.
    Select("BB-1");
    ASSERT_EQ(flights.points.size(), 1u);
    EXPECT_LT(AngleBetween(flights.points[0], target), 0.01f);
}
