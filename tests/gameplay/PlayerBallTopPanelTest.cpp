// The top panel's copy of the player's capital orbling: made a few frames after a hat or
// face change of that orbling, on the ball layer through the whole copy, one copy however
// quickly the changes come, and only for the player's own capital.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLayer.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "gameplay/Controllers/PlayerBallTopPanelView.h"
#include "gameplay/Services/SkinServices.h"

namespace GameplayTest {
namespace {

using TQ::Gameplay::Controllers::PlayerBallTopPanelView;
using TQ::Gameplay::Services::IOrblingAttributeHandler;

// Raises the attribute change the orbling attribute handler reports.
class ChangingAttributes : public Engine::Object, public virtual IEntityComponent, public IOrblingAttributeHandler {
public:
    void SetFaceToCapitalBall(const std::shared_ptr<Engine::Sprite>&, const std::string&) override {}
    void SetFlagToCapitalBall(const std::shared_ptr<Engine::Sprite>&, const std::string&) override {}
    void SetHatToCapitalBall(const Engine::TemplateRef&, const std::string&) override {}
    ChangedEvent& OnOrblingAttributeChanged() override { return changed; }
    ChangedEvent changed;
};

class PlayerBallTopPanel : public GameplayFixture {
protected:
    void BuildView() {
        beforeInit = [this] {
            attributes = host->AddEntityComponent(std::make_shared<ChangingAttributes>());
            auto* portrait = runtime->CreateObject("Portrait");
            place = runtime->CreateObject("BallPlace", portrait);
            auto v = std::make_shared<PlayerBallTopPanelView>();
            v->SetBallLayer(5);
            v->SetBallPlace(place);
            view = host->AddEntityComponent(v);
        };
        Build();
        // A capital orbling: the sphere object, its body, an upgrade indicator, a hat.
        orbling = runtime->CreateObject("BB_CAPITAL");
        sphere = orbling->AddComponent<SphereObject>();
        auto* body = runtime->CreateObject("Body", orbling);
        body->AddComponent<Engine::MeshFilter>()->SetSharedMesh(Engine::Mesh::Sphere());
        ballMaterial = std::make_shared<Engine::Material>("Ball", "Lit/Texture/Instanced");
        body->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(ballMaterial);
        runtime->CreateObject("Hat", runtime->CreateObject("HatAnchor", body));
        runtime->CreateObject("UpgradeIndicator", orbling);
        runtime->CreateObject("UpgradeIndicator", body);  // the marker on the visible part
        body->SetActive(false);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) runtime->Step(0.02);
    }

    ChangingAttributes* attributes = nullptr;
    PlayerBallTopPanelView* view = nullptr;
    Engine::GameObject* place = nullptr;
    Engine::GameObject* orbling = nullptr;
    SphereObject* sphere = nullptr;
    std::shared_ptr<Engine::Material> ballMaterial;
};

TEST_F(PlayerBallTopPanel, TheCopyComesAfterTheWaitOnTheBallLayerWithItsIndicatorHidden) {
    BuildView();
    Approve("BB");
    attributes->changed.Invoke(sphere, "BB");
    Steps(3);
    EXPECT_EQ(place->ChildCount(), 0u);  // still waiting
    Steps(3);
    ASSERT_EQ(place->ChildCount(), 1u);
    Engine::GameObject* copy = place->Child(0);
    EXPECT_EQ(copy->Name(), "BB_CAPITAL");
    EXPECT_EQ(copy->transform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(copy->transform().LocalScale(), glm::vec3(1.0f));
    for (const char* path : {"", "Body", "Body/HatAnchor", "Body/HatAnchor/Hat", "UpgradeIndicator"}) {
        Engine::GameObject* part = *path ? copy->FindChild(path) : copy;
        ASSERT_NE(part, nullptr) << path;
        EXPECT_EQ(Engine::RenderLayer::Of(*part), 5) << path;
    }
    EXPECT_TRUE(copy->FindChild("Body")->ActiveSelf());  // direct children shown
    // The material the orbling's body got in code goes with the copy.
    auto* body = copy->FindChild("Body")->GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->SharedMaterial(), ballMaterial);
    EXPECT_EQ(copy->FindChild("Body")->GetComponent<Engine::MeshFilter>()->SharedMesh(),
              orbling->FindChild("Body")->GetComponent<Engine::MeshFilter>()->SharedMesh());
    EXPECT_FALSE(copy->FindChild("UpgradeIndicator")->ActiveSelf());
    EXPECT_FALSE(copy->FindChild("Body/UpgradeIndicator")->ActiveSelf());
    EXPECT_TRUE(orbling->FindChild("Body/UpgradeIndicator")->ActiveSelf());
    EXPECT_EQ(Engine::RenderLayer::Of(*orbling), 0);  // the planet's own orbling stays as it was
}

TEST_F(PlayerBallTopPanel, QuickChangesLeaveOneCopyAndOtherCountriesOrNoPlayerChangeNothing) {
    BuildView();
    attributes->changed.Invoke(sphere, "BB");  // no player country yet
    Steps(8);
    EXPECT_EQ(place->ChildCount(), 0u);
    Approve("BB");
    attributes->changed.Invoke(sphere, "AA");  // not the player's
    Steps(8);
    EXPECT_EQ(place->ChildCount(), 0u);
    for (int i = 0; i < 4; ++i) {
        attributes->changed.Invoke(sphere, "BB");
        Steps(2);
    }
    Steps(8);
    EXPECT_EQ(place->ChildCount(), 1u);
    attributes->changed.Invoke(sphere, "BB");
    Steps(8);
    EXPECT_EQ(place->ChildCount(), 1u);  // the old copy replaced
}

}  // namespace
}  // namespace GameplayTest
