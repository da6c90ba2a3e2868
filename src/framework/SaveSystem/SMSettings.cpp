#include "framework/SaveSystem/SMSettings.h"

#include <memory>
#include <stdexcept>

#include "framework/SaveSystem/SMConfig.h"

namespace Game::SaveSystem::Core {

std::string SMSettings::_defaultSaveFile;

const std::string& SMSettings::DefaultSaveFile() {
    if (_defaultSaveFile.empty()) _defaultSaveFile = SMConfig::GetDefaultSaveFile();
    return _defaultSaveFile;
}

SMSettings::SMSettings() : _filePath(DefaultSaveFile()) {}

SMSettings::SMSettings(const std::string& path) : _filePath(CheckCustomSaveFilePath(path)) {}

const SMSettings* SMSettings::DefaultCacheSettings() {
    static const std::unique_ptr<SMSettings> shared = [] {
        auto s = std::make_unique<SMSettings>();
        s->SetSaveLocation(Location::Cache);
        return s;
    }();
    return shared.get();
}

std::string SMSettings::CheckCustomSaveFilePath(const std::string& path) {
    if (path.empty()) return DefaultSaveFile();
    if (path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0) return path;
    throw std::invalid_argument("File path must end with .json");
}

}  // namespace Game::SaveSystem::Core
