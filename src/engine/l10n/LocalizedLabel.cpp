/*
 * Fetches a string-table entry and writes it to the Label on the same object. Being enabled,
 * SetEntry and the locale event all lead to Refresh, which replaces a look-up in flight with a new
 * one and keeps its sequence id in _pending until the text arrives.
 */
#include "engine/l10n/LocalizedLabel.h"

#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Label.h"

namespace Engine {

ENGINE_TYPE(Engine::LocalizedLabel, "Engine.LocalizedLabel", Engine::Component);

void LocalizedLabel::Reflect(TypeBuilder<LocalizedLabel>& t) {
    t.Field("_table", &LocalizedLabel::_table).Field("_key", &LocalizedLabel::_key);
}

// The id alone is not enough: a sequence stopped along with its host never runs the callback that
// clears _pending, so the scheduler is asked as well.
bool LocalizedLabel::Pending() const { return _pending && runtime().Sequences().IsRunning(_pending); }

void LocalizedLabel::SetEntry(std::string table, std::string key) {
    _table = std::move(table);
    _key = std::move(key);
    Refresh();
}

void LocalizedLabel::Refresh() {
    if (!IsActiveAndEnabled() || _key.empty()) return;
    // Otherwise the older look-up could still finish and write the previous key's text.
    if (_pending) StopSequence(_pending);
    auto op = Localization::GetLocalizedStringAsync(_table, _key);
    _pending = StartSequence(Localization::WhenDone(op,
                                                    [this](const std::string& text) {
                                                        // Zero means nothing is waiting, so the next Refresh
                                                        // has no sequence to stop.
                                                        _pending = 0;
                                                        if (auto* label = GetComponent<Label>()) label->SetText(text);
                                                    }),
                             SequenceStop::WhenHostInactive);
}

void LocalizedLabel::Awake() {
    // The locale event outlives scenes; a label destroyed without its OnDestroy is skipped.
    WeakRef<LocalizedLabel> self(this);
    _localeListener = Localization::OnLocaleChanged.Add([self](const std::string&) {
        if (auto* label = self.Get()) label->Refresh();
    });
}

void LocalizedLabel::OnEnable() { Refresh(); }

void LocalizedLabel::OnDestroy() {
    Localization::OnLocaleChanged.Remove(_localeListener);
    _localeListener = 0;
}

}  // namespace Engine
