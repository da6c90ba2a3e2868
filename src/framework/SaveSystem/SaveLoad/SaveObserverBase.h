#pragma once
// What both save observers do with a subject: subscribe to its events, queue its
// snapshot when it changes, and load it from the save file.
#include <memory>
#include <unordered_map>

#include "framework/SaveSystem/SaveLoad/ISaveSubject.h"

namespace TQ::Gameplay::SaveLoad {

class SaveObserverBase {
public:
    SaveObserverBase() = default;
    virtual ~SaveObserverBase() = default;
    SaveObserverBase(const SaveObserverBase&) = delete;
    SaveObserverBase& operator=(const SaveObserverBase&) = delete;

    // Reads the stored value of the subject's key from the running game's save manager
    // (the file on disk: unflushed writes are not seen) and hands it to the subject;
    // without a game the subject gets nothing stored. Inactive subjects are skipped by the
    // callers.
    static void LoadSubject(ISaveSubject& subject);

protected:
    void Subscribe(ISaveSubject& subject);
    void Unsubscribe(ISaveSubject& subject);
    void UnsubscribeAll();

    static void DataChanged(ISaveSubject& sender);
    static void LoadRequested(ISaveSubject& sender);

private:
    struct Listeners {
        Engine::ListenerId changed = 0;
        Engine::ListenerId load = 0;
        std::shared_ptr<bool> alive;  // scene objects only: false once destroyed
    };
    // The handlers hold no observer, so an observer may go before its subjects.
    std::unordered_map<ISaveSubject*, Listeners> _listeners;
};

}  // namespace TQ::Gameplay::SaveLoad
