/*
 * Checks how EntitySaveObserver and SaveObserver tie subjects to the save manager. An observer
 * gathers its subjects, loads them, and listens to their OnDataChanged and OnLoadRequest events; a
 * change is queued, and SaveCacheToDisk makes it visible to later loads. The entity observer
 * starts when Initialize is called, the scene observer at a moment set by its mode. Subjects must
 * therefore exist, with their keys set, before the observer starts.
 */
#include "SaveFixture.h"
#include "Subjects.h"
#include "engine/scene/Runtime.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SaveSystem/FileSaveModule.h"
#include "framework/SaveSystem/SaveLoad/EntitySaveObserver.h"
#include "framework/SaveSystem/SaveLoad/SaveObserver.h"
#include "framework/SystemHandler/SystemHandler.h"

using Game::SaveSystem::Core::SaveManager;
using save_test::HostedCounter;
using save_test::SceneCounter;
using TQ::Gameplay::SaveLoad::EntitySaveObserver;
using TQ::Gameplay::SaveLoad::SaveObserver;

// Adds a runtime and a SystemHandler to the save fixture, plus helpers that build hosts, subjects
// and observers in the order the observers need.
class ObserverTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        runtime = std::make_unique<Engine::Runtime>();
        handler = runtime->CreateObject("SystemHandler")->AddComponent<SystemHandler>();
    }
    void TearDown() override {
        // The reverse of SetUp: the observers are destroyed with the runtime before the base
        // fixture is torn down.
        runtime.reset();
        SaveFixture::TearDown();
    }
    EntitySystem* AddHost(const std::string& name) {
        auto* object = runtime->CreateObject(name);
        auto* host = object->AddComponent<EntitySystem>();
        // The handler is all that Initialize receives, so a host has to be registered with it to
        // be found.
        handler->AddSystem(object);
        return host;
    }
    // Leaves Initialize to the test, which first adds its hosts and subjects.
    EntitySaveObserver* AddEntityObserver() {
        auto* object = runtime->CreateObject("EntitySaveObserver");
        auto* observer = object->AddComponent<EntitySaveObserver>();
        handler->AddSystem(object);
        return observer;
    }
    std::shared_ptr<HostedCounter> Hosted(EntitySystem* host, const std::string& key) {
        auto c = std::make_shared<HostedCounter>();
        // The key is set before the host gets the component, since loads and saves go by it.
        c->key = key;
        host->AddEntityComponent(c);
        return c;
    }
    // An observer whose object wakes only after its fields are set.
    SaveObserver* AddSceneObserver(SaveObserver::Mode mode, std::vector<Engine::GameObject*> lookUp,
                                   bool searchInChildren = false, Engine::GameObject* object = nullptr) {
        if (!object) object = runtime->CreateObject("Observer");
        // Inactive while the component is added and set up, otherwise it would wake with its
        // default mode and an empty list. SetActive(true) below then starts it, so in Created or
        // Enabled mode the subjects are already loaded when this returns.
        object->SetActive(false);
        auto* observer = object->AddComponent<SaveObserver>();
        observer->SetMode(mode);
        observer->SetLookUpObjects(std::move(lookUp));
        observer->SetSearchInChildren(searchInChildren);
        object->SetActive(true);
        return observer;
    }
    SceneCounter* SceneSubject(const std::string& key, Engine::GameObject* parent = nullptr) {
        // The object is named after the key too; the key itself is set only after AddComponent, so
        // create the subject before its observer.
        auto* c = runtime->CreateObject(key, parent)->AddComponent<SceneCounter>();
        c->key = key;
        return c;
    }
    std::unique_ptr<Engine::Runtime> runtime;
    // Owned by the runtime and gone with it.
    SystemHandler* handler = nullptr;
};

TEST_F(ObserverTest, EntityObserverLoadsEverySubjectOfEveryHostOnce) {
    // A has stored data and B has none, so one run covers both cases: B is still loaded once, but
    // with null.
    Saves().Save("A", 11, Cache());
    auto* first = AddHost("First");
    auto* second = AddHost("Second");
    auto a = Hosted(first, "A");
    auto b = Hosted(second, "B");
    auto* observer = AddEntityObserver();
    observer->Initialize(*handler);
    ASSERT_EQ(observer->Subjects().size(), 2u);
    EXPECT_EQ(observer->Subjects()[0], a.get());
    EXPECT_EQ(observer->Subjects()[1], b.get());
    EXPECT_EQ(a->loads, 1);
    EXPECT_EQ(a->value, 11);
    EXPECT_EQ(b->loads, 1);
    EXPECT_TRUE(b->lastLoadWasNull);
}

TEST_F(ObserverTest, ThreeChangesBetweenFlushesReachTheFileOnceWithTheLast) {
    auto a = Hosted(AddHost("Host"), "A");
    AddEntityObserver()->Initialize(*handler);
    a->Set(1);
    a->Set(2);
    a->Set(3);
    // Changes to one key replace each other in the queue: after 1, 2 and 3 there is a single
    // entry, holding 3.
    EXPECT_EQ(dynamic_cast<Game::SaveSystem::Core::FileSaveModule&>(Saves().Module()).QueuedCount(), 1u);
    Saves().SaveCacheToDisk();
    EXPECT_EQ(Saves().Load("A", 0), 3);
}

TEST_F(ObserverTest, LoadRequestBeforeTheFlushGetsTheFlushedState) {
    auto a = Hosted(AddHost("Host"), "A");
    AddEntityObserver()->Initialize(*handler);
    a->Set(5);
    // Written directly, so no change is announced and the queue still holds 5.
    a->value = 99;
    a->OnLoadRequest.Invoke(*a);
    EXPECT_EQ(a->value, 99) << "nothing flushed yet: null data keeps the state";
    EXPECT_TRUE(a->lastLoadWasNull);
    Saves().SaveCacheToDisk();
    a->Set(6);
    a->OnLoadRequest.Invoke(*a);
    // The 5 shows two things: the state was taken when Set ran, not at the flush, when value was
    // 99; and the later 6 is still waiting in the queue.
    EXPECT_EQ(a->value, 5);
}

TEST_F(ObserverTest, InactiveSubjectIsNeitherLoadedNorSaved) {
    auto a = Hosted(AddHost("Host"), "A");
    // Cleared before Initialize, so the first load is skipped as well as the save and the
    // requested load further down.
    a->active = false;
    AddEntityObserver()->Initialize(*handler);
    EXPECT_EQ(a->loads, 0);
    a->Set(4);
    Saves().SaveCacheToDisk();
    // The fallback of -1 comes back because nothing was stored under the key.
    EXPECT_EQ(Saves().Load("A", -1), -1);
    a->OnLoadRequest.Invoke(*a);
    EXPECT_EQ(a->loads, 0);
}

TEST_F(ObserverTest, HandlersActOnTheSender) {
    auto a = Hosted(AddHost("Host"), "A");
    AddEntityObserver()->Initialize(*handler);
    HostedCounter record;  // a record of the subject, saved under its own key
    record.key = "Region_7";
    record.value = 70;
    // The event belongs to a but carries the record, and the data must go under the record's key,
    // leaving A without an entry.
    a->OnDataChanged.Invoke(record);
    Saves().SaveCacheToDisk();
    EXPECT_EQ(Saves().Load("Region_7", 0), 70);
    EXPECT_EQ(Saves().Load("A", -1), -1);
    // Reset so that the 70 below can only come from the load.
    record.value = 0;
    a->OnLoadRequest.Invoke(record);
    EXPECT_EQ(record.value, 70);
    // Still the one load from Initialize; the request reached the record and not a.
    EXPECT_EQ(a->loads, 1);
}

TEST_F(ObserverTest, SceneObserverTakesTheFirstSubjectOfEachObject) {
    auto* a = SceneSubject("A");
    auto* extra = a->gameObject()->AddComponent<SceneCounter>();
    auto* empty = runtime->CreateObject("Empty");
    // The list also holds an object without a subject and a null pointer; both are passed over
    // without an entry in Subjects.
    auto* observer = AddSceneObserver(SaveObserver::Mode::Created, {a->gameObject(), empty, nullptr});
    ASSERT_EQ(observer->Subjects().size(), 1u);
    EXPECT_EQ(observer->Subjects()[0], a);
    EXPECT_EQ(a->loads, 1);
    EXPECT_EQ(extra->loads, 0);
}

TEST_F(ObserverTest, SearchInChildrenLooksOneLevelDown) {
    // The observer's object is made first so that the children can hang below it before it wakes;
    // the look-up list stays empty, which leaves the children as the one source of subjects.
    auto* self = runtime->CreateObject("Observer");
    auto* child = SceneSubject("Child", self);
    auto* grandchild = SceneSubject("Grandchild", child->gameObject());
    auto* observer = AddSceneObserver(SaveObserver::Mode::Created, {}, true, self);
    ASSERT_EQ(observer->Subjects().size(), 1u);
    EXPECT_EQ(observer->Subjects()[0], child);
    EXPECT_EQ(grandchild->loads, 0);
}

TEST_F(ObserverTest, EnabledModeLoadsAgainOnEveryEnable) {
    auto* a = SceneSubject("A");
    auto* observer = AddSceneObserver(SaveObserver::Mode::Enabled, {a->gameObject()});
    EXPECT_EQ(a->loads, 1);
    observer->SetEnabled(false);
    EXPECT_FALSE(observer->IsSubscribed());
    // This change is lost for good: it is not queued, so the flush writes nothing for it.
    a->Set(3);
    Saves().SaveCacheToDisk();
    EXPECT_EQ(Saves().Load("A", -1), -1) << "unsubscribed while disabled";
    observer->SetEnabled(true);
    EXPECT_EQ(a->loads, 2);
    a->Set(4);
    Saves().SaveCacheToDisk();
    EXPECT_EQ(Saves().Load("A", -1), 4);
}

TEST_F(ObserverTest, CreatedModeOnlySubscribesAgain) {
    auto* a = SceneSubject("A");
    auto* observer = AddSceneObserver(SaveObserver::Mode::Created, {a->gameObject()});
    observer->SetEnabled(false);
    observer->SetEnabled(true);
    // Enabling again restores the subscription without a second load, so the subject's current
    // state is not overwritten by stored data.
    EXPECT_EQ(a->loads, 1);
    EXPECT_TRUE(observer->IsSubscribed());
    a->Set(8);
    a->Set(9);
    Saves().SaveCacheToDisk();
    EXPECT_EQ(Saves().Load("A", -1), 9);
}

TEST_F(ObserverTest, StartedModeWaitsForTheFirstFrame) {
    auto* a = SceneSubject("A");
    AddSceneObserver(SaveObserver::Mode::Started, {a->gameObject()});
    // Activating the object is not enough in this mode; the load comes with the first step.
    EXPECT_EQ(a->loads, 0);
    runtime->Step(1.0 / 60);
    EXPECT_EQ(a->loads, 1);
}

TEST_F(ObserverTest, DestroyedObserverNoLongerSavesItsSubject) {
    auto* a = SceneSubject("A");
    auto* observer = AddSceneObserver(SaveObserver::Mode::Created, {a->gameObject()});
    runtime->DestroyImmediate(observer->gameObject());
    // The subject outlives the observer here, so a handler left behind would be called for an
    // object that is gone.
    EXPECT_EQ(a->OnDataChanged.Count(), 0u);
    a->Set(2);
    Saves().SaveCacheToDisk();
    EXPECT_EQ(Saves().Load("A", -1), -1);
}
