#pragma once
// Per-call save options: whether a write waits for the next flush or goes to the
// cached copy and the disk at once, and the slot of the preference module's keys.
#include <string>

namespace Game::SaveSystem::Core {

class SMSettings {
public:
    enum class Location { PersistentData = 0, Cache = 1 };

    // The default save file of the configuration.
    SMSettings();
    // Throws std::invalid_argument "File path must end with .json" for other paths.
    explicit SMSettings(const std::string& path);
    // Settings for the configuration's default file, whose name the caller has read.
    static SMSettings OfDefaultFile(std::string fileName);

    // Empty gives the configuration's default file name; anything else must end with ".json".
    // The save manager holds the shared write-through settings (SaveManager::DefaultCacheSettings).
    static std::string CheckCustomSaveFilePath(const std::string& path);

    // Carried only; the modules always use the store's default file.
    const std::string& FilePath() const { return _filePath; }
    Location SaveLocation() const { return _saveLocation; }
    int SaveSlot() const { return _saveSlot; }

    void SetSaveLocation(Location location) { _saveLocation = location; }
    void SetSaveSlot(int slot) { _saveSlot = slot; }

private:
    std::string _filePath;
    Location _saveLocation = Location::PersistentData;
    int _saveSlot = 0;
};

}  // namespace Game::SaveSystem::Core
