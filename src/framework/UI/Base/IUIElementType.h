#pragma once
// Marker of a view that controllers find by class (UIContainer::GetElementByType).

namespace TQ::UI {

class IUIElementType {
public:
    virtual ~IUIElementType() = default;
};

}  // namespace TQ::UI
