/*
 * Turns save calls into work on one save file, by a route that depends on the save location.
 * Values for PersistentData gather in a queue until SaveCacheToDisk, while others are written
 * through at once. Both routes rest on _loadingSettings, which CreateCacheFile fills on first need
 * and DeleteAll drops. _saveQueue and _queueIndex describe the same entries, so they must change
 * together.
 */
#include "framework/SaveSystem/FileSaveModule.h"

#include "engine/core/TypeReflection.h"
#include "engine/prefs/Prefs.h"

namespace Game::SaveSystem::Core {

// Works once: later calls return early until DeleteAll resets _loadingSettings. Callers
// dereference _loadingSettings without a test, so this has to run first.
void FileSaveModule::CreateCacheFile(const SMSettings&) {
    if (_loadingSettings) return;
    Engine::SaveFile::CacheFile();
    _loadingSettings = Engine::SaveFileSettings::CacheOf(std::string(Engine::SaveFile::DefaultFileName));
}

void FileSaveModule::Save(const std::string& key, const Engine::SaveType&, const Engine::SaveValue& value,
                          const SMSettings& settings) {
    CreateCacheFile(settings);
    const std::string stored = StoredKey(key);
    if (settings.SaveLocation() != SMSettings::Location::PersistentData) {
        Engine::SaveFile::Save(stored, value, *_loadingSettings);
        Engine::SaveFile::StoreCachedFile(_loadingSettings->path);
        return;
    }
    // The size is read before the append, so it is the position the new entry will get. Saving a,
    // b, a gives positions 0 and 1, then finds 0 again and overwrites that value in place.
    auto [it, added] = _queueIndex.try_emplace(stored, _saveQueue.size());
    if (added) _saveQueue.emplace_back(stored, value);
    else _saveQueue[it->second].second = value;
}

std::optional<Engine::SaveValue> FileSaveModule::Load(const std::string& key, const Engine::SaveType&,
                                                      const Engine::SaveValue&, const SMSettings& settings) {
    CreateCacheFile(settings);
    const std::string stored = StoredKey(key);
    // Only the Cache location reads with the cached settings; otherwise settings built from the
    // path alone are passed.
    if (settings.SaveLocation() == SMSettings::Location::Cache) return Engine::SaveFile::Load(stored, *_loadingSettings);
    return Engine::SaveFile::Load(stored, Engine::SaveFileSettings{_loadingSettings->path});
}

void FileSaveModule::Delete(const std::string& key, const SMSettings& settings) {
    CreateCacheFile(settings);
    Engine::SaveFile::DeleteKey(StoredKey(key), *_loadingSettings);
}

void FileSaveModule::DeleteAll(const SMSettings& settings) {
    CreateCacheFile(settings);
    Engine::SaveFile::DeleteFile(*_loadingSettings);
    Engine::SaveFile::DeleteFile(Engine::SaveFileSettings{_loadingSettings->path});
    Engine::Prefs::DeleteAll();
    Engine::Prefs::Save();
    _saveQueue.clear();
    _queueIndex.clear();
    // Comes last because the deletions above need the path; the next call then caches the file
    // anew.
    _loadingSettings.reset();
}

void FileSaveModule::SaveCacheToDisk(const SMSettings& settings) {
    if (_saveQueue.empty()) return;
    CreateCacheFile(settings);
    Engine::SaveFile::Save(_saveQueue, Engine::SaveFileSettings{_loadingSettings->path});
    // Not reached if the write above throws, which is how the queue survives a failure.
    _saveQueue.clear();
    _queueIndex.clear();
    // Caches the file again so that later Cache loads find the values just flushed.
    Engine::SaveFile::CacheFile(_loadingSettings->path);
}

void FileSaveModule::CreateBackup(const SMSettings& settings) {
    CreateCacheFile(settings);
    Engine::SaveFile::CreateBackup(_loadingSettings->path);
}

void FileSaveModule::RestoreBackup(const SMSettings& settings) {
    CreateCacheFile(settings);
    Engine::SaveFile::RestoreBackup(_loadingSettings->path);
}

}  // namespace Game::SaveSystem::Core

ENGINE_TYPE(Game::SaveSystem::Core::FileSaveModule, "Game.SaveSystem.Core.FileSaveModule",
            Game::SaveSystem::Core::SaveModuleBase);
