#pragma once
// A scene system, started once per scene by the SystemHandler's boot.

class SystemHandler;

class ISystem {
public:
    virtual ~ISystem() = default;
    virtual void Initialize(SystemHandler& handler) = 0;
};
