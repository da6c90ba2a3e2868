/*
 * Builds save options and checks custom file paths, asking SMConfig for the default name when none
 * is given.
 */
#include "framework/SaveSystem/SMSettings.h"

#include <memory>
#include <stdexcept>

#include "framework/SaveSystem/SMConfig.h"

namespace Game::SaveSystem::Core {

SMSettings::SMSettings() : _filePath(SMConfig::GetDefaultSaveFile()) {}

SMSettings::SMSettings(const std::string& path) : _filePath(CheckCustomSaveFilePath(path)) {}

SMSettings SMSettings::OfDefaultFile(std::string fileName) {
    // The bare ".json" passes the path check without loading the configuration; the caller's name
    // then replaces it unchecked.
    SMSettings settings(".json");
    settings._filePath = std::move(fileName);
    return settings;
}

std::string SMSettings::CheckCustomSaveFilePath(const std::string& path) {
    if (path.empty()) return SMConfig::GetDefaultSaveFile();
    // The length test keeps size() - 5 from wrapping around on short paths.
    if (path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0) return path;
    throw std::invalid_argument("File path must end with .json");
}

}  // namespace Game::SaveSystem::Core
