/*
 * Turns one stored on/off setting into the application's target frame rate. Init hooks a listener
 * to the settings system and applies the rate once; from then on a change whose key equals
 * settingType applies it again. The destructor takes the listener off.
 */
#include "presentation/Planet/SettingMaterialHandler.h"

#include "engine/app/Application.h"
#include "engine/core/TypeReflection.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

ENGINE_TYPE(SettingMaterialHandler, "TQ.Gameplay.Planet.SettingMaterialHandler", IPlanetComponentInit);

void SettingMaterialHandler::Reflect(Engine::TypeBuilder<SettingMaterialHandler>& t) {
    t.Field("_minTargetFrameRate", &SettingMaterialHandler::_minTargetFrameRate)
        .Field("_maxTargetFrameRate", &SettingMaterialHandler::_maxTargetFrameRate)
        .Custom([](SettingMaterialHandler& h, const Engine::Json& j) {
            // settingType is inherited, so it is read by hand here; a missing or non-string entry
            // leaves the current value.
            if (auto it = j.find("settingType"); it != j.end() && it->is_string()) h.settingType = it->get<std::string>();
        });
}

SettingMaterialHandler::~SettingMaterialHandler() {
    // The listener captures this, so it must not outlive the handler.
    if (auto* settings = _settings.Get()) settings->OnValueChanged.Remove(_listener);
}

void SettingMaterialHandler::Init(PlanetSystem& planet) {
    SystemHandler* systems = planet.Systems();
    auto* settings = systems ? systems->GetSystemOfType<TQ::Settings::SettingsSystem>() : nullptr;
    // Dropping the old listener first keeps a repeated Init from reacting twice to one change.
    if (auto* old = _settings.Get()) old->OnValueChanged.Remove(_listener);
    _settings = settings;
    if (settings)
        _listener = settings->OnValueChanged += [this](const std::string& key) {
            if (key == settingType) UpdateMaterial();
        };
    // Runs without a settings system too, since LoadSetting is static.
    UpdateMaterial();
}

void SettingMaterialHandler::UpdateMaterial() {
    bool on = TQ::Settings::SettingsSystem::LoadSetting(settingType, true);
    Engine::Application::SetTargetFrameRate(on ? _maxTargetFrameRate : _minTargetFrameRate);
}

}  // namespace TQ::Gameplay::Planet
