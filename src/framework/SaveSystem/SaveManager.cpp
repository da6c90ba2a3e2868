/*
 * Passes storage calls to one module, created on first use, and turns their exceptions into log
 * entries. Saves, loads and deletes go through Guarded, which can restore the backup and try a
 * second time; flushing and the backup calls go through Logged, which tries once. Both run
 * CheckDefaults first, so the module, the default settings and the backup flag are in place before
 * an operation starts.
 */
#include "framework/SaveSystem/SaveManager.h"

#include "framework/SaveSystem/SMConfig.h"
#include "framework/SaveSystem/SMLogger.h"

namespace Game::SaveSystem::Core {

const std::string& SaveManager::DefaultSaveFile() {
    if (!_defaultSaveFile) _defaultSaveFile = SMConfig::GetDefaultSaveFile();
    return *_defaultSaveFile;
}

const SMSettings* SaveManager::DefaultCacheSettings() {
    // A separate object from _defaultSettings, so that setting the location to Cache leaves the
    // shared defaults as they are.
    if (!_defaultCacheSettings) {
        _defaultCacheSettings = std::make_unique<SMSettings>(SMSettings::OfDefaultFile(DefaultSaveFile()));
        _defaultCacheSettings->SetSaveLocation(SMSettings::Location::Cache);
    }
    return _defaultCacheSettings.get();
}

// Takes the pointer by reference: a null one is replaced by the default settings, which is why
// callers may dereference it afterwards. The replacement stays owned by the manager.
void SaveManager::CheckDefaults(const SMSettings*& settings) {
    if (!_saveModule) _saveModule = SMConfig::GetNewSaveModuleInstance();
    if (!_defaultSettings) _defaultSettings = std::make_unique<SMSettings>(SMSettings::OfDefaultFile(DefaultSaveFile()));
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

// The operation can run twice, so whatever it captures must bear a repeat. Load meets this by
// assigning its result only once the value has been read and converted.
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
    // Reached only when the first attempt failed and the protection is on. The restore has to come
    // before the second attempt, which would otherwise meet the same stored data.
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
    // Null: the default settings, the same values as a fresh default object.
    Guarded(settings, [](SaveModuleBase& m, const SMSettings& s) { m.DeleteAll(s); });
}

// The first registration wins: a later call with the same key but another type leaves the first
// type in place, and that type is used to read and write the record on a reset.
void SaveManager::KeepOnReset(const std::string& key, const Engine::SaveType& type) {
    if (KeptOnReset(key)) return;
    _keptOnReset.emplace_back(key, type);
}

bool SaveManager::KeptOnReset(const std::string& key) const {
    for (const auto& [k, type] : _keptOnReset)
        if (k == key) return true;
    return false;
}

void SaveManager::DeleteAllButKept(const SMSettings* settings) {
    // Deferred writes of a kept record reach the file first, so the copy below is current.
    SaveCacheToDisk(settings);
    // Each entry holds an index into _keptOnReset, which supplies key and type again for writing
    // back. With three registered keys of which the second is not stored, the indexes are 0 and 2.
    std::vector<std::pair<size_t, Engine::SaveValue>> kept;
    for (size_t i = 0; i < _keptOnReset.size(); ++i) {
        const auto& [key, type] = _keptOnReset[i];
        Guarded(settings, [&](SaveModuleBase& m, const SMSettings& s) {
            // The entry is added only after Load has returned, so a failed first attempt followed
            // by a retry does not add it twice.
            if (auto value = m.Load(key, type, Engine::SaveValue(), s)) kept.emplace_back(i, std::move(*value));
        });
    }
    // The deletion stands between copying and writing back; earlier it would leave nothing to
    // copy, later it would remove the restored records.
    DeleteAll(settings);
    for (const auto& [i, value] : kept) {
        const auto& [key, type] = _keptOnReset[i];
        Guarded(settings, [&](SaveModuleBase& m, const SMSettings& s) { m.Save(key, type, value, s); });
    }
    if (!kept.empty()) SaveCacheToDisk(settings);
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
