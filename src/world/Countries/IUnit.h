#pragma once
// Levelled units of a region: army types and buildings.
#include <memory>

#include "framework/Economy/Base/IChangeNotifier.h"
#include "framework/Economy/Base/IItem.h"
#include "world/Countries/TransformData.h"

class IUnit : public virtual TQ::Gameplay::Base::IItem, public virtual TQ::Gameplay::Base::IChangeNotifier {
public:
    virtual int Level() const = 0;
    // Stores max(level, 0) and raises OnChanged, also when the level did not change.
    virtual void SetLevel(int level) = 0;
    // Stores max(level, 0) without an event.
    virtual void SilentSetLevel(int level) = 0;
};

class IArmy : public virtual IUnit {};

class IBuilding : public virtual IUnit {
public:
    virtual void UpdateKey(const std::string& key) = 0;
    // Shared with the save record made from the building; may be null.
    virtual const std::shared_ptr<TransformData>& GetTransformData() const = 0;
    virtual void SetTransformData(std::shared_ptr<TransformData> data) = 0;
};
