/*
 * Fills one calendar tile and shows its state. Initialize sets the icon and text at once, while
 * the day label is written later, when its localized string arrives. SetState then switches the
 * two marks, and Click reports the tile's index to the callback that Initialize stored.
 */
#include "screens/DailyRewards/DailyRewardsPanelElement.h"

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "framework/GlobalUtils/OwnerlessCoroutineRunner.h"
#include "framework/UI/Base/LocalizationTables.h"

namespace TQ::UI {

void DailyRewardsPanelElement::Awake() {
    Engine::WeakRef<DailyRewardsPanelElement> self(this);
    if (auto* button = GetComponent<Engine::Button>())
        button->onClick += [self] {
            if (auto* tile = self.Get()) tile->Click();
        };
}

void DailyRewardsPanelElement::Initialize(const RewardData& data, int index, std::function<void(int)> callback) {
    _callback = std::move(callback);
    _index = index;
    // A reward without an icon leaves the image's present sprite in place.
    if (auto* image = _image.Get(); image && data.Icon) image->SetSprite(data.Icon);
    if (auto* label = _text.Get()) label->SetText(data.Text);
    auto op = Engine::Localization::GetLocalizedStringAsync(LocalizationTables::TextLocalization, _dayStringKey);
    Engine::WeakRef<Engine::Label> label(_dayText.Get());
    // The look-up runs on the shared runner when there is one and on this tile otherwise. It can
    // finish after the tile is gone, which is why the label is captured weakly.
    Engine::Component* host = OwnerlessCoroutineRunner::Instance();
    if (!host) host = this;
    // Indexes start at zero and shown days at one, so index 0 is day 1.
    const int day = index + 1;
    host->StartSequence(Engine::Localization::WhenDone(op, [op, label, day](const std::string& text) {
        // Without a translation the key stands alone.
        if (auto* l = label.Get()) l->SetText(op->Succeeded() ? Engine::Format::Apply(text, day) : op->Key());
    }));
}

// At most one mark is shown: an opened tile has neither, and going from locked to collected hides
// the lock in the same call.
void DailyRewardsPanelElement::SetState(RewardElementState state) {
    bool collected = false, locked = false;
    switch (state) {
        case RewardElementState::COLLECTED: collected = true; break;
        case RewardElementState::LOCKED: locked = true; break;
        case RewardElementState::OPENED: break;
        // An unknown value returns before _state or the marks are touched.
        default: return;
    }
    _state = state;
    if (auto* mark = _collectedObject.Get()) mark->SetActive(collected);
    if (auto* mark = _lockObject.Get()) mark->SetActive(locked);
}

// Reports the index in whatever state the tile is; a locked tile is not filtered out here.
void DailyRewardsPanelElement::Click() {
    if (_callback) _callback(_index);
}

void DailyRewardsPanelElement::Reflect(Engine::TypeBuilder<DailyRewardsPanelElement>& t) {
    t.Field("_dayStringKey", &DailyRewardsPanelElement::_dayStringKey)
        .Field("_image", &DailyRewardsPanelElement::_image)
        .Field("_text", &DailyRewardsPanelElement::_text)
        .Field("_dayText", &DailyRewardsPanelElement::_dayText)
        .Field("_lockObject", &DailyRewardsPanelElement::_lockObject)
        .Field("_collectedObject", &DailyRewardsPanelElement::_collectedObject);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::DailyRewardsPanelElement, "TQ.UI.DailyRewardsPanelElement");
