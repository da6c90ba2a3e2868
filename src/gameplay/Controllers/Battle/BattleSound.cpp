/*
 * Turns the battle engine's start and end events into one looping sound. The two handlers meet in
 * _currentController: a start does nothing while it refers to a live controller, and an end
 * empties it so that a later start can play again. Initialize makes the connection, and without a
 * battle engine the component stays silent.
 */
#include "gameplay/Controllers/Battle/BattleSound.h"

#include "engine/core/Random.h"
#include "engine/core/TypeReflection.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "framework/AudioSystem/Extensions/AudioSystemSingletonAccess.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"

namespace TQ::Gameplay::Controllers {

void BattleSound::Reflect(Engine::TypeBuilder<BattleSound>& t) { t.Field("_damageKeys", &BattleSound::_damageKeys); }

void BattleSound::Initialize(EntitySystem& system) {
    BattleHandler* battles = nullptr;
    if (!system.TryGetEntityComponent(battles) || !battles) return;
    battles->OnBattleStart += [this](const RegionPtr& target, const Attackers& attackers) { BattleStart(target, attackers); };
    battles->OnBattleEnd += [this](const RegionPtr& attacker, const RegionPtr& target, const Attackers& attackers, bool conquered) {
        BattleEnd(attacker, target, attackers, conquered);
    };
}

void BattleSound::BattleStart(const RegionPtr&, const Attackers&) {
    // Several targets can come under attack at once; the live controller keeps a second loop from
    // stacking on the first. An empty key list has to leave here, before an index is drawn.
    if (_currentController.Get() || _damageKeys.empty()) return;
    auto* audio = Game::AudioSystem::Extensions::AudioSystemSingletonAccess::Instance();
    if (!audio) return;
    // Relies on Range excluding its upper bound: three keys give index 0, 1 or 2.
    const auto& key = _damageKeys[static_cast<size_t>(Engine::Random::Global().Range(0, static_cast<int>(_damageKeys.size())))];
    auto* controller = audio->AudioCreator().CreateSimpleAudio(key.Key);
    if (!controller) return;
    controller->SetLoop(true);
    controller->Play();
    _currentController = controller;
}

void BattleSound::BattleEnd(const RegionPtr&, const RegionPtr&, const Attackers&, bool) {
    if (auto* controller = _currentController.Get()) controller->StopAndRelease();
    _currentController.Reset();
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::BattleSound, "TQ.Gameplay.Controllers.BattleSound", IEntityComponentInit);
