#pragma once
// What the game asks of the device beyond input, drawing and sound: the web browser, HTTP,
// network reachability, the frame timings and the scalable render buffers. The runtime owns
// one and polls it once a frame; the window backend plugs the real browser in and reports
// its frame times, headless runs keep the defaults (addresses are only recorded, no timings
// arrive, the buffers stay at full size).
//   OpenURL(url) -> whether the platform took it    OpenedURLs()    SetURLOpener(fn)
//   Http() (libcurl unless SetHttpClient replaced it)    NetworkReachable()
//   FrameTimings()    ScalableBuffers()
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/Http.h"
#include "engine/services/Browser.h"
#include "engine/services/ScalableBufferManager.h"
#include "engine/time/FrameTimingManager.h"

namespace Engine {

class PlatformServices {
public:
    using URLOpener = std::function<bool(const std::string&)>;

    // Every address asked for, in order, whether or not an opener took it.
    const std::vector<std::string>& OpenedURLs() const { return _openedURLs; }
    FrameTimingManager& FrameTimings() { return _frameTimings; }
    ScalableBufferManager& ScalableBuffers() { return _scalableBuffers; }

    // Hands the address to the opener; without one (headless, tests) it is only recorded.
    // Addresses the browser does not open (Browser::IsAllowed) are refused before the opener.
    bool OpenURL(const std::string& url);
    void SetURLOpener(URLOpener opener) { _opener = std::move(opener); }
    // An opener running xdg-open (the window backend's).
    void UseSystemBrowser();

    IHttpClient& Http();
    void SetHttpClient(std::unique_ptr<IHttpClient> client) { _http = std::move(client); }

    // Whether the last connectivity check reached the network.
    bool NetworkReachable() const { return _reachable; }
    void SetNetworkReachable(bool reachable) { _reachable = reachable; }

    // Once a frame: HTTP answers, ended browser openers, due local notifications (once the
    // game has made the notifications service).
    void Poll();

private:
    URLOpener _opener;
    std::shared_ptr<Browser> _browser;
    std::unique_ptr<IHttpClient> _http;
    bool _reachable = true;
    std::vector<std::string> _openedURLs;
    FrameTimingManager _frameTimings;
    ScalableBufferManager _scalableBuffers;
};

// The current runtime's OpenURL; false when no runtime runs.
bool OpenURL(const std::string& url);

}  // namespace Engine
