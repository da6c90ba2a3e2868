#pragma once
// One looping battle sound while battles run: the first battle start plays a random key of
// _damageKeys (looping, through the scene's audio system); the end of any battle stops it,
// also while other battles go on, and the next start plays a new one.
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/AudioSystem/Core/AudioController.h"
#include "framework/AudioSystem/Core/AudioMeta.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Base/RegionBattleData.h"

class IRegion;

namespace TQ::Gameplay::Controllers {

class BattleSound : public Engine::Object, public IEntityComponentInit {
public:
    using RegionPtr = std::shared_ptr<IRegion>;
    using Attackers = std::vector<Base::RegionBattleData>;

    // Listens to the host's battle engine, when it has one.
    void Initialize(EntitySystem& system) override;
    void BattleStart(const RegionPtr& target, const Attackers& attackers);
    void BattleEnd(const RegionPtr& attacker, const RegionPtr& target, const Attackers& attackers, bool conquered);

    // The loop now playing, or null.
    Game::AudioSystem::Core::AudioController* CurrentController() const { return _currentController.Get(); }
    void SetDamageKeys(std::vector<Game::AudioSystem::Core::AudioKey> keys) { _damageKeys = std::move(keys); }

    static void Reflect(Engine::TypeBuilder<BattleSound>& t);

private:
    std::vector<Game::AudioSystem::Core::AudioKey> _damageKeys;
    Game::AudioSystem::Core::AudioControllerRef _currentController;
};

}  // namespace TQ::Gameplay::Controllers
