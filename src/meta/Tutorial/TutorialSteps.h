#pragma once
// Tutorial steps. A step finishes by calling its finish callback once and then forgets it,
// so a late event cannot finish it twice; lock buttons are not interactable while it runs.
#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Ref.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "meta/Tutorial/TutorialTypes.h"
#include "world/Countries/ICountry.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine
namespace TQ::Gameplay::Controllers {
class BattleHandler;
class InspectionSystem;
class OrblingDragCollector;
class PlayerCountryHandler;
class UpgradeHandler;
}  // namespace TQ::Gameplay::Controllers
namespace TQ::Gameplay::Planet {
class CountryHandler;
}
namespace TQ::Gameplay::Services {
class ICutsceneSystem;
}

namespace TQ::Gameplay::Tutorial {

using ButtonRefs = std::vector<Engine::Ref<Engine::Button>>;
using ObjectRefs = std::vector<Engine::Ref<Engine::GameObject>>;

// Where a planet-local point stands on the screen: through the planet's transform and the
// main camera; (0, 0, 0) without a camera.
glm::vec3 PlanetPointOnScreen(SystemHandler* systems, const glm::vec3& planetLocal);
// Screen points of overlay objects: a UI object's is its rect's centre in pixels, other
// objects' their position.
glm::vec3 ScreenPointOf(const Engine::GameObject* object);
// Puts a UI object's pivot on the screen point (other objects at the position).
void PlaceAtScreenPoint(Engine::Transform& transform, const glm::vec3& screen);
// The enemy region nearest the player's country, explored or not; null without one.
std::shared_ptr<IRegion> NearestEnemyRegion(SystemHandler* systems);

// Reads a step's authored hand scale.
void ReadHandScale(const Engine::Json& fields, glm::vec3& scale);
// Reads a step's authored "_tutorialData" (messages and coins); absent leaves it as it is.
void ReadTutorialData(const Engine::Json& fields, std::shared_ptr<TutorialData>& data);

// Shared by the steps: the data, the callback and the lock buttons.
class TutorialStepBase : public Engine::Object, public Engine::Tracked, public virtual ITutorialComponent {
public:
    glm::vec3 CirclePosition() const override { return glm::vec3(0.0f); }
    glm::vec3 HandPosition() const override { return glm::vec3(0.0f); }
    glm::vec3 HandScale() const override { return glm::vec3(1.0f); }
    const TutorialData* Data() const override { return _tutorialData.get(); }
    bool NextButtonActive() const override { return false; }
    void Update(const TutorialTransforms&) override {}

    void SetData(std::shared_ptr<TutorialData> data) { _tutorialData = std::move(data); }
    void SetLockButtons(ButtonRefs buttons) { _lockButtons = std::move(buttons); }
    bool Running() const { return static_cast<bool>(_callback); }

protected:
    void SetLocked(bool locked);
    // Calls the kept callback once.
    void Finish();
    static void Place(const TutorialTransforms& transforms, const glm::vec3& hand, const glm::vec3& circle);

    std::shared_ptr<TutorialData> _tutorialData;
    ButtonRefs _lockButtons;
    std::function<void()> _callback;
};

// Press one button. The input lock holds while it runs, so nothing reaches the planet.
class ButtonShowTutorial : public TutorialStepBase {
public:
    ~ButtonShowTutorial() override;
    void Initialize(SystemHandler& systems, std::function<void()> finish) override;
    void Update(const TutorialTransforms& transforms) override;
    glm::vec3 CirclePosition() const override;
    glm::vec3 HandPosition() const override { return CirclePosition(); }
    glm::vec3 HandScale() const override { return _handScale; }

    void SetButton(Engine::Button* button) { _button = button; }
    void SetHandScale(const glm::vec3& scale) { _handScale = scale; }
    void SetInUpdate(bool on) { _inUpdate = on; }
    void SetObjectsToActive(ObjectRefs objects) { _objectsToActive = std::move(objects); }

    static void Reflect(Engine::TypeBuilder<ButtonShowTutorial>& t);

protected:
    template <class T>
    static void ReflectButton(Engine::TypeBuilder<T>& t);

private:
    void Clicked();

    glm::vec3 _handScale{1.0f};
    bool _inUpdate = false;
    Engine::Ref<Engine::Button> _button;
    ObjectRefs _objectsToActive;
    Engine::ListenerId _clickListener = 0;
};

// A button step that pays for the inspection of the first region selected after it started.
class ButtonInspectionTutorial : public ButtonShowTutorial, public IEntityComponentInit {
public:
    void Initialize(EntitySystem& system) override;
    void Initialize(SystemHandler& systems, std::function<void()> finish) override;
    float Cost() const { return _cost; }

    static void Reflect(Engine::TypeBuilder<ButtonInspectionTutorial>& t);

private:
    void RegionSelected(float angle);

    float _cost = 0.0f;
    bool _giveMoney = false;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    TQ::Gameplay::Controllers::InspectionSystem* _inspection = nullptr;
    Engine::ListenerId _selectionListener = 0;
};

// Explains a panel: no region can be selected until the player presses next.
class PanelShowTutorial : public TutorialStepBase, public ITutorialComponentStoppable {
public:
    void Initialize(SystemHandler& systems, std::function<void()> finish) override;
    void Update(const TutorialTransforms& transforms) override;
    void Stop() override;
    glm::vec3 CirclePosition() const override;
    glm::vec3 CircleScale() const override { return glm::vec3(_panelScale); }
    glm::vec3 HandPosition() const override { return CirclePosition(); }
    glm::vec3 HandScale() const override { return glm::vec3(0.0f); }
    bool NextButtonActive() const override { return true; }

    void SetPanel(Engine::GameObject* panel, float scale) {
        _panel = panel;
        _panelScale = scale;
    }

    static void Reflect(Engine::TypeBuilder<PanelShowTutorial>& t);
private:
    float _panelScale = 1.0f;
    Engine::Ref<Engine::GameObject> _panel;
    SystemHandler* _systems = nullptr;
};

// Grants ad-skip tickets and ends on the second frame.
class NukeTutorial : public TutorialStepBase {
public:
    void Initialize(SystemHandler& systems, std::function<void()> finish) override;
    void Update(const TutorialTransforms& transforms) override;
    const TutorialData* Data() const override { return nullptr; }
    void SetSkipsAmount(TQ::Gameplay::Base::BigNumber amount) { _skipsAmount = std::move(amount); }

    static void Reflect(Engine::TypeBuilder<NukeTutorial>& t);
private:
    TQ::Gameplay::Base::BigNumber _skipsAmount;
    int _skips = 1;
    SystemHandler* _systems = nullptr;
};

// Looks at one region: only it can be selected, and selecting it ends the step.
class RegionLookTutorial : public TutorialStepBase {
public:
    void Initialize(SystemHandler& systems, std::function<void()> finish) override;
    void Update(const TutorialTransforms& transforms) override;
    const std::shared_ptr<IRegion>& Target() const { return _target; }

protected:
    // The region to look at; null leaves the step waiting for ever.
    virtual std::shared_ptr<IRegion> FindTarget() = 0;
    SystemHandler* _systems = nullptr;

private:
    void Selected();

    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    std::shared_ptr<IRegion> _target;
    Engine::ListenerId _selectionListener = 0;
};

// The own capital.
class CapitalExplanationTutorial : public RegionLookTutorial {
public:
    static void Reflect(Engine::TypeBuilder<CapitalExplanationTutorial>& t);

protected:
    std::shared_ptr<IRegion> FindTarget() override;
};

// The player's region under the first running enemy attack.
class EnemyAttackTutorial : public RegionLookTutorial {
public:
    static void Reflect(Engine::TypeBuilder<EnemyAttackTutorial>& t);

protected:
    std::shared_ptr<IRegion> FindTarget() override;
};

// Like the button step, with several buttons of which any one ends it.
class MultipleButtonShowTutorial : public TutorialStepBase {
public:
    void Initialize(SystemHandler& systems, std::function<void()> finish) override;
    void Update(const TutorialTransforms& transforms) override;
    glm::vec3 CirclePosition() const override;
    glm::vec3 HandPosition() const override { return CirclePosition(); }
    glm::vec3 HandScale() const override { return _handScale; }

    void SetButtons(ButtonRefs buttons) { _buttons = std::move(buttons); }
    void SetHandScale(const glm::vec3& scale) { _handScale = scale; }
    void SetInUpdate(bool on) { _inUpdate = on; }
    void SetObjectsToActive(ObjectRefs objects) { _objectsToActive = std::move(objects); }

    static void Reflect(Engine::TypeBuilder<MultipleButtonShowTutorial>& t);
private:
    void Clicked();
    void RemoveListeners();

    glm::vec3 _handScale{1.0f};
    bool _inUpdate = false;
    ButtonRefs _buttons;
    ObjectRefs _objectsToActive;
    std::vector<Engine::ListenerId> _clickListeners;
};

// Drag the first attack: a guide line from the capital to the nearest enemy region, the
// hand gliding along it, and that region the only accepted drop.
class PlanTutorial : public TutorialStepBase {
public:
    void Initialize(SystemHandler& systems, std::function<void()> finish) override;
    void Update(const TutorialTransforms& transforms) override;
    glm::vec3 CircleScale() const override { return glm::vec3(0.0f); }

    // The guide line is shown while the step runs.
    void SetGuideLine(Engine::GameObject* line) { _line = line; }
    void SetToDeactivate(ObjectRefs objects) { _toDeactivate = std::move(objects); }
    const std::shared_ptr<IRegion>& Target() const { return _target; }
    Engine::GameObject* GuideLine() const { return _line.Get(); }

    static void Reflect(Engine::TypeBuilder<PlanTutorial>& t);
private:
    void BattleStarted();

    Engine::Ref<Engine::GameObject> _line;
    ObjectRefs _toDeactivate;
    SystemHandler* _systems = nullptr;
    TQ::Gameplay::Controllers::BattleHandler* _battles = nullptr;
    TQ::Gameplay::Controllers::OrblingDragCollector* _drag = nullptr;
    std::shared_ptr<IRegion> _target;
    bool _inited = false;
    Engine::ListenerId _battleListener = 0;
};

// Watch the first battle to its end, then look at the region it ended on.
class BattleTutorial : public TutorialStepBase {
public:
    void Initialize(SystemHandler& systems, std::function<void()> finish) override;
    void Update(const TutorialTransforms& transforms) override;
    glm::vec3 CirclePosition() const override;
    glm::vec3 CircleScale() const override { return glm::vec3(_circleScale); }
    glm::vec3 HandPosition() const override { return CirclePosition(); }
    glm::vec3 HandScale() const override { return glm::vec3(0.0f); }

    void SetButton(Engine::Button* button) { _button = button; }
    void SetCircleScale(float scale) { _circleScale = scale; }

    static void Reflect(Engine::TypeBuilder<BattleTutorial>& t);
private:
    void BattleEnded(const std::shared_ptr<IRegion>& end);

    Engine::Ref<Engine::Button> _button;
    float _circleScale = 0.7f;
    SystemHandler* _systems = nullptr;
    TQ::Gameplay::Controllers::BattleHandler* _battles = nullptr;
    std::shared_ptr<IRegion> _target;
    Engine::ListenerId _battleListener = 0;
};

// Waits for the end of the next cut-scene (or of one that ended in the frame it starts,
// with none running); without a cut-scene system it never ends.
class CutsceneAwaiter : public TutorialStepBase {
public:
    void Initialize(SystemHandler& systems, std::function<void()> finish) override;
    const TutorialData* Data() const override { return nullptr; }

private:
    TQ::Gameplay::Services::ICutsceneSystem* _cutscenes = nullptr;
    Engine::ListenerId _endListener = 0;
};

// Buy the cheapest upgrade of the open panel: the player gets exactly its price.
class UnitUpgradeTutorial : public TutorialStepBase {
public:
    void Initialize(SystemHandler& systems, std::function<void()> finish) override;
    void Update(const TutorialTransforms& transforms) override;
    glm::vec3 CirclePosition() const override;
    glm::vec3 HandPosition() const override { return CirclePosition(); }

    static void Reflect(Engine::TypeBuilder<UnitUpgradeTutorial>& t);

private:
    SystemHandler* _systems = nullptr;
    TQ::Gameplay::Controllers::UpgradeHandler* _upgrades = nullptr;
    Engine::ListenerId _upgradeListener = 0;
};

// Inspect the nearest enemy region: the player gets the money for it, only it can be
// selected, and the inspection leaves it an enemy the capital can beat.
class InspectionTutorial : public TutorialStepBase {
public:
    void Initialize(SystemHandler& systems, std::function<void()> finish) override;
    void Update(const TutorialTransforms& transforms) override;
    void SetEnemyArmyPower(int power) { _enemyArmyPower = power; }
    void SetInspectButton(Engine::GameObject* button) { _inspectButton = button; }
    const std::shared_ptr<IRegion>& Target() const { return _target; }

    static void Reflect(Engine::TypeBuilder<InspectionTutorial>& t);

private:
    void Unsubscribe();
    void InspectRequested(const std::shared_ptr<IRegion>& region);

    int _enemyArmyPower = 20;
    Engine::Ref<Engine::GameObject> _inspectButton;
    SystemHandler* _systems = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    TQ::Gameplay::Controllers::InspectionSystem* _inspection = nullptr;
    TQ::Gameplay::Controllers::PlayerCountryHandler* _player = nullptr;
    std::shared_ptr<IRegion> _target;
    bool _regionSelected = false;
    Engine::ListenerId _selectionListener = 0;
    Engine::ListenerId _requestListener = 0;
};

}  // namespace TQ::Gameplay::Tutorial
