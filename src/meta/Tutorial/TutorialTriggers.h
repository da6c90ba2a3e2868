#pragma once
// The moments that start a tutorial. Each trigger fires at most once per scene; most of
// them keep a saved flag (their class name followed by "Tutorial") so that their
// tutorial never runs again after it fired once.
#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/WeakRef.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "gameplay/Base/IEventCreator.h"
#include "meta/Tutorial/TutorialTypes.h"
#include "world/Countries/ICountry.h"

namespace TQ::Gameplay {
class GlobalEventStatistics;
}
namespace TQ::Gameplay::Controllers {
class PlayerCountryHandler;
class GameplayEventTracker;
}  // namespace TQ::Gameplay::Controllers
namespace TQ::GameStates {
class GameStateHandler;
}
namespace TQ::Gameplay::Base {
class IQueueTracker;
}
namespace TQ::Gameplay::Rewards {
class RewardPreset;
}
namespace TQ::Gameplay::Services {
class IMainPanel;
}
namespace TQ::UI {
class NukePanel;
class RewardListPanel;
}
namespace TQ::Gameplay::Planet {
class CountryHandler;
class IRegionInspection;
}  // namespace TQ::Gameplay::Planet

namespace TQ::Gameplay::Tutorial {

// A camera flight to the region and a zoom to 0 at speed 20.
void FlyTo(SystemHandler* systems, const IRegion& region);

// What every trigger shares: the event and the saved flag. Its listeners check its life
// token, so a trigger that goes first at a scene's end leaves no call into freed memory.
class TutorialTriggerBase : public Engine::Object, public Engine::Tracked, public ITutorialTrigger, public IEntityComponentInit {
public:
    Engine::Event<>& OnTriggered() override { return _onTriggered; }
    bool Triggered() const { return _triggered; }

protected:
    // Reads the flag with the shared cache settings, or the default ones.
    static bool LoadFlag(const std::string& key, bool cached = true);
    static void SaveFlag(const std::string& key);
    void Fire() {
        _triggered = true;
        _onTriggered.Invoke();
    }

    bool _triggered = false;

private:
    Engine::Event<> _onTriggered;
};

// The first country choice after the start: only a new game's approval, since a saved
// country is set up before the tutorial hosts start. Its flag is saved when it fires.
class StartTutorialTrigger : public TutorialTriggerBase {
public:
    static constexpr const char* SaveKey = "StartTutorialTriggerTutorial";
    void Initialize(EntitySystem& system) override;

private:
    TQ::Gameplay::Controllers::PlayerCountryHandler* _player = nullptr;
    Engine::ListenerId _listener = 0;
};

// The first tap on an own economy region (not the capital, not a factory region). Taps
// while a tutorial runs are that tutorial's and do not count; so for the next trigger.
class PlayerFirstClickTrigger : public TutorialTriggerBase {
public:
    static constexpr const char* SaveKey = "PlayerFirstClickTriggerTutorial";
    void Initialize(EntitySystem& system) override;

private:
    void RegionSelected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);

    SystemHandler* _systems = nullptr;
    TQ::Gameplay::Controllers::PlayerCountryHandler* _player = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    Engine::ListenerId _listener = 0;
};

// The first tap on an unexplored region of another country.
class EnemyFirstUnexploredTrigger : public TutorialTriggerBase {
public:
    static constexpr const char* SaveKey = "EnemyFirstUnexploredTriggerTutorial";
    void Initialize(EntitySystem& system) override;

private:
    void RegionSelected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);

    SystemHandler* _systems = nullptr;
    TQ::Gameplay::Controllers::PlayerCountryHandler* _player = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    Engine::ListenerId _listener = 0;
};

// The inspection of the enemy region nearest the player's country: the camera shows it
// and its army becomes one "ENEMY" entry the player can beat.
class EnemyFirstExploredTrigger : public TutorialTriggerBase, public IEntityComponentUpdate {
public:
    static constexpr const char* SaveKey = "EnemyFirstExploredTriggerTutorial";
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    void SetEnemyPower(float power) { _enemyPower = power; }
    void SetSelectionOffset(const glm::vec2& offset) { _selectionOffset = offset; }
    const std::shared_ptr<IRegion>& ClosestRegion() const { return _closestRegion; }

    static void Reflect(Engine::TypeBuilder<EnemyFirstExploredTrigger>& t);

private:
    void PlayerCountrySelected(const std::shared_ptr<ICountry>& country);
    void RegionInspected(const std::shared_ptr<IRegion>& region);
    void SetEnemyArmy(IRegion& region);
    void Unsubscribe();

    float _enemyPower = 20.0f;
    glm::vec2 _selectionOffset{0.0f};
    SystemHandler* _systems = nullptr;
    TQ::Gameplay::Controllers::PlayerCountryHandler* _player = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    TQ::Gameplay::Planet::IRegionInspection* _inspection = nullptr;
    std::shared_ptr<IRegion> _closestRegion;
    Engine::ListenerId _countryListener = 0;
    Engine::ListenerId _inspectionListener = 0;
    // The region whose army the trigger set, watched while the inspection is announced.
    std::weak_ptr<IRegion> _guarded;
    Engine::ListenerId _guardListener = 0;
    std::shared_ptr<RegionArmyData> _enemyArmy;
};

// The end of the first fight's cut-scene, when it is the player's first fight.
class FirstBattleEndTrigger : public TutorialTriggerBase {
public:
    static constexpr const char* SaveKey = "FirstBattleEndTriggerTutorial";
    static constexpr const char* CutsceneEndCode = "player_fight_cutscene_end";
    void Initialize(EntitySystem& system) override;

private:
    TQ::Gameplay::Controllers::GameplayEventTracker* _bus = nullptr;
    TQ::Gameplay::GlobalEventStatistics* _statistics = nullptr;
    Engine::ListenerId _listener = 0;
};

// After the tenth fight: a region is selected and the economy upgrade panel is open in
// the game state `_gameState`.
class ReorganizeTutorialTrigger : public TutorialTriggerBase, public IEntityComponentUpdate {
public:
    static constexpr const char* SaveKey = "ReorganizeTutorialTriggerTutorial";
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    void SetGameState(std::string state) { _gameState = std::move(state); }
    void SetFightsCount(int count) { _fightsCount = count; }

    static void Reflect(Engine::TypeBuilder<ReorganizeTutorialTrigger>& t);

private:
    std::string _gameState;
    int _fightsCount = 10;
    std::shared_ptr<IRegion> _selectedRegion;
    TQ::Gameplay::GlobalEventStatistics* _statistics = nullptr;
    TQ::GameStates::GameStateHandler* _states = nullptr;
};

// What the nuke and booster triggers share: the skip reward they pay through the reward
// list, and the offer queue they wait for.
class RewardListTriggerBase : public TutorialTriggerBase, public IEntityComponentUpdate {
public:
    void SetGameState(std::string state) { _gameState = std::move(state); }
    void SetOfferQueueName(std::string name) { _offerQueueName = std::move(name); }
    void SetSkipReward(std::shared_ptr<TQ::Gameplay::Rewards::RewardPreset> reward) { _skipReward = std::move(reward); }

protected:
    // The fields both triggers read: the state, the queue's name and the skip reward (a
    // preset given inline or by path).
    template <class T>
    static void ReflectCommon(Engine::TypeBuilder<T>& t) {
        t.Field("_gameState", static_cast<std::string T::*>(&T::_gameState))
            .Field("_offerQueueName", static_cast<std::string T::*>(&T::_offerQueueName))
            .Custom([](T& trigger, const Engine::Json& fields) {
                if (auto it = fields.find("_skipReward"); it != fields.end()) trigger._skipReward = ReadSkipReward(*it);
            });
    }
    static std::shared_ptr<TQ::Gameplay::Rewards::RewardPreset> ReadSkipReward(const Engine::Json& value);
    void FindCommon(SystemHandler* systems);
    // Nothing is queued; a scene without the named queue has nothing queued either.
    bool OfferQueueEmpty();
    // Pays every reward of the skip reward and lists them; the list's get button runs `taken`.
    void GrantAndShow(std::function<void()> taken);

    std::string _gameState;
    std::string _offerQueueName = "OfferSystem";
    std::shared_ptr<TQ::Gameplay::Rewards::RewardPreset> _skipReward;
    SystemHandler* _systems = nullptr;
    TQ::Gameplay::Services::IMainPanel* _mainPanel = nullptr;
    TQ::UI::RewardListPanel* _rewardList = nullptr;
    TQ::GameStates::GameStateHandler* _states = nullptr;
    TQ::Gameplay::Base::IQueueTracker* _offerSystemTracker = nullptr;
};

// When the nuke unlocks: in the state `_gameState`, once no offer is queued and no listed
// menu is open (checked every `_checkTime` seconds spent there), the skip reward is paid
// and listed; taking it returns to the idle sub-mode, deselects and fires. The nuke button
// stays disabled while the request waits. The flag is saved at the unlock, so a game closed
// before the reward showed never shows it.
class NukeTutorialTrigger : public RewardListTriggerBase {
public:
    static constexpr const char* SaveKey = "NukeTutorialTriggerTutorial";
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    void SetCheckTime(float seconds) { _checkTime = seconds; }
    bool Requested() const { return _nukeTutorialRequest; }

    static void Reflect(Engine::TypeBuilder<NukeTutorialTrigger>& t);

private:
    void RewardTaken();
    void SetNukeButtonInteractable(bool on);

    float _checkTime = 1.0f;
    float _timer = 1.0f;
    bool _nukeTutorialRequest = false;
    TQ::UI::NukePanel* _nukePanel = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
};

// After the first nuke use: an own region with a type was selected and an upgrade panel is
// open in the state `_gameState` with no offer queued; the skip reward is paid and listed,
// the flag saved, and taking it fires.
class BoosterTutorialTrigger : public RewardListTriggerBase {
public:
    static constexpr const char* SaveKey = "BoosterTutorialTriggerTutorial";
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    const std::shared_ptr<IRegion>& SelectedRegion() const { return _selectedRegion; }

    static void Reflect(Engine::TypeBuilder<BoosterTutorialTrigger>& t);

private:
    void RegionSelected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);

    std::shared_ptr<IRegion> _selectedRegion;
    TQ::Gameplay::Controllers::PlayerCountryHandler* _player = nullptr;
    TQ::Gameplay::GlobalEventStatistics* _statistics = nullptr;
};

}  // namespace TQ::Gameplay::Tutorial

// The first enemy attack on the player: the camera flies to the attacked region.
class EnemyAggressionTrigger : public TQ::Gameplay::Tutorial::TutorialTriggerBase {
public:
    static constexpr const char* SaveKey = "EnemyAggressionTriggerTutorial";
    void Initialize(EntitySystem& system) override;
};
