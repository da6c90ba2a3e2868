/*
 * Passes a component's queries, enable switch and sequences on to its game object and that
 * object's runtime; transform() and runtime() dereference the owner unchecked, so they need an
 * attached component.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

namespace Engine {

Transform& Component::transform() const { return _gameObject->transform(); }

Runtime& Component::runtime() const { return _gameObject->runtime(); }

const std::string& Component::Name() const {
    static const std::string none;
    return _gameObject ? _gameObject->Name() : none;
}

bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject && _gameObject->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before Awake only the flag changes: GameObject::WakeComponents reads it right after waking
    // the component and enables it then, so calling Enable here would put OnEnable ahead of Awake.
    if (!_gameObject || _destroyed || !_awoken) return;
    if (enabled && _gameObject->ActiveInHierarchy()) runtime().Enable(*this);
    if (!enabled) runtime().Disable(*this);
}

SequenceId Component::StartSequence(Sequence sequence, SequenceStop stop) {
    if (!_gameObject || _destroyed) return 0;
    return runtime().Sequences().Start(std::move(sequence), this, stop);
}

bool Component::StopSequence(SequenceId id) { return _gameObject && runtime().Sequences().Stop(id); }

void Component::StopAllSequences() {
    if (_gameObject) runtime().Sequences().StopAll(this);
}

}  // namespace Engine
