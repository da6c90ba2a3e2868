/*
 * Turns a pickup's data into a single payment. Initialize copies the pay and fixes the multiplier,
 * and Interact reads the income, credits the wallet and then raises the events. Amount serves both
 * the payment and the texts, so the two agree once the income is stored.
 */
#include "meta/Interactables/Collectable.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/core/Random.h"
#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/Economy/Currency/Resource.h"
#include "framework/Economy/Currency/Wallet.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "meta/Interactables/CollectableData.h"
#include "meta/Interactables/CollectableDestroy.h"

namespace TQ::Gameplay::Interactables {

void Collectable::Awake() {
    for (auto* collider : gameObject()->GetComponentsInChildren<Engine::Collider>(true)) collider->SetLayer(PickLayer);
}

void Collectable::Initialize(const TQ::Gameplay::Services::ICollectableData& data) {
    // Only the address is kept, so the data must outlive this pickup's use of it.
    _data = &data;
    // Data of another type leaves a new pickup without entries, so a tap pays nothing but still
    // raises both events.
    if (const auto* pay = dynamic_cast<const CollectableData*>(&data)) {
        _resources = pay->Resources();
        _softMultiplier = pay->SoftMultiplier();
        const glm::vec2 range = pay->ResourceMultiplier();
        // Equal or reversed bounds skip the draw and use x: (3, 2) gives 3.
        _multiplier = range.x < range.y ? Engine::Random::Global().Range(range.x, range.y) : range.x;
    }
}

Base::BigNumber Collectable::Amount(int index) const {
    if (index < 0 || index >= ResourceCount()) return {};
    // Value 10, multiplier 2, income 100 and soft multiplier 0.5 give 20 + 50 = 70. The income
    // part is added per entry, so two entries pay it twice. Before a tap it is zero.
    return _resources[size_t(index)].Value() * _multiplier + _income * _softMultiplier;
}

std::string Collectable::GetResourceString(int index) const {
    if (index < 0 || index >= ResourceCount()) return {};
    auto resource = Currency::Resource::GetResource(_resources[size_t(index)].GetResourceType());
    const int glyph = resource ? resource->GlyphIndex() : static_cast<int>(_resources[size_t(index)].GetResourceType());
    return Amount(index).ToString() + "<sprite=" + std::to_string(glyph) + ">";
}

std::vector<std::string> Collectable::ResourceTexts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < ResourceCount(); ++i) texts.push_back(GetResourceString(i));
    return texts;
}

void Collectable::Interact(SystemHandler* systems) {
    if (_interacted) return;
    // Set before the payment and events, so a listener that calls Interact again can't pay twice.
    _interacted = true;
    Controllers::IncomeHandler* income = nullptr;
    if (systems) SystemHandlerExtension::TryGetEntitySystemComponent(*systems, income);
    // Must precede the wallet loop, because Amount reads it.
    _income = income ? income->Income() : Base::BigNumber();
    if (auto* wallet = Currency::Wallet::Instance())
        for (int i = 0; i < ResourceCount(); ++i) wallet->Add(_resources[size_t(i)].GetResourceType(), Amount(i));
    for (auto* collider : gameObject()->GetComponentsInChildren<Engine::Collider>(true)) collider->SetEnabled(false);
    _onCollected.Invoke(*this);
    _onInteract.Invoke(*this);
    if (!gameObject()->GetComponent<CollectableDestroy>()) runtime().Destroy(gameObject());
}

}  // namespace TQ::Gameplay::Interactables

ENGINE_TYPE(TQ::Gameplay::Interactables::Collectable, "TQ.Gameplay.Interactables.Collectable", SphereObject);
