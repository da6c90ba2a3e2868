#pragma once
// What the loop driver needs of a platform backend (headless or SDL window).
#include <string>

namespace Engine {

class Runtime;

class Backend {
public:
    virtual ~Backend() = default;
    // False when the backend cannot start (the driver exits with an error).
    virtual bool Open(Runtime& runtime) = 0;
    // Feeds platform events to Input and the runtime; returns the frame's real seconds.
    virtual double BeginFrame(Runtime& runtime) = 0;
    // Draws and presents the frame; with a path, writes the frame as PNG first.
    // False when the screenshot could not be written.
    virtual bool EndFrame(Runtime& runtime, const std::string& screenshotPath) = 0;
    virtual void Close() = 0;
};

}  // namespace Engine
