#pragma once
// The planet's automatic-conquest switch (AutoConquer, beside the battle visual).
namespace TQ::Gameplay::Services {

class IAutoConquer {
public:
    virtual ~IAutoConquer() = default;
    virtual void UpdateState(bool on) = 0;
};

}  // namespace TQ::Gameplay::Services
