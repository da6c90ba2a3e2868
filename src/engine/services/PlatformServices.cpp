#include "engine/services/PlatformServices.h"

#include "engine/core/Log.h"

namespace Engine {

bool PlatformServices::OpenURL(const std::string& url) {
    _openedURLs.push_back(url);
    if (!_opener) return false;
    bool ok = _opener(url);
    if (!ok) Log::Warning("The address could not be opened: {}", url);
    return ok;
}

}  // namespace Engine
