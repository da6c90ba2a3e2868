#pragma once
// The graphics switch's frame-rate target: the higher rate with graphics on, the lower one
// off, set at start and at every change of the switch. The border material that goes with
// the switch is picked by SelectionBorderMaterialController, which also keeps the filters'
// materials, so this component writes no renderer.
#include "engine/core/TypeRegistry.h"
#include "engine/scene/WeakRef.h"
#include "framework/Settings/SettingsSystem.h"
#include "world/Planet/IPlanetComponent.h"

namespace TQ::Gameplay::Planet {

class SettingMaterialHandler : public Engine::Object, public IPlanetComponentInit, public TQ::Settings::Settingable {
public:
    ~SettingMaterialHandler() override;

    void Init(PlanetSystem& planet) override;
    // Reads the switch (on while none is stored) and sets the application's target.
    void UpdateMaterial();

    int MinTargetFrameRate() const { return _minTargetFrameRate; }
    int MaxTargetFrameRate() const { return _maxTargetFrameRate; }
    void SetSettingType(std::string type) { settingType = std::move(type); }

    static void Reflect(Engine::TypeBuilder<SettingMaterialHandler>& t);

private:
    int _minTargetFrameRate = 45;
    int _maxTargetFrameRate = 60;
    Engine::WeakRef<TQ::Settings::SettingsSystem> _settings;
    Engine::ListenerId _listener = 0;
};

}  // namespace TQ::Gameplay::Planet
