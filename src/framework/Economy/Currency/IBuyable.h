#pragma once
#include <string>

#include "framework/Economy/Base/IItem.h"
#include "framework/Economy/Currency/ResourceValue.h"

namespace TQ::Gameplay::Base {

// A catalogue item with a price. Icons are sprite resource paths.
class IBuyable : public IItem {
public:
    virtual bool Explored() const = 0;
    virtual const std::string& Icon() const = 0;
    virtual const std::string& DisplayName() const = 0;
    virtual const Currency::ResourceValue& Price() const = 0;
};

}  // namespace TQ::Gameplay::Base
