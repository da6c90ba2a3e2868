#pragma once
// A storage behind the save manager. Values arrive type-erased (Engine::SaveValue)
// with the caller's C++ type described by Engine::SaveType, so one virtual
// operation serves every value type.
#include <optional>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/savefile/SaveValue.h"
#include "framework/SaveSystem/SMSettings.h"

namespace Game::SaveSystem::Core {

class SaveModuleBase : public Engine::Object {
public:
    SaveModuleBase() = default;

    // `type` describes the caller's C++ type of `value`.
    virtual void Save(const std::string& key, const Engine::SaveType& type, const Engine::SaveValue& value,
                      const SMSettings& settings) = 0;
    // The stored value, or nullopt for "use the caller's default". `defaultValue`
    // is set for the simple types only (bool, numbers, text).
    virtual std::optional<Engine::SaveValue> Load(const std::string& key, const Engine::SaveType& type,
                                                  const Engine::SaveValue& defaultValue,
                                                  const SMSettings& settings) = 0;
    virtual void Delete(const std::string& key, const SMSettings& settings) = 0;
    virtual void DeleteAll(const SMSettings& settings) = 0;

protected:
    virtual void CreateCacheFile(const SMSettings& settings) = 0;

public:
    virtual void SaveCacheToDisk(const SMSettings& settings) = 0;
    virtual void CreateBackup(const SMSettings& settings) = 0;
    virtual void RestoreBackup(const SMSettings& settings) = 0;
};

}  // namespace Game::SaveSystem::Core
