#include "gameplay/Controllers/PlayerBallTopPanelView.h"

#include "engine/core/TypeReflection.h"
#include "engine/render/RenderLayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/GlobalUtils/ObjectCoroutine.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/Neighbours.h"

namespace TQ::Gameplay::Controllers {

void PlayerBallTopPanelView::Initialize(EntitySystem& system) {
    _orblingAttribute = Services::FindNeighbour<Services::IOrblingAttributeHandler>(system.Systems());
    system.TryGetEntityComponent<PlayerCountryHandler>(_playerCountryHandler, true);
    if (_orblingAttribute)
        _orblingAttribute->OnOrblingAttributeChanged() += [this](SphereObject* orbling, const std::string& key) { OrblingAttributeChanged(orbling, key); };
    Engine::GameObject* place = _ballPlace.Get();
    Engine::GameObject* host = place && place->Parent() ? place->Parent() : place;
    if (host) _objectCoroutine = ObjectCoroutine::CreateFor(host->transform());
}

void PlayerBallTopPanelView::OrblingAttributeChanged(SphereObject* orbling, const std::string& countryKey) {
    if (!_playerCountryHandler || !_objectCoroutine || !orbling) return;
    auto player = _playerCountryHandler->PlayerCountry();
    if (!player || player->Key() != countryKey) return;
    _objectCoroutine->StartNew(DelaySpawn(orbling->gameObject()), true);
}

Engine::Sequence PlayerBallTopPanelView::DelaySpawn(Engine::WeakRef<Engine::GameObject> orbling) {
    co_await Engine::WaitFrames(3);
    Engine::GameObject* place = _ballPlace.Get();
    if (!place) co_return;
    for (Engine::GameObject* child : place->Children()) place->runtime().Destroy(child);
    co_await Engine::NextFrame();
    place = _ballPlace.Get();
    Engine::GameObject* source = orbling.Get();
    if (!place || !source) co_return;
    Engine::GameObject* copy = place->runtime().Instantiate(*source, place);
    if (!copy) co_return;
    copy->transform().SetLocalPosition(glm::vec3(0.0f));
    copy->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy->transform().SetLocalScale(glm::vec3(1.0f));
    Engine::RenderLayer::SetRecursively(*copy, _ballLayer);
    copy->SetActive(true);
    for (Engine::GameObject* child : copy->Children()) child->SetActive(true);
    if (Engine::GameObject* indicator = copy->FindChild("UpgradeIndicator")) indicator->SetActive(false);
}

void PlayerBallTopPanelView::Reflect(Engine::TypeBuilder<PlayerBallTopPanelView>& t) {
    t.Field("_ballLayer", &PlayerBallTopPanelView::_ballLayer).Field("_ballPlace", &PlayerBallTopPanelView::_ballPlace);
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::PlayerBallTopPanelView, "TQ.Gameplay.Controllers.PlayerBallTopPanelView", IEntityComponentInit);
