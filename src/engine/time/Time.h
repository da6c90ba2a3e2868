#pragma once
// Frame time, driven by the runtime's frame loop (Runtime::Step).
//   DeltaTime()            scaled seconds of this frame (FixedDeltaTime() inside a fixed step)
//   UnscaledDeltaTime()    real seconds of this frame
//   TimeScale()/SetTimeScale(s)   0 pauses game time; real time runs on
//   FrameCount()           frames begun since start; 1 during the first frame
//   LevelTime()            scaled seconds since the active scene loaded, taken at frame start
//                          (the load frame already counts its own delta)
//   GameTime()             scaled seconds since start, taken at frame start
//   RealtimeSinceStartup() real seconds since start, taken at frame start
//   FixedDeltaTime()       0.02 s steps of the fixed update
// The frame loop calls BeginFrame/MarkLevelLoad; Reset restores a fresh start (new runtime, tests).
namespace Engine {

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static long FrameCount();
    static double LevelTime();
    static double GameTime();
    static double RealtimeSinceStartup();
    static float FixedDeltaTime();
    static bool InFixedStep();

    static void SetTimeScale(float scale);  // negative values become 0
    static void SetFixedDeltaTime(float seconds);

    // Frame loop only.
    static void Reset();
    static void BeginFrame(double realDelta);
    // A load at the start of a frame counts that frame's delta as level time.
    static void MarkLevelLoad(bool atFrameStart);
    static void SetInFixedStep(bool on);
};

}  // namespace Engine
