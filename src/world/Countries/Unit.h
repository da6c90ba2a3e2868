/*
 * Holds the key and level that armies and buildings share, and gives buildings a placement and a
 * model key. SetLevel is the one setter here that raises the change event; the others write their
 * field and return.
 */
#pragma once
#include <string>

#include "engine/core/TypeRegistry.h"
#include "world/Countries/IUnit.h"

// The virtual base lets the overrides here also serve the interfaces that Army and Building add,
// with a single IUnit in each object.
class Unit : public Engine::Object, public virtual IUnit {
public:
    Unit() = default;
    explicit Unit(std::string key) : _key(std::move(key)) {}

    const std::string& Key() const override { return _key; }
    int Level() const override { return _level; }
    void SetLevel(int level) override;
    // Levels never go below 0: -3 is stored as 0. There is no upper limit here.
    void SilentSetLevel(int level) override { _level = level < 0 ? 0 : level; }
    OnChangedEvent& OnChanged() override { return _onChanged; }

    static void Reflect(Engine::TypeBuilder<Unit>& t);

protected:
    std::string _key;
    int _level = 0;

private:
    OnChangedEvent _onChanged;
};

class Army : public Unit, public virtual IArmy {
public:
    Army() = default;
    explicit Army(std::string key) : Unit(std::move(key)) {}
    // Same key and level, no subscribers.
    static std::shared_ptr<Army> CopyFrom(const IArmy& army);
};

class Building : public Unit, public virtual IBuilding {
public:
    Building() = default;
    explicit Building(std::string key) : Unit(std::move(key)) {}
    // Same key, level and model key; a new placement record with the same values.
    static std::shared_ptr<Building> CopyFrom(const IBuilding& building);

    void UpdateKey(const std::string& key) override { _key = key; }
    // Null until a placement is set or loaded, so callers test it before use. The pointer is
    // shared: writing through it moves this building.
    const std::shared_ptr<TransformData>& GetTransformData() const override { return _transformData; }
    void SetTransformData(std::shared_ptr<TransformData> data) override { _transformData = std::move(data); }
    const std::string& ModelKey() const { return _modelKey; }
    void SetModelKey(std::string key) { _modelKey = std::move(key); }

    static void Reflect(Engine::TypeBuilder<Building>& t);

private:
    std::shared_ptr<TransformData> _transformData;
    std::string _modelKey;
};
