#pragma once
// Developer cheats, unlocked by renaming the player's country to the code of the day: the
// configured format with its placeholder replaced by the day of the month. Unlocked, the
// cheat panel's controls get their actions (once a run). Developer builds only; the code is
// never logged.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "framework/SystemHandler/ISystem.h"

class SystemHandler;

namespace TQ::UI {
class CheatPanel;
}

namespace TQ::Cheats {

class CheatSystemConfig : public Engine::Object {
public:
    bool CheatsEnabled = true;
    // Thirteen characters with one number placeholder.
    std::string CodeFormat = "dev-{0}-cheat";

    static void Reflect(Engine::TypeBuilder<CheatSystemConfig>& t);
};

class CheatSystem : public Engine::Component, public ISystem {
public:
    static constexpr int UpgradeLevel = 5;
    static constexpr const char* NextSessionDebugKey = "NextSessionDebug";

    bool Initialized() const { return _initialized; }
    // The format with its placeholder replaced by today's day of the month.
    static std::string GetActualCode(const std::string& format);

    void Initialize(SystemHandler& handler) override;
    void TryInitialize(const std::string& name);
    void UpdateIncomeMultiplier(SystemHandler& handler);
    void SetConfig(std::shared_ptr<CheatSystemConfig> config) { _config = std::move(config); }
    void SetMainArea(Engine::GameObject* area) { _mainArea = area; }

    static void Reflect(Engine::TypeBuilder<CheatSystem>& t);

private:
    void Wire();
    void AddIncome(float seconds);
    void UpgradeArmies();
    void UpgradeBuildings();
    void OpenSkins();
    void SetNoAdsMode(bool on);

    std::shared_ptr<CheatSystemConfig> _config;
    Engine::Ref<Engine::GameObject> _mainArea;
    UI::CheatPanel* _cheatPanel = nullptr;
    SystemHandler* _systemHandler = nullptr;
    bool _initialized = false;
    float _incomeMultiplier = 1.0f;
};

}  // namespace TQ::Cheats
