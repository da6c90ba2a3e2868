/*
 * Maps typed save calls onto the preference store's int, float and string entries. Save and Load
 * both build the stored key from the slot and sort the type through IsTypeSupported, so a value
 * must be loaded with the slot and type it was saved with. Calls that need a cached copy or a
 * backup only log; Delete and DeleteAll also refuse to act for the Cache location, while Save and
 * Load warn and go on.
 */
#include "framework/SaveSystem/PrefstoreSaveModule.h"

#include <fmt/format.h>

#include "engine/core/TypeReflection.h"
#include "engine/prefs/Prefs.h"
#include "framework/SaveSystem/SMLogger.h"

namespace Game::SaveSystem::Core {
namespace {
constexpr const char* NoCache = "PrefstoreSaveModule does not support cache files.";
constexpr const char* NoBackup = "PrefstoreSaveModule does not support backup files.";

void NotSupported(const std::string& typeName) {
    SMLogger::LogError(fmt::format("Type {0} is not supported by PrefstoreSaveModule", typeName));
}
}  // namespace

// The slot is part of the key, so equal keys in different slots stay apart: key "gold" in slot 2
// becomes "SLOT2-gold".
std::string PrefstoreSaveModule::StoredKey(const std::string& key, int slot) {
    return fmt::format("SLOT{0}-{1}", slot, key);
}

// Looks only at the type's C++ kind. A kind added here also needs a case in Save and in both
// switches of Load.
PrefstoreSaveModule::SaveType PrefstoreSaveModule::IsTypeSupported(const Engine::SaveType& type) {
    using Cpp = Engine::SaveType::Cpp;
    switch (type.cpp) {
        case Cpp::Int: return SaveType::Int;
        case Cpp::Float: return SaveType::Float;
        case Cpp::String: return SaveType::String;
        case Cpp::Bool: return SaveType::Bool;
        default: return SaveType::NotSupported;
    }
}

void PrefstoreSaveModule::Save(const std::string& key, const Engine::SaveType& type, const Engine::SaveValue& value,
                               const SMSettings& settings) {
    if (settings.SaveLocation() == SMSettings::Location::Cache) SMLogger::LogWarning(NoCache);
    const std::string stored = StoredKey(key, settings.SaveSlot());
    switch (IsTypeSupported(type)) {
        // Logs the type's name and stores nothing; the caller gets no other sign of the refusal.
        case SaveType::NotSupported: NotSupported(type.name); return;
        case SaveType::Int: Engine::Prefs::SetInt(stored, static_cast<int>(value.AsInt())); return;
        case SaveType::Float: Engine::Prefs::SetFloat(stored, static_cast<float>(value.AsFloat())); return;
        case SaveType::String: Engine::Prefs::SetString(stored, value.AsString()); return;
        // The store is given no bool here, so true becomes 1 and false 0; Load turns them back.
        case SaveType::Bool: Engine::Prefs::SetInt(stored, value.AsBool() ? 1 : 0); return;
    }
}

std::optional<Engine::SaveValue> PrefstoreSaveModule::Load(const std::string& key, const Engine::SaveType& type,
                                                           const Engine::SaveValue& givenDefault,
                                                           const SMSettings& settings) {
    if (settings.SaveLocation() == SMSettings::Location::Cache) SMLogger::LogWarning(NoCache);
    const std::string stored = StoredKey(key, settings.SaveSlot());
    // No default given: only a stored value answers.
    Engine::SaveValue defaultValue = givenDefault;
    // A null default means the caller wants to know whether a value exists, so a missing key gives
    // nullopt. With a default given, a missing key gives that default instead.
    if (defaultValue.IsNull()) {
        if (!Engine::Prefs::HasKey(stored)) return std::nullopt;
        // The getters below need a default of the right type even though the key is known to
        // exist, so a zero, empty or false one is made up.
        switch (IsTypeSupported(type)) {
            case SaveType::Int: defaultValue = Engine::SaveValue::Int(0); break;
            case SaveType::Float: defaultValue = Engine::SaveValue::Float(0); break;
            case SaveType::String: defaultValue = Engine::SaveValue::String(""); break;
            case SaveType::Bool: defaultValue = Engine::SaveValue::Bool(false); break;
            // An unsupported type keeps its null default; the next switch refuses it before any
            // default is read.
            default: break;
        }
    }
    switch (IsTypeSupported(type)) {
        case SaveType::NotSupported: NotSupported(type.name); return std::nullopt;
        case SaveType::Int:
            return Engine::SaveValue::Int(Engine::Prefs::GetInt(stored, static_cast<int>(defaultValue.AsInt())));
        case SaveType::Float:
            return Engine::SaveValue::Float(Engine::Prefs::GetFloat(stored, static_cast<float>(defaultValue.AsFloat())));
        case SaveType::String: return Engine::SaveValue::String(Engine::Prefs::GetString(stored, defaultValue.AsString()));
        case SaveType::Bool:
            // Only 1 counts as true, so an int 2 stored under the same key would load as false.
            return Engine::SaveValue::Bool(Engine::Prefs::GetInt(stored, defaultValue.AsBool() ? 1 : 0) == 1);
    }
    return std::nullopt;
}

void PrefstoreSaveModule::Delete(const std::string& key, const SMSettings& settings) {
    if (settings.SaveLocation() == SMSettings::Location::Cache) {
        SMLogger::LogError(NoCache);
        return;
    }
    Engine::Prefs::DeleteKey(StoredKey(key, settings.SaveSlot()));
}

// Clears the whole preference store, other slots and entries of other code included, and saves it
// at once. Delete removes a single key and leaves the saving to a later call.
void PrefstoreSaveModule::DeleteAll(const SMSettings& settings) {
    if (settings.SaveLocation() == SMSettings::Location::Cache) {
        SMLogger::LogError(NoCache);
        return;
    }
    Engine::Prefs::DeleteAll();
    Engine::Prefs::Save();
}

void PrefstoreSaveModule::CreateCacheFile(const SMSettings&) { SMLogger::LogWarning(NoCache); }
void PrefstoreSaveModule::SaveCacheToDisk(const SMSettings&) {
    SMLogger::LogWarning(NoCache);
    // No cache: the preference file is this module's disk.
    Engine::Prefs::Save();
}
void PrefstoreSaveModule::CreateBackup(const SMSettings&) { SMLogger::LogWarning(NoBackup); }
void PrefstoreSaveModule::RestoreBackup(const SMSettings&) { SMLogger::LogWarning(NoBackup); }

}  // namespace Game::SaveSystem::Core

ENGINE_TYPE(Game::SaveSystem::Core::PrefstoreSaveModule, "Game.SaveSystem.Core.PrefstoreSaveModule",
            Game::SaveSystem::Core::SaveModuleBase);
