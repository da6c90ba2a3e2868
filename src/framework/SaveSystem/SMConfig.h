#pragma once
// The save configuration asset ("SMConfig"): which module stores the game's
// values, the default save-file name and whether failed calls restore the backup.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/SaveSystem/DrawableType.h"
#include "framework/SaveSystem/SaveModuleBase.h"

namespace Game::SaveSystem::Core {

class SMConfig : public Engine::Object {
public:
    static constexpr const char* ResourcePath = "SMConfig";
    static constexpr const char* MissingMessage = "SMConfig asset not found in Resources.";

    SMConfig();

    // The module class named by the asset, or null when it names none that exists.
    const Engine::TypeInfo* ActiveSaveModuleType() const { return _activeSaveModule.Resolve(); }
    const std::string& DefaultSaveFile() const { return _defaultSaveFile; }

    // Each loads the asset; a missing asset is logged as an error each time.
    // A new instance of the configured module; FileSaveModule when the asset is
    // missing or names no usable module, since no other module takes records.
    static std::unique_ptr<SaveModuleBase> GetNewSaveModuleInstance();
    static std::string GetDefaultSaveFile();
    static bool UseBackupFilesProtection();

    static void Reflect(Engine::TypeBuilder<SMConfig>& t);

private:
    static std::shared_ptr<SMConfig> LoadAsset();

    std::string _defaultSaveFile = "save.json";
    bool _useBackupFilesProtection = false;
    DrawableType<SaveModuleBase> _activeSaveModule;
    std::vector<std::shared_ptr<SaveModuleBase>> _modules;
};

}  // namespace Game::SaveSystem::Core
