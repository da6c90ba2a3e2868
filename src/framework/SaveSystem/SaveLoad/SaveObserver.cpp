/*
 * Gathers save subjects in Awake and ties them to the save manager through SaveObserverBase. Init
 * subscribes the collected subjects and loads the active ones; it runs from Awake, OnEnable or
 * Start, whichever matches initMode. The flags subscribed and initialized then steer disabling and
 * enabling: OnDisable drops the listeners, and OnEnable renews them without loading, except in
 * Enabled mode, where Init runs again and so loads again.
 */
#include "framework/SaveSystem/SaveLoad/SaveObserver.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"

namespace TQ::Gameplay::SaveLoad {

// A number outside 0 to 2 reads as Created, because the macro falls back to its first pair.
NLOHMANN_JSON_SERIALIZE_ENUM(SaveObserver::Mode, {{SaveObserver::Mode::Created, 0},
                                                  {SaveObserver::Mode::Enabled, 1},
                                                  {SaveObserver::Mode::Started, 2}})

void SaveObserver::Reflect(Engine::TypeBuilder<SaveObserver>& t) {
    t.Field("keepAcrossScenes", &SaveObserver::keepAcrossScenes)
        .Field("lookUpObjects", &SaveObserver::lookUpObjects)
        .Field("searchInChildren", &SaveObserver::searchInChildren)
        .Field("initMode", &SaveObserver::initMode)
        .Field("loadData", &SaveObserver::loadData)
        .Field("overrideSlot", &SaveObserver::overrideSlot)
        .Field("newSlot", &SaveObserver::newSlot);
}

void SaveObserver::SetLookUpObjects(std::vector<Engine::GameObject*> objects) {
    lookUpObjects.clear();
    for (auto* o : objects) {
        Engine::Ref<Engine::GameObject> ref;
        ref = o;
        lookUpObjects.push_back(std::move(ref));
    }
}

// An object without a subject adds nothing. Repeats are not filtered: a subject collected twice is
// loaded twice by Init but stays subscribed once, as Subscribe first removes the earlier entry.
void SaveObserver::Collect(Engine::GameObject& object) {
    if (auto* subject = object.GetComponent<ISaveSubject>()) subjects.push_back(subject);
}

void SaveObserver::Awake() {
    // Only a root object is kept; on an object with a parent the flag has no effect.
    if (keepAcrossScenes)
        if (auto* runtime = Engine::Runtime::Current(); runtime && gameObject() && !gameObject()->Parent())
            runtime->DontDestroyOnLoad(gameObject());
    for (auto& ref : lookUpObjects)
        if (auto* object = ref.Get()) Collect(*object);
    if (searchInChildren && gameObject())
        for (auto* child : gameObject()->Children()) Collect(*child);
    if (initMode == Mode::Created) Init();
}

void SaveObserver::Init() {
    for (ISaveSubject* subject : subjects) {
        if (!subject) continue;
        Subscribe(*subject);
        // An inactive subject is still subscribed: the handlers ask Active() at each event, so it
        // takes part once it turns active.
        if (loadData && subject->Active()) LoadSubject(*subject);
    }
    subscribed = true;
    initialized = true;
}

void SaveObserver::OnEnable() {
    if (initMode == Mode::Enabled) Init();
    // True only after a disable that followed Init; before the first Init there is nothing to
    // renew.
    if (!subscribed && initialized) {
        for (ISaveSubject* subject : subjects)
            if (subject) Subscribe(*subject);
        subscribed = true;
    }
}

void SaveObserver::Start() {
    if (initMode == Mode::Started) Init();
}

void SaveObserver::OnDisable() {
    if (!subscribed) return;
    UnsubscribeAll();
    subscribed = false;
}

}  // namespace TQ::Gameplay::SaveLoad

ENGINE_TYPE(TQ::Gameplay::SaveLoad::SaveObserver, "TQ.Gameplay.SaveLoad.SaveObserver", Engine::Component);
