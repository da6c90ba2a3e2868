#include "framework/SaveSystem/SaveLoad/SaveObserverBase.h"

#include "engine/scene/WeakRef.h"
#include "framework/SaveSystem/SaveLoad/SaveData.h"
#include "framework/SaveSystem/SaveManager.h"

namespace TQ::Gameplay::SaveLoad {

using Game::SaveSystem::Core::SaveManager;

void SaveObserverBase::Subscribe(ISaveSubject& subject) {
    // Subscribing twice would queue every change twice.
    Unsubscribe(subject);
    auto changed = subject.SubscribeDataChanged([](ISaveSubject& sender) { DataChanged(sender); });
    auto load = subject.SubscribeLoadRequest([](ISaveSubject& sender) { LoadRequested(sender); });
    Listeners entry{changed, load, nullptr};
    if (auto* tracked = dynamic_cast<Engine::Tracked*>(&subject)) entry.alive = tracked->LifeToken();
    _listeners[&subject] = std::move(entry);
}

void SaveObserverBase::Unsubscribe(ISaveSubject& subject) {
    auto it = _listeners.find(&subject);
    if (it == _listeners.end()) return;
    subject.UnsubscribeDataChanged(it->second.changed);
    subject.UnsubscribeLoadRequest(it->second.load);
    _listeners.erase(it);
}

void SaveObserverBase::UnsubscribeAll() {
    for (auto& [subject, entry] : _listeners) {
        if (entry.alive && !*entry.alive) continue;
        subject->UnsubscribeDataChanged(entry.changed);
        subject->UnsubscribeLoadRequest(entry.load);
    }
    _listeners.clear();
}

void SaveObserverBase::DataChanged(ISaveSubject& sender) {
    if (!sender.Active()) return;
    SaveData data = sender.GetData();
    SaveManager::Save(data.Key, data.Data, nullptr);
}

void SaveObserverBase::LoadRequested(ISaveSubject& sender) {
    if (sender.Active()) LoadSubject(sender);
}

void SaveObserverBase::LoadSubject(ISaveSubject& subject) {
    const std::string key = subject.Key();
    Engine::SaveValue stored = SaveManager::Load(key, Engine::SaveValue(), nullptr);
    subject.Load(SaveData(key, std::move(stored)));
}

}  // namespace TQ::Gameplay::SaveLoad
