#pragma once
// Keeps every value in the save file. Deferred writes wait in a queue (the last
// write of a key wins) until SaveCacheToDisk writes them in one atomic write;
// Cache writes go to the cached copy and the disk at once. Loads never see the
// queue. Stored keys are "Slot0_" + key, whatever the slot.
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/savefile/SaveFile.h"
#include "framework/SaveSystem/SaveModuleBase.h"

namespace Game::SaveSystem::Core {

class FileSaveModule : public SaveModuleBase {
public:
    static constexpr const char* KeyPrefix = "Slot0_";

    FileSaveModule() = default;

    static std::string StoredKey(const std::string& key) { return KeyPrefix + key; }
    size_t QueuedCount() const { return _saveQueue.size(); }

    void Save(const std::string& key, const Engine::SaveType& type, const Engine::SaveValue& value,
              const SMSettings& settings) override;
    std::optional<Engine::SaveValue> Load(const std::string& key, const Engine::SaveType& type,
                                          const Engine::SaveValue& defaultValue, const SMSettings& settings) override;
    // From the cached copy only.
    void Delete(const std::string& key, const SMSettings& settings) override;
    // Cached copy, save file, every preference, and the queue: nothing queued
    // before a reset reaches the emptied save.
    void DeleteAll(const SMSettings& settings) override;
    // A failed write keeps the whole queue for the next flush.
    void SaveCacheToDisk(const SMSettings& settings) override;
    void CreateBackup(const SMSettings& settings) override;
    void RestoreBackup(const SMSettings& settings) override;

protected:
    void CreateCacheFile(const SMSettings& settings) override;

private:
    std::optional<Engine::SaveFileSettings> _loadingSettings;
    // In first-queued order; the index finds a key's slot.
    std::vector<std::pair<std::string, Engine::SaveValue>> _saveQueue;
    std::unordered_map<std::string, size_t> _queueIndex;
};

}  // namespace Game::SaveSystem::Core
