#pragma once
// Floating texts that answer gameplay events. Every bus event goes to each pop-up kind of
// this host with its code; a kind that can show it makes a label under _popUpsParent and a
// pivot in the world. Every frame a label sits on its pivot's screen point, scaled by
// _scaleCurve over its age (0..1), and goes with its pivot once its time runs out. A pivot
// destroyed early (its orbling went) takes its label with it in that frame.
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "gameplay/Base/IEventCreator.h"

class SystemHandler;

namespace Engine {
class Camera;
class GameObject;
class RectTransform;
}  // namespace Engine

namespace TQ::UI {

class EventPopUpPanel;
class IGameplayEventPopUp;

class GameplayEventPopUpSystem : public Engine::Object, public IEntityComponentInit, public IEntityComponentUpdate {
public:
    struct PopUpData {
        Engine::WeakRef<EventPopUpPanel> Panel;
        Engine::WeakRef<Engine::GameObject> Pivot;
        float StartLifeTime = 0.0f;
        float CurrentLifeTime = 0.0f;
    };

    // Queries
    const std::vector<PopUpData>& PopUps() const { return _currentWorldPopUPs; }
    const std::vector<IGameplayEventPopUp*>& Kinds() const { return _popUPLogics; }

    // Changes
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    // What the bus listener does.
    void EventTriggered(const std::string& code, const TQ::Gameplay::Base::EventArgs& args);
    // For hosts built in code.
    void SetParts(Engine::TemplateRef panelTemplate, Engine::RectTransform* parent, Engine::AnimationCurve curve);
    void SetCamera(Engine::Camera* camera);

    static void Reflect(Engine::TypeBuilder<GameplayEventPopUpSystem>& t);

private:
    void Place(PopUpData& popUp) const;

    Engine::AnimationCurve _scaleCurve;
    Engine::TemplateRef _eventPopUpPanel;
    Engine::Ref<Engine::RectTransform> _popUpsParent;
    std::vector<IGameplayEventPopUp*> _popUPLogics;
    std::vector<PopUpData> _currentWorldPopUPs;
    SystemHandler* _systems = nullptr;
    Engine::Camera* _camera = nullptr;
    Engine::WeakRef<Engine::Component> _cameraLife;
};

}  // namespace TQ::UI
