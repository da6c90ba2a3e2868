/*
 * Shows a portrait copy of one orbling under a given panel object. When an orbling's attribute
 * changes and its country key matches the player's, OrblingAttributeChanged starts DelaySpawn,
 * which waits, clears the place, waits again and then instantiates and dresses the copy. The ball
 * place has to be set before Initialize, because the coroutine runner is created there and changes
 * are ignored without it.
 */
#include "gameplay/Controllers/PlayerBallTopPanelView.h"

#include "engine/core/TypeReflection.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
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
namespace {

// Materials and meshes set in code are not part of an object's data, which copies are made
// from: the copy takes them from the source, part by part.
void CopyLooks(const Engine::GameObject& from, Engine::GameObject& to) {
    if (auto* source = from.GetComponent<Engine::MeshRenderer>())
        if (auto* target = to.GetComponent<Engine::MeshRenderer>()) {
            target->SetSharedMaterial(source->SharedMaterial());
            target->SetPropertyBlock(source->PropertyBlock());
        }
    if (auto* source = from.GetComponent<Engine::MeshFilter>())
        if (auto* target = to.GetComponent<Engine::MeshFilter>()) target->SetSharedMesh(source->SharedMesh());
    // Children are paired by index, so this relies on the copy keeping the source's child order;
    // surplus children on either side are skipped.
    for (size_t i = 0; i < from.ChildCount() && i < to.ChildCount(); ++i) CopyLooks(*from.Child(i), *to.Child(i));
}

void HideIndicators(Engine::GameObject& object) {
    for (Engine::GameObject* child : object.Children()) {
        // The walk goes down until it meets a marker; nothing below a hidden marker is visited.
        if (child->Name() == "UpgradeIndicator") child->SetActive(false);
        else HideIndicators(*child);
    }
}

}  // namespace

void PlayerBallTopPanelView::Initialize(EntitySystem& system) {
    _orblingAttribute = Services::FindNeighbour<Services::IOrblingAttributeHandler>(system.Systems());
    system.TryGetEntityComponent<PlayerCountryHandler>(_playerCountryHandler, true);
    if (_orblingAttribute)
        _orblingAttribute->OnOrblingAttributeChanged() += [this](SphereObject* orbling, const std::string& key) { OrblingAttributeChanged(orbling, key); };
    Engine::GameObject* place = _ballPlace.Get();
    // The runner is made for the place's parent where there is one, as DelaySpawn destroys the
    // children of the place itself.
    Engine::GameObject* host = place && place->Parent() ? place->Parent() : place;
    if (host) _objectCoroutine = ObjectCoroutine::CreateFor(host->transform());
}

void PlayerBallTopPanelView::OrblingAttributeChanged(SphereObject* orbling, const std::string& countryKey) {
    if (!_playerCountryHandler || !_objectCoroutine || !orbling) return;
    auto player = _playerCountryHandler->PlayerCountry();
    if (!player || player->Key() != countryKey) return;
    _objectCoroutine->StartNew(DelaySpawn(orbling->gameObject()), true);
}

// The orbling is held weakly because it may be destroyed during the waits; the sequence then ends
// without a copy.
Engine::Sequence PlayerBallTopPanelView::DelaySpawn(Engine::WeakRef<Engine::GameObject> orbling) {
    co_await Engine::WaitFrames(3);
    Engine::GameObject* place = _ballPlace.Get();
    if (!place) co_return;
    for (Engine::GameObject* child : place->Children()) place->runtime().Destroy(child);
    co_await Engine::NextFrame();
    // Both objects are looked up again, since either may have gone while the sequence was
    // suspended.
    place = _ballPlace.Get();
    Engine::GameObject* source = orbling.Get();
    if (!place || !source) co_return;
    Engine::GameObject* copy = place->runtime().Instantiate(*source, place);
    if (!copy) co_return;
    CopyLooks(*source, *copy);
    // The source's own placement is dropped, so the copy sits at the ball place wherever the
    // orbling stands.
    copy->transform().SetLocalPosition(glm::vec3(0.0f));
    copy->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy->transform().SetLocalScale(glm::vec3(1.0f));
    Engine::RenderLayer::SetRecursively(*copy, _ballLayer);
    copy->SetActive(true);
    // Direct children that were off in the source are switched on here, so HideIndicators has to
    // come afterwards or a marker among them would show again.
    for (Engine::GameObject* child : copy->Children()) child->SetActive(true);
    // The upgrade marker stands on the orbling's visible part, a level below the root.
    HideIndicators(*copy);
}

void PlayerBallTopPanelView::Reflect(Engine::TypeBuilder<PlayerBallTopPanelView>& t) {
    t.Field("_ballLayer", &PlayerBallTopPanelView::_ballLayer).Field("_ballPlace", &PlayerBallTopPanelView::_ballPlace);
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::PlayerBallTopPanelView, "TQ.Gameplay.Controllers.PlayerBallTopPanelView", IEntityComponentInit);
