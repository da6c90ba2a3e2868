#pragma once
// Marker of every component an EntitySystem hosts. The other component interfaces
// derive from it virtually, so a component implementing several holds it once.
// Interfaces do not derive from Engine::Object; the classes that implement them do.

class IEntityComponent {
public:
    virtual ~IEntityComponent() = default;
};
