#pragma once
// Keeps a copy of the player's capital orbling in the top panel: a few frames after each
// hat or face change of that orbling the old copy goes and a new one is made under the
// ball place, on the ball layer, which the portrait camera alone draws.
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/scene/WeakRef.h"
#include "engine/sequences/Sequence.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Services/SkinServices.h"

class ObjectCoroutine;
class SphereObject;

namespace TQ::Gameplay::Controllers {

class PlayerCountryHandler;

class PlayerBallTopPanelView : public Engine::Object, public IEntityComponentInit {
public:
    void Initialize(EntitySystem& system) override;
    void OrblingAttributeChanged(SphereObject* orbling, const std::string& countryKey);

    Engine::GameObject* BallPlace() const { return _ballPlace.Get(); }
    int BallLayer() const { return _ballLayer; }
    void SetBallPlace(Engine::GameObject* place) { _ballPlace = place; }
    void SetBallLayer(int layer) { _ballLayer = layer; }

    static void Reflect(Engine::TypeBuilder<PlayerBallTopPanelView>& t);

private:
    Engine::Sequence DelaySpawn(Engine::WeakRef<Engine::GameObject> orbling);

    int _ballLayer = 0;
    Engine::Ref<Engine::GameObject> _ballPlace;
    ObjectCoroutine* _objectCoroutine = nullptr;
    PlayerCountryHandler* _playerCountryHandler = nullptr;
    Services::IOrblingAttributeHandler* _orblingAttribute = nullptr;
};

}  // namespace TQ::Gameplay::Controllers
