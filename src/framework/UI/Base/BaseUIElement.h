#pragma once
// Base of the keyed views: an authored element name next to the object's own name.
#include <string>

#include "engine/scene/Component.h"
#include "framework/UI/Base/IUIElementKey.h"

namespace TQ::UI {

class BaseUIElement : public Engine::Component, public IUIElementKey {
public:
    const std::string& ElementName() const override { return _elementName; }
    const std::string& ObjectName() const override;
    void UpdateName(const std::string& name) override { _elementName = name; }

    static void Reflect(Engine::TypeBuilder<BaseUIElement>& t);

protected:
    BaseUIElement() = default;

private:
    std::string _elementName;
};

}  // namespace TQ::UI
