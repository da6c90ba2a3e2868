#pragma once
// The save observer of authored scene objects: the first save subject on each
// look-up object (and on each direct child when searchInChildren) is subscribed
// and loaded when the object wakes, when the component is enabled, or when it
// starts, as initMode says. Disabling unsubscribes; enabling again subscribes.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/SaveSystem/SaveLoad/ISaveSubject.h"
#include "framework/SaveSystem/SaveLoad/SaveObserverBase.h"

namespace TQ::Gameplay::SaveLoad {

class SaveObserver : public Engine::Component, public SaveObserverBase {
public:
    enum class Mode { Created = 0, Enabled = 1, Started = 2 };

    const std::vector<ISaveSubject*>& Subjects() const { return subjects; }
    bool IsSubscribed() const { return subscribed; }
    bool IsInitialized() const { return initialized; }

    // Set before the object wakes (code-built scenes; scene files use the fields).
    void SetLookUpObjects(std::vector<Engine::GameObject*> objects);
    void SetMode(Mode mode) { initMode = mode; }
    void SetSearchInChildren(bool on) { searchInChildren = on; }
    void SetKeepAcrossScenes(bool on) { keepAcrossScenes = on; }
    void SetLoadData(bool on) { loadData = on; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void Reflect(Engine::TypeBuilder<SaveObserver>& t);

private:
    void Init();
    void Collect(Engine::GameObject& object);

    bool keepAcrossScenes = false;
    std::vector<Engine::Ref<Engine::GameObject>> lookUpObjects;
    bool searchInChildren = false;
    Mode initMode = Mode::Created;
    bool loadData = true;
    bool overrideSlot = false;  // read by nothing
    int newSlot = -1;           // read by nothing
    bool subscribed = false;
    bool initialized = false;
    std::vector<ISaveSubject*> subjects;
};

}  // namespace TQ::Gameplay::SaveLoad
