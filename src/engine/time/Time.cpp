/*
 * Keeps the clocks in one static state that BeginFrame advances; the getters only read it, so
 * times stand still between frames and a new time scale shows from the next BeginFrame.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace Engine {
namespace {
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    long frameCount = 0;
    double gameTime = 0.0;
    double levelStart = 0.0;
    double realTime = 0.0;
    float fixedDeltaTime = 0.02f;
    bool inFixed = false;
    double lastAdvance = 0.0;
};
TimeState& S() {
    static TimeState s;
    return s;
}
}  // namespace

float Time::DeltaTime() { return S().inFixed ? S().fixedDeltaTime : S().deltaTime; }
float Time::UnscaledDeltaTime() { return S().unscaledDeltaTime; }
float Time::TimeScale() { return S().timeScale; }
long Time::FrameCount() { return S().frameCount; }
double Time::LevelTime() { return S().gameTime - S().levelStart; }
double Time::GameTime() { return S().gameTime; }
double Time::RealtimeSinceStartup() { return S().realTime; }
float Time::FixedDeltaTime() { return S().fixedDeltaTime; }
bool Time::InFixedStep() { return S().inFixed; }

void Time::SetTimeScale(float scale) { S().timeScale = std::max(0.0f, scale); }
void Time::SetFixedDeltaTime(float seconds) { S().fixedDeltaTime = std::max(0.0001f, seconds); }

void Time::Reset() { S() = TimeState{}; }

void Time::BeginFrame(double realDelta) {
    auto& s = S();
    // Without this a negative delta would run the clocks backwards.
    realDelta = std::max(0.0, realDelta);
    s.frameCount++;
    s.unscaledDeltaTime = static_cast<float>(realDelta);
    s.deltaTime = static_cast<float>(realDelta * s.timeScale);
    // Kept for MarkLevelLoad, which may need to take this frame's advance back.
    s.lastAdvance = realDelta * s.timeScale;
    s.gameTime += s.lastAdvance;
    s.realTime += realDelta;
}

void Time::MarkLevelLoad(bool atFrameStart) {
    // With game time at 5.0 after an advance of 0.5, a load at frame start gives 4.5, so
    // LevelTime() is 0.5 at once; otherwise it starts from 0.
    S().levelStart = S().gameTime - (atFrameStart ? S().lastAdvance : 0.0);
}
void Time::SetInFixedStep(bool on) { S().inFixed = on; }

}  // namespace Engine
