/*
 * Turns calls on the presentation interfaces into text lines and answers queries from plain
 * fields. Setters whose value can be read back store it before recording. Flights can complete
 * within the call, while a cut-scene stays running until its stored callback is invoked. The
 * orbling recorder can share the presentation's log, but the cut-scene recorder keeps its own
 * list, so the order between those two is not recorded.
 */
#include "gameplay/Services/RecordingPresentation.h"

#include <fmt/format.h>

#include "engine/core/TypeReflection.h"
#include "engine/time/Time.h"

namespace TQ::Gameplay::Services {

// Point (1, 0.5, 0) with zoom 1.5 gives "ShowPoint 1.00 0.50 0.00 1.5". The line is recorded
// before the callback runs, so whatever the callback records follows it. With completeAtOnce off
// the callback is dropped, not kept for later.
void RecordingPresentation::ShowPoint(const glm::vec3& p, float zoom, std::function<void()> callback) {
    Record(fmt::format("ShowPoint {:.2f} {:.2f} {:.2f} {}", p.x, p.y, p.z, zoom));
    if (callback && completeAtOnce) callback();
}

void RecordingPresentation::ShowPointWithOffset(const glm::vec3& p, float zoom, const glm::vec2& o) {
    Record(fmt::format("ShowPointWithOffset {:.2f} {:.2f} {:.2f} {} {} {}", p.x, p.y, p.z, zoom, o.x, o.y));
}

void RecordingPresentation::Zoom(float zoom, std::function<void()> callback, float customSpeed) {
    Record(fmt::format("Zoom {} {}", zoom, customSpeed));
    if (callback && completeAtOnce) callback();
}

void RecordingPresentation::SetAngleOffset(const glm::vec2& o) { Record(fmt::format("SetAngleOffset {} {}", o.x, o.y)); }

void RecordingPresentation::SetObjectLock(bool on) {
    objectLock = on;
    Record(fmt::format("ObjectLock {}", on));
}

// This lock and the zoom lock are only logged; IsObjectLocked answers from SetObjectLock alone.
void RecordingPresentation::SetLock(bool on) { Record(fmt::format("Lock {}", on)); }
void RecordingPresentation::SetZoomLock(bool on) { Record(fmt::format("ZoomLock {}", on)); }
void RecordingPresentation::SetMaxZoom(float zoom) { Record(fmt::format("MaxZoom {}", zoom)); }
// Enums are logged by number: SHOP gives "CameraType 1".
void RecordingPresentation::SetCameraType(CameraParameterType type) { Record(fmt::format("CameraType {}", int(type))); }

void RecordingPresentation::SetOrthographic(bool on) {
    ortho = on;
    Record(fmt::format("Orthographic {}", on));
}

// One override serves both the border material and the planet camera interface, so a caller that
// sets both leaves two equal lines.
void RecordingPresentation::SetSelectionType(CountrySelectionType type) { Record(fmt::format("SelectionType {}", int(type))); }
void RecordingPresentation::SetTargetZoomMultiplier(float m) { Record(fmt::format("TargetZoomMultiplier {}", m)); }
void RecordingPresentation::SetPaintType(CountrySelectionType type) { Record(fmt::format("PaintType {}", int(type))); }
void RecordingPresentation::SetEnabled(bool on) { Record(fmt::format("CountryView {}", on)); }

void RecordingOrblingHandler::SetActiveBalls(BallActiveCondition condition, bool active) {
    Record(fmt::format("SetActiveBalls {} {}", int(condition), active));
}

void RecordingOrblingHandler::SetActiveBall(const std::string& key, BallActiveCondition condition, bool active) {
    Record(fmt::format("SetActiveBall {} {} {}", key, int(condition), active));
}

SphereObject* RecordingOrblingHandler::GetRegionBallTransform(const std::string& regionKey) {
    Record("GetRegionBallTransform " + regionKey);
    // Uses find because indexing the map would insert a null entry for an unknown key.
    auto it = balls.find(regionKey);
    return it == balls.end() ? nullptr : it->second;
}

void RecordingPresentation::SetLockOffset(bool locked) {
    lockOffset = locked;
    Record(fmt::format("LockOffset {}", locked));
}

void RecordingPresentation::SetSkipOffset(bool skip) { Record(fmt::format("SkipOffset {}", skip)); }

void RecordingCutsceneSystem::StartCutscene(const Engine::TemplateRef& cutscene, CutsceneType type,
                                            std::function<void()> callback, std::vector<std::any> arguments) {
    calls.push_back(fmt::format("StartCutscene {} {} {}", cutscene.path, int(type), arguments.size()));
    // Counts starts that have not ended: after two starts and one end it is 1, and CutsceneRunning
    // is still true.
    ++_running;
    // The closure holds a bare this, so the recorder must outlive it. Its ended flag belongs to
    // the stored entry, and a copy of the function would carry a separate flag.
    cutsceneCallbacks.push_back([this, callback = std::move(callback), ended = false]() mutable {
        // The state changes before the callback and the event, so code run by either sees this
        // cut-scene as over. A second run leaves the counter and the end frame alone but still
        // calls the callback and raises the event.
        if (!ended) --_running, _lastEndFrame = Engine::Time::FrameCount();
        ended = true;
        if (callback) callback();
        _ended.Invoke();
    });
}

void RecordingPresentation::Reflect(Engine::TypeBuilder<RecordingPresentation>& t) {
    t.Field("cameraState", &RecordingPresentation::cameraState);
}

}  // namespace TQ::Gameplay::Services

ENGINE_TYPE(TQ::Gameplay::Services::RecordingPresentation, "TQ.Gameplay.Services.RecordingPresentation", IEntityComponent);
ENGINE_TYPE(TQ::Gameplay::Services::RecordingOrblingHandler, "TQ.Gameplay.Services.RecordingOrblingHandler", IEntityComponent);
ENGINE_TYPE(TQ::Gameplay::Services::RecordingCutsceneSystem, "TQ.Gameplay.Services.RecordingCutsceneSystem",
            IEntityComponent);
