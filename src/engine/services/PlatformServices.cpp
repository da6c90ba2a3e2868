/*
 * Hands addresses to a pluggable opener, makes the HTTP client the first time it is asked for, and
 * advances whatever exists so far from one poll per frame.
 */
#include "engine/services/PlatformServices.h"

#include "engine/core/Clock.h"
#include "engine/services/LocalNotifications.h"

#include "engine/core/Log.h"

namespace Engine {

bool PlatformServices::OpenURL(const std::string& url) {
    _openedURLs.push_back(url);
    if (!_opener) return false;
    if (!Browser::IsAllowed(url)) {
        Log::Warning("The address is not one the browser opens: {}", url.substr(0, 200));
        return false;
    }
    bool ok = _opener(url);
    if (!ok) Log::Warning("The address could not be opened: {}", url);
    return ok;
}

void PlatformServices::UseSystemBrowser() {
    if (!_browser) _browser = std::make_shared<Browser>();
    // The lambda shares ownership of the browser, so a copy of the opener stays valid after this
    // object is gone.
    _opener = [browser = _browser](const std::string& url) { return browser->Open(url); };
}

IHttpClient& PlatformServices::Http() {
    if (!_http) _http = std::make_unique<CurlHttpClient>();
    return *_http;
}

void PlatformServices::Poll() {
    if (_http) _http->Poll();
    if (_browser) _browser->Poll();
    LocalNotifications::PollCurrent(Clock::UtcNow());
}

}  // namespace Engine
