#pragma once
// The battle pop-ups: one BattlePopUp over each running battle's target, made from the
// panel's template under its content when the battle starts and destroyed when it ends.
// Every frame each one gets the attackers' power (the units of every attacking region) and
// the target's, and the battle's time: the seconds it has run while battles progress. A
// target on the planet's far side hides its pop-up.
#include <map>
#include <memory>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "framework/UI/Base/IUIElementType.h"

class IRegion;

namespace Engine {
class Camera;
class GameObject;
class RectTransform;
}  // namespace Engine
namespace TQ::Gameplay::Planet {
class PlanetSystem;
}
namespace TQ::Gameplay::Controllers {
class BattleHandler;
class FunnelHandler;
}  // namespace TQ::Gameplay::Controllers

namespace TQ::UI {

class BattlePopUp;

// Where the pop-ups live: the template and the area they are placed in.
class BattlePopUpPanel : public Engine::Component, public IUIElementType {
public:
    Engine::RectTransform* Content() const;

    // Null without a template or content, or when the template holds no BattlePopUp.
    BattlePopUp* CreatePopUp();
    // The object made from the template that holds the pop-up.
    Engine::GameObject* Root(const BattlePopUp& popUp) const;
    // The pop-up's root stands with its pivot on the screen point.
    void Place(BattlePopUp& popUp, const glm::vec2& screen);

    static void Reflect(Engine::TypeBuilder<BattlePopUpPanel>& t);

private:
    Engine::TemplateRef _popUpTemplate;
    Engine::Ref<Engine::RectTransform> _content;
};

class BattlePopUpView : public Engine::Object, public IEntityComponentInit, public IEntityComponentUpdate {
public:
    using RegionPtr = std::shared_ptr<IRegion>;

    // Queries
    // Null when the region is no running battle's target.
    BattlePopUp* PopUp(const RegionPtr& target) const;
    // The seconds the target's battle has run; 0 without a pop-up.
    float Time(const RegionPtr& target) const;
    size_t PopUps() const { return _popUps.size(); }
    // Where the region's middle is on the screen; none while it faces away from the camera.
    static std::optional<glm::vec2> ScreenPoint(const IRegion& region, const TQ::Gameplay::Planet::PlanetSystem& planet,
                                                const Engine::Camera& camera);

    // Changes
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    // Tests: parts outside a scene.
    void SetParts(TQ::Gameplay::Controllers::BattleHandler* battles, TQ::Gameplay::Controllers::FunnelHandler* funnels,
                  BattlePopUpPanel* panel);
    void SetCamera(Engine::Camera* camera, TQ::Gameplay::Planet::PlanetSystem* planet);

    static void Reflect(Engine::TypeBuilder<BattlePopUpView>& t);

private:
    struct Entry {
        Engine::WeakRef<BattlePopUp> popUp;
        Engine::WeakRef<Engine::GameObject> root;
        float time = 0.0f;
    };

    void Place(const Entry& entry, const IRegion& target);

    TQ::Gameplay::Controllers::BattleHandler* _battles = nullptr;
    TQ::Gameplay::Controllers::FunnelHandler* _funnels = nullptr;
    Engine::WeakRef<BattlePopUpPanel> _panel;
    Engine::Camera* _camera = nullptr;
    Engine::WeakRef<Engine::Component> _cameraLife;
    TQ::Gameplay::Planet::PlanetSystem* _planet = nullptr;
    std::map<RegionPtr, Entry> _popUps;
};

}  // namespace TQ::UI
