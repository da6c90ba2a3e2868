#pragma once
// The inspection line: while a timed inspection runs, a cut-scene draws a line from the
// player's capital to the region. It creates the line's objects under the planet and hands
// them to the cut-scene with the two end points and the speed.
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Services/PresentationServices.h"
#include "world/Countries/ICountry.h"

namespace Engine {
class GameObject;
}

namespace TQ::Gameplay::Controllers {

class PlayerCountryHandler;

class InspectionVisual : public Engine::Object, public IEntityComponentInit {
public:
    Services::CutsceneType CutsceneType() const { return _cutsceneType; }
    Engine::GameObject* Line() const { return _line.Get(); }
    Engine::GameObject* Pivot() const { return _pivot.Get(); }

    void SetCutsceneType(Services::CutsceneType type) { _cutsceneType = type; }
    void Initialize(EntitySystem& system) override;
    // Nothing for an inspection done at once (speed 0).
    void RegionInspectRequested(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region, float speed);

    static void Reflect(Engine::TypeBuilder<InspectionVisual>& t);

private:
    Services::CutsceneType _cutsceneType = Services::CutsceneType::CAMERA_LOCK;
    Engine::TemplateRef _cutscene;
    float _lineRange = 5.2f;
    Engine::WeakRef<Engine::GameObject> _parent;
    Engine::WeakRef<Engine::GameObject> _line;
    Engine::WeakRef<Engine::GameObject> _pivot;
    Services::ICameraAnimationComponent* _cameraAnimation = nullptr;
    PlayerCountryHandler* _playerCountryHandler = nullptr;
    Services::ICutsceneSystem* _cutsceneSystem = nullptr;
};

}  // namespace TQ::Gameplay::Controllers
