#pragma once
// A view found by key path (UIContainer::GetElementByKey).
#include <string>

namespace TQ::UI {

class IUIElementKey {
public:
    virtual ~IUIElementKey() = default;

    virtual const std::string& ElementName() const = 0;
    // The name of the view's scene object.
    virtual const std::string& ObjectName() const = 0;
    virtual void UpdateName(const std::string& name) = 0;
};

}  // namespace TQ::UI
