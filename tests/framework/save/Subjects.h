#pragma once
// Save subjects for the tests: a counter hosted by an entity host, and one on a
// scene object. Both count their loads and keep their state on null data.
#include "engine/scene/Component.h"
#include "framework/EntitySystem/IEntityComponent.h"
#include "framework/SaveSystem/SaveLoad/ISaveSubject.h"
#include "framework/SaveSystem/SaveLoad/SaveData.h"

namespace save_test {

using TQ::Gameplay::SaveLoad::ISaveSubject;
using TQ::Gameplay::SaveLoad::SaveData;

template <class Base>
class CounterSubjectOf : public Base, public TQ::Gameplay::SaveLoad::SaveSubjectEvents {
public:
    std::string Key() const override { return key; }
    int Slot() const override { return 0; }
    bool Active() const override { return active; }
    void Load(const SaveData& data) override {
        ++loads;
        lastLoadWasNull = data.Data.IsNull();
        if (!data.Data.IsNull()) value = data.Data.template As<int>();
    }
    SaveData GetData() override { return SaveData(key, Engine::SaveValue::From(value)); }

    void Set(int v) {
        value = v;
        this->OnDataChanged.Invoke(*this);
    }

    std::string key = "Counter";
    bool active = true;
    int value = 0;
    int loads = 0;
    bool lastLoadWasNull = false;
};

class HostedCounter : public CounterSubjectOf<Engine::Object>, public IEntityComponent {};
class SceneCounter : public CounterSubjectOf<Engine::Component> {};

}  // namespace save_test
