#include "framework/SaveSystem/SaveManager.h"

#include "framework/SaveSystem/SMConfig.h"
#include "framework/SaveSystem/SMLogger.h"

namespace Game::SaveSystem::Core {

std::unique_ptr<SaveModuleBase> SaveManager::_saveModule;
bool SaveManager::_initialized = false;
bool SaveManager::_useBackupFilesProtection = false;
std::unique_ptr<SMSettings> SaveManager::_defaultSettings;

void SaveManager::CheckDefaults(const SMSettings*& settings) {
    if (!_saveModule) _saveModule = SMConfig::GetNewSaveModuleInstance();
    if (!_defaultSettings) _defaultSettings = std::make_unique<SMSettings>();
    if (!settings) settings = _defaultSettings.get();
    if (!_initialized) {
        _useBackupFilesProtection = SMConfig::UseBackupFilesProtection();
        _initialized = true;
    }
}

SaveModuleBase& SaveManager::Module() {
    const SMSettings* settings = nullptr;
    CheckDefaults(settings);
    return *_saveModule;
}

void SaveManager::Shutdown() {
    _saveModule.reset();
    _defaultSettings.reset();
    _initialized = false;
    _useBackupFilesProtection = false;
}

bool SaveManager::Guarded(const SMSettings* settings, const Operation& operation) {
    CheckDefaults(settings);
    try {
        operation(*_saveModule, *settings);
        return true;
    } catch (const std::exception& e) {
        if (!_useBackupFilesProtection) {
            SMLogger::LogError(e.what());
            return false;
        }
        SMLogger::LogError(e.what());
    }
    _saveModule->RestoreBackup(*settings);
    try {
        operation(*_saveModule, *settings);
        return true;
    } catch (const std::exception& e) {
        // An exception leaving here would end the game; the caller gets its default.
        SMLogger::LogError(e.what());
        return false;
    }
}

void SaveManager::Logged(const SMSettings* settings, const Operation& operation) {
    CheckDefaults(settings);
    try {
        operation(*_saveModule, *settings);
    } catch (const std::exception& e) {
        SMLogger::LogError(e.what());
    }
}

void SaveManager::DeleteKey(const std::string& key, const SMSettings* settings) {
    Guarded(settings, [&](SaveModuleBase& m, const SMSettings& s) { m.Delete(key, s); });
}

void SaveManager::DeleteAll(const SMSettings* settings) {
    const SMSettings fresh("");
    Guarded(settings ? settings : &fresh, [](SaveModuleBase& m, const SMSettings& s) { m.DeleteAll(s); });
}

void SaveManager::SaveCacheToDisk(const SMSettings* settings) {
    Logged(settings, [](SaveModuleBase& m, const SMSettings& s) { m.SaveCacheToDisk(s); });
}

void SaveManager::CreateBackup(const SMSettings* settings) {
    Logged(settings, [](SaveModuleBase& m, const SMSettings& s) { m.CreateBackup(s); });
}

void SaveManager::RestoreBackup(const SMSettings* settings) {
    Logged(settings, [](SaveModuleBase& m, const SMSettings& s) { m.RestoreBackup(s); });
}

}  // namespace Game::SaveSystem::Core
