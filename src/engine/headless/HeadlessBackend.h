#pragma once
// Runs frames without a display: a manual wall clock that every frame advances by the
// frame length (--dt), no drawing and the silent audio output. Screenshots are not possible here.
// The debug GUI pass runs every frame into a recording GUI.
#include <memory>

#include "engine/app/Backend.h"
#include "engine/core/Clock.h"
#include "engine/ui/RecordingGui.h"

namespace Engine {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(double frameSeconds = 1.0 / 60.0) : _dt(frameSeconds) {}

    bool Open(Runtime& runtime) override;
    double BeginFrame(Runtime& runtime) override;
    bool EndFrame(Runtime& runtime, const std::string& screenshotPath) override;
    void Close() override;

    const ManualClock* Clock() const { return _clock.get(); }
    RecordingGui& Gui() { return _gui; }

private:
    double _dt;
    std::shared_ptr<ManualClock> _clock;
    RecordingGui _gui;
};

}  // namespace Engine
