#pragma once
// An on/off switch. A click flips it; SetIsOn raises onValueChanged with the new value when
// it changes. The graphic (a check mark) is shown while on.
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;

    Event<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    Graphic* CheckGraphic() const;

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetCheckGraphic(Graphic* g);

    void OnPointerClick(const PointerEventData& e) override;
    void OnEnable() override;
    static void Reflect(TypeBuilder<Toggle>& t);

private:
    void ShowCheck();

    bool _isOn = false;
    Ref<Graphic> _graphic;
};

}  // namespace Engine
