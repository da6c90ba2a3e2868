#pragma once
// Keeps simple values (int, float, string, bool) in the preference store under
// "SLOT{slot}-{key}". Records and dates are refused; there is no cached copy.
#include <string>

#include "framework/SaveSystem/SaveModuleBase.h"

namespace Game::SaveSystem::Core {

class PrefstoreSaveModule : public SaveModuleBase {
public:
    enum class SaveType { NotSupported = 0, Int = 1, Float = 2, String = 3, Bool = 4 };

    PrefstoreSaveModule() = default;

    static std::string StoredKey(const std::string& key, int slot);
    static SaveType IsTypeSupported(const Engine::SaveType& type);

    void Save(const std::string& key, const Engine::SaveType& type, const Engine::SaveValue& value,
              const SMSettings& settings) override;
    std::optional<Engine::SaveValue> Load(const std::string& key, const Engine::SaveType& type,
                                          const Engine::SaveValue& defaultValue, const SMSettings& settings) override;
    void Delete(const std::string& key, const SMSettings& settings) override;
    void DeleteAll(const SMSettings& settings) override;
    void SaveCacheToDisk(const SMSettings& settings) override;
    void CreateBackup(const SMSettings& settings) override;
    void RestoreBackup(const SMSettings& settings) override;

protected:
    void CreateCacheFile(const SMSettings& settings) override;
};

}  // namespace Game::SaveSystem::Core
