#pragma once
// Something that is saved: it has a key, builds a snapshot on request, applies a
// stored snapshot (whose Data is null when nothing is stored), and raises its
// data-changed event after each change. Observers pass the snapshots to the save
// manager. The sender of an event may be a record of the subject rather than the
// subject itself; observers act on the sender.
//
// Subjects expose their two events through Subscribe/Unsubscribe, so a class may
// keep events of its own type; SaveSubjectEvents holds plain ones for the rest.
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace TQ::Gameplay::SaveLoad {

class ISaveSubject;
struct SaveData;

using OnDataChangedEvent = Engine::Event<ISaveSubject&>;
using OnLoadRequestEvent = Engine::Event<ISaveSubject&>;
using SaveSubjectHandler = std::function<void(ISaveSubject&)>;

class ISaveSubject {
public:
    virtual ~ISaveSubject() = default;

    virtual std::string Key() const = 0;
    // Carried only; nothing on the save path reads it.
    virtual int Slot() const = 0;
    // Only an active subject is saved and loaded.
    virtual bool Active() const = 0;
    virtual void Load(const SaveData& data) = 0;
    virtual SaveData GetData() = 0;

    // Raised after each change.
    virtual Engine::ListenerId SubscribeDataChanged(SaveSubjectHandler handler) = 0;
    virtual void UnsubscribeDataChanged(Engine::ListenerId id) = 0;
    // Raised when the subject's state was rebuilt and must be loaded again.
    virtual Engine::ListenerId SubscribeLoadRequest(SaveSubjectHandler handler) = 0;
    virtual void UnsubscribeLoadRequest(Engine::ListenerId id) = 0;
};

// The two events as plain members, for subjects that raise them directly.
class SaveSubjectEvents : public ISaveSubject {
public:
    Engine::ListenerId SubscribeDataChanged(SaveSubjectHandler handler) override { return OnDataChanged.Add(std::move(handler)); }
    void UnsubscribeDataChanged(Engine::ListenerId id) override { OnDataChanged.Remove(id); }
    Engine::ListenerId SubscribeLoadRequest(SaveSubjectHandler handler) override { return OnLoadRequest.Add(std::move(handler)); }
    void UnsubscribeLoadRequest(Engine::ListenerId id) override { OnLoadRequest.Remove(id); }

    OnDataChangedEvent OnDataChanged;
    OnLoadRequestEvent OnLoadRequest;
};

}  // namespace TQ::Gameplay::SaveLoad
