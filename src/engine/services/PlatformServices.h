#pragma once
// What the game asks of the device beyond input, drawing and sound: the web browser, the
// frame timings and the scalable render buffers. The runtime owns one; the window backend
// plugs the real browser in and reports its frame times, headless runs keep the defaults
// (addresses are only recorded, no timings arrive, the buffers stay at full size).
//   OpenURL(url) -> whether the platform took it    OpenedURLs()    SetURLOpener(fn)
//   FrameTimings()    ScalableBuffers()
#include <functional>
#include <string>
#include <vector>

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
    bool OpenURL(const std::string& url);
    void SetURLOpener(URLOpener opener) { _opener = std::move(opener); }

private:
    URLOpener _opener;
    std::vector<std::string> _openedURLs;
    FrameTimingManager _frameTimings;
    ScalableBufferManager _scalableBuffers;
};

// The current runtime's OpenURL; false when no runtime runs.
bool OpenURL(const std::string& url);

}  // namespace Engine
