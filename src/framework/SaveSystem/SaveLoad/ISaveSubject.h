#pragma once
// Something that is saved: it has a key, builds a snapshot on request, applies a
// stored snapshot (whose Data is null when nothing is stored), and raises
// OnDataChanged after each change. Observers pass the snapshots to the save
// manager. The sender of an event may be a record of the subject rather than the
// subject itself; observers act on the sender.
#include <string>

#include "engine/core/Event.h"

namespace TQ::Gameplay::SaveLoad {

class ISaveSubject;
struct SaveData;

using OnDataChangedEvent = Engine::Event<ISaveSubject&>;
using OnLoadRequestEvent = Engine::Event<ISaveSubject&>;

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
    virtual OnDataChangedEvent& OnDataChanged() = 0;
    virtual OnLoadRequestEvent& OnLoadRequest() = 0;
};

}  // namespace TQ::Gameplay::SaveLoad
