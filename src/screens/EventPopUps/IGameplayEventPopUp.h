#pragma once
// One kind of gameplay event pop-up: the bus code it answers to, how long it lives, and how
// it makes its label and the pivot the label follows from the event's arguments.
#include <string>

#include "engine/scene/Template.h"
#include "framework/EntitySystem/IEntityComponent.h"
#include "gameplay/Base/IEventCreator.h"

class SystemHandler;

namespace Engine {
class GameObject;
}

namespace TQ::UI {

class EventPopUpPanel;

class IGameplayEventPopUp : public virtual IEntityComponent {
public:
    virtual std::string EventCode() const = 0;
    virtual float LifeTime() const = 0;
    virtual bool HasBinding() const = 0;
    // The label made from the template, and its new pivot; null (and no pivot) when the
    // event cannot be shown.
    virtual EventPopUpPanel* Create(const Engine::TemplateRef& panelTemplate, SystemHandler& systems, Engine::GameObject*& pivot,
                                    const TQ::Gameplay::Base::EventArgs& args) = 0;
};

}  // namespace TQ::UI
