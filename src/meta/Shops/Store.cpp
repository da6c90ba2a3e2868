/*
 * Connects the open and close buttons to Show and Hide, which drive the store panel and then raise
 * the matching event. The events are raised even when no panel was found, so listeners still
 * follow the shop's state.
 */
#include "meta/Shops/Store.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "gameplay/Services/FindPanel.h"
#include "screens/Store/StorePanel.h"

namespace TQ::Gameplay::Shops {

void Store::Initialize(EntitySystem& system) {
    _storePanel = Services::FindPanel<TQ::UI::StorePanel>(system.Systems());
    // References that resolve to null are skipped. Each handler keeps a bare this, so the store
    // must outlive its buttons' clicks.
    for (auto& ref : _openButtons)
        if (auto* button = ref.Get()) button->onClick.Add([this] { Show(); });
    for (auto& ref : _closeButtons)
        if (auto* button = ref.Get()) button->onClick.Add([this] { Hide(); });
}

void Store::Show() {
    if (_storePanel) _storePanel->Show();
    EnableEvent.Invoke();
}

void Store::Hide() {
    if (_storePanel) _storePanel->Hide();
    DisableEvent.Invoke();
}

void Store::Reflect(Engine::TypeBuilder<Store>& t) {
    t.Field("_openButtons", &Store::_openButtons).Field("_closeButtons", &Store::_closeButtons);
}

}  // namespace TQ::Gameplay::Shops

ENGINE_TYPE(TQ::Gameplay::Shops::Store, "TQ.Gameplay.Shops.Store", TQ::Gameplay::Shops::IShopComponent);
