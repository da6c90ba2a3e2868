#pragma once
// The one door to stored values, by string key. Every call goes to the module
// named by "SMConfig", created on first use. A null settings argument means the
// default settings (deferred writes). Failures never reach the caller: they are
// logged, and a load then gives the caller's default. The running game's manager
// belongs to its SaveLoad (SaveLoad::Saves), which lives across scene loads.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/savefile/SaveValue.h"
#include "framework/SaveSystem/SMSettings.h"
#include "framework/SaveSystem/SaveModuleBase.h"

namespace Game::SaveSystem::Core {

class SaveManager {
public:
    template <class T>
    void Save(const std::string& key, const T& value, const SMSettings* settings = nullptr) {
        const Engine::SaveValue stored = Engine::SaveValue::From(value);
        const Engine::SaveType type = Engine::SaveType::Of<T>();
        Guarded(settings, [&](SaveModuleBase& m, const SMSettings& s) { m.Save(key, type, stored, s); });
    }

    // The stored value, or `defaultValue` when nothing is stored or the read failed.
    template <class T>
    T Load(const std::string& key, const T& defaultValue, const SMSettings* settings = nullptr) {
        const Engine::SaveType type = Engine::SaveType::Of<T>();
        Engine::SaveValue def;
        if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) def = Engine::SaveValue::From(defaultValue);
        T result = defaultValue;
        Guarded(settings, [&](SaveModuleBase& m, const SMSettings& s) {
            auto stored = m.Load(key, type, def, s);
            if (!stored) return;
            try {
                result = stored->template As<T>();
            } catch (const Engine::SaveCastError& e) {
                throw Engine::SaveCastError(std::string(e.what()) + " (key " + key + ")");
            }
        });
        return result;
    }

    void DeleteKey(const std::string& key, const SMSettings* settings = nullptr);
    void DeleteAll(const SMSettings* settings = nullptr);
    // A record that outlives a save reset (purchases made and granted): DeleteAllButKept
    // leaves it as it was. Registering a key again changes nothing.
    template <class T>
    void KeepOnReset(const std::string& key) {
        KeepOnReset(key, Engine::SaveType::Of<T>());
    }
    void KeepOnReset(const std::string& key, const Engine::SaveType& type);
    bool KeptOnReset(const std::string& key) const;
    // DeleteAll, then every kept record that was stored written back and flushed.
    void DeleteAllButKept(const SMSettings* settings = nullptr);
    // Writes the deferred values.
    void SaveCacheToDisk(const SMSettings* settings = nullptr);
    void CreateBackup(const SMSettings* settings = nullptr);
    void RestoreBackup(const SMSettings* settings = nullptr);

    // The module in use, created when there is none yet.
    SaveModuleBase& Module();
    // The shared settings for values that must reach the disk at once (Cache).
    const SMSettings* DefaultCacheSettings();

private:
    using Operation = std::function<void(SaveModuleBase&, const SMSettings&)>;

    void CheckDefaults(const SMSettings*& settings);
    // Runs the operation; on failure restores the backup and retries once when the
    // protection is on. False when it failed in the end.
    bool Guarded(const SMSettings* settings, const Operation& operation);
    // Logs failures only.
    void Logged(const SMSettings* settings, const Operation& operation);
    // The configured default file name, read once.
    const std::string& DefaultSaveFile();

    std::unique_ptr<SaveModuleBase> _saveModule;
    bool _initialized = false;
    bool _useBackupFilesProtection = false;
    std::optional<std::string> _defaultSaveFile;
    std::unique_ptr<SMSettings> _defaultSettings;
    std::unique_ptr<SMSettings> _defaultCacheSettings;
    std::vector<std::pair<std::string, Engine::SaveType>> _keptOnReset;
};

}  // namespace Game::SaveSystem::Core
