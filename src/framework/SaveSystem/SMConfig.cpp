/*
 * Reads the configuration asset and builds the save module it names. The static getters each go
 * through LoadAsset and have their own fallback, so callers get a usable answer even without an
 * asset.
 */
#include "framework/SaveSystem/SMConfig.h"

#include "engine/assets/Assets.h"
#include "engine/core/TypeReflection.h"
#include "framework/SaveSystem/FileSaveModule.h"
#include "framework/SaveSystem/PrefstoreSaveModule.h"
#include "framework/SaveSystem/SMLogger.h"

namespace Game::SaveSystem::Core {

// The name must match the one PrefstoreSaveModule registers with ENGINE_TYPE, because the class is
// looked up by that text. It is the default for an asset object; without any asset,
// GetNewSaveModuleInstance picks FileSaveModule instead.
SMConfig::SMConfig() : _activeSaveModule("Game.SaveSystem.Core.PrefstoreSaveModule") {
    _modules.push_back(std::make_shared<FileSaveModule>());
    _modules.push_back(std::make_shared<PrefstoreSaveModule>());
}

void SMConfig::Reflect(Engine::TypeBuilder<SMConfig>& t) {
    t.Field("_defaultSaveFile", &SMConfig::_defaultSaveFile)
        .Field("_useBackupFilesProtection", &SMConfig::_useBackupFilesProtection)
        .Field("_activeSaveModule", &SMConfig::_activeSaveModule);
}

std::shared_ptr<SMConfig> SMConfig::LoadAsset() {
    if (!Engine::Assets::Exists(ResourcePath)) return nullptr;
    return Engine::Assets::Load<SMConfig>(ResourcePath);
}

std::unique_ptr<SaveModuleBase> SMConfig::GetNewSaveModuleInstance() {
    auto config = LoadAsset();
    if (!config) {
        SMLogger::LogError(MissingMessage);
        return std::make_unique<FileSaveModule>();
    }
    const Engine::TypeInfo* type = config->ActiveSaveModuleType();
    if (!type) {
        SMLogger::LogError("SMConfig names no save module class: \"" + config->_activeSaveModule.TypeName +
                           "\"; using Game.SaveSystem.Core.FileSaveModule.");
        return std::make_unique<FileSaveModule>();
    }
    SMLogger::Log(type->fullName);
    auto object = Engine::TypeRegistry::Instance().Create(type->fullName);
    auto* module = dynamic_cast<SaveModuleBase*>(object.get());
    // An object of another class fails the cast and is destroyed with its owner on return.
    if (!module) return std::make_unique<FileSaveModule>();
    // Ownership moves to the base-class pointer only after the cast has succeeded; without the
    // release the module would be deleted twice.
    object.release();
    return std::unique_ptr<SaveModuleBase>(module);
}

std::string SMConfig::GetDefaultSaveFile() {
    auto config = LoadAsset();
    if (!config) {
        SMLogger::LogError(MissingMessage);
        // The same name as the initial value of _defaultSaveFile, so a missing asset and an
        // untouched one agree.
        return "save.json";
    }
    return config->_defaultSaveFile;
}

bool SMConfig::UseBackupFilesProtection() {
    auto config = LoadAsset();
    if (!config) {
        SMLogger::LogError(MissingMessage);
        return false;
    }
    return config->_useBackupFilesProtection;
}

}  // namespace Game::SaveSystem::Core

ENGINE_TYPE(Game::SaveSystem::Core::SMConfig, "Game.SaveSystem.Core.SMConfig", Engine::Object);
