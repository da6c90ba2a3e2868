/*
 * Carries data between save subjects and the running game's save manager: a change event leads to
 * Save, a load request to Load. Subscribe keeps the listener ids of each subject in _listeners,
 * and Unsubscribe and UnsubscribeAll need those ids to detach. The event handlers are static and
 * look the manager up at each event, so they work with whichever one is current.
 */
#include "framework/SaveSystem/SaveLoad/SaveObserverBase.h"

#include "engine/scene/WeakRef.h"
#include "framework/SaveSystem/SaveLoad/SaveData.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"

namespace TQ::Gameplay::SaveLoad {

void SaveObserverBase::Subscribe(ISaveSubject& subject) {
    // Subscribing twice would queue every change twice.
    Unsubscribe(subject);
    auto changed = subject.SubscribeDataChanged([](ISaveSubject& sender) { DataChanged(sender); });
    auto load = subject.SubscribeLoadRequest([](ISaveSubject& sender) { LoadRequested(sender); });
    Listeners entry{changed, load, nullptr};
    // A subject that is not Tracked keeps a null token, which UnsubscribeAll takes as alive, so it
    // must outlive its entry here.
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
        // The map key is a raw pointer; for a destroyed subject it must not be followed, and the
        // clear below drops the entry.
        if (entry.alive && !*entry.alive) continue;
        subject->UnsubscribeDataChanged(entry.changed);
        subject->UnsubscribeLoadRequest(entry.load);
    }
    _listeners.clear();
}

void SaveObserverBase::DataChanged(ISaveSubject& sender) {
    if (!sender.Active()) return;
    auto* saves = SaveLoad::Saves();
    if (!saves) return;
    SaveData data = sender.GetData();
    saves->Save(data.Key, data.Data, nullptr);
}

void SaveObserverBase::LoadRequested(ISaveSubject& sender) {
    if (sender.Active()) LoadSubject(sender);
}

void SaveObserverBase::LoadSubject(ISaveSubject& subject) {
    const std::string key = subject.Key();
    auto* saves = SaveLoad::Saves();
    // The empty value serves both as Load's default and as the result without a manager, so the
    // subject's Load runs in either case.
    Engine::SaveValue stored = saves ? saves->Load(key, Engine::SaveValue(), nullptr) : Engine::SaveValue();
    subject.Load(SaveData(key, std::move(stored)));
}

}  // namespace TQ::Gameplay::SaveLoad
