#pragma once
// Stands in for the planet presentation until it lands: implements every neighbour
// interface the controllers call and records each call as one line ("ShowPoint", ...).
#include <map>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponent.h"
#include "gameplay/Services/PresentationServices.h"

namespace TQ::Gameplay::Services {

class RecordingPresentation : public Engine::Object,
                              public virtual IEntityComponent,
                              public ICameraAnimationComponent,
                              public ICameraMovementComponent,
                              public ICameraStateHandlerComponent,
                              public ICameraParameters,
                              public ICameraViewComponent,
                              public IBorderMaterialController,
                              public ICountryBorderPaintType,
                              public IPlanetCameraController,
                              public ICountryView,
                              public ICameraController {
public:
    // The most recent calls, in order; a long-running game keeps only the last MaxCalls.
    static constexpr size_t MaxCalls = 256;
    std::vector<std::string> calls;
    bool objectLock = false;
    bool ortho = false;
    std::string cameraState;
    bool lockOffset = false;
    // Flight and zoom callbacks run at once.
    bool completeAtOnce = true;

    void ShowPoint(const glm::vec3& point, float zoom, std::function<void()> callback) override;
    void ShowPointWithOffset(const glm::vec3& point, float zoom, const glm::vec2& angleOffset) override;
    void Zoom(float zoom, std::function<void()> callback, float customSpeed) override;
    void Zoomed() override { Record("Zoomed"); }
    void ResetOffset() override { Record("ResetOffset"); }
    void SetAngleOffset(const glm::vec2& offset) override;

    bool IsObjectLocked() const override { return objectLock; }
    void SetObjectLock(bool on) override;
    void SetLock(bool on) override;
    void SetZoomLock(bool on) override;
    void SetMaxZoom(float zoom) override;

    std::string CurrentStateName() const override { return cameraState; }
    void SetCameraType(CameraParameterType type) override;
    bool IsOrtho() const override { return ortho; }
    void SetOrthographic(bool on) override;

    void SetSelectionType(CountrySelectionType type) override;
    void SetTargetZoomMultiplier(float multiplier) override;
    void SetPaintType(CountrySelectionType type) override;
    void SetEnabled(bool on) override;
    bool LockOffset() const override { return lockOffset; }
    void SetLockOffset(bool locked) override;
    void SetSkipOffset(bool skip) override;
    void ResetCamera() override { Record("ResetCamera"); }

    static void Reflect(Engine::TypeBuilder<RecordingPresentation>& t);

    void Record(std::string line) {
        if (calls.size() >= MaxCalls) calls.erase(calls.begin());
        calls.push_back(std::move(line));
    }
};

// Stands in for the orbling handler in the controllers' tests: records each call into the
// given presentation's log (so one list keeps the order of both), else into its own.
class RecordingOrblingHandler : public Engine::Object, public virtual IEntityComponent, public IOrblingHandler {
public:
    RecordingPresentation* sink = nullptr;
    std::vector<std::string> calls;
    // What GetRegionBallTransform answers, by region key.
    std::map<std::string, SphereObject*> balls;

    void SetActiveBalls(BallActiveCondition condition, bool active) override;
    void SetActiveBall(const std::string& key, BallActiveCondition condition, bool active) override;
    SphereObject* GetRegionBallTransform(const std::string& regionKey) override;

private:
    void Record(std::string line) {
        if (sink) sink->Record(std::move(line));
        else calls.push_back(std::move(line));
    }
};

// Stands in for the camera's cut-scene runner in gameplay tests: records each start
// ("StartCutscene <template> <type> <argument count>") and keeps its callback.
class RecordingCutsceneSystem : public Engine::Object, public virtual IEntityComponent, public ICutsceneSystem {
public:
    std::vector<std::string> calls;
    // The callbacks of the cut-scenes started so far, in order; a test runs them, which
    // ends that cut-scene (CutsceneEnded follows the callback).
    std::vector<std::function<void()>> cutsceneCallbacks;

    void StartCutscene(const Engine::TemplateRef& cutscene, CutsceneType type, std::function<void()> callback,
                       std::vector<std::any> arguments) override;
    Engine::Event<>& CutsceneEnded() override { return _ended; }
    bool CutsceneRunning() const override { return _running > 0; }
    long LastCutsceneEndFrame() const override { return _lastEndFrame; }

private:
    Engine::Event<> _ended;
    int _running = 0;
    long _lastEndFrame = -1;
};

}  // namespace TQ::Gameplay::Services
