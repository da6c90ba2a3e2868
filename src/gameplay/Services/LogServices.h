#pragma once
// The on-screen gameplay log (GameplayLogPanel), a view of a higher layer found in the UI
// container by type.
#include <string>

namespace TQ::Gameplay::Services {

class ILogPanel {
public:
    virtual ~ILogPanel() = default;
    // Adds one line; the burst of lines stays on screen `showTime` seconds after the last.
    virtual void ShowLog(const std::string& text, float showTime) = 0;
};

}  // namespace TQ::Gameplay::Services
