/*
 * Steps chains of coroutines, where an outer sequence points to the inner one it awaits through
 * its promise's child. A co_await stores an armed wait in the innermost promise; StepSequence
 * finds that promise, tests the wait and lets ResumeChain go on. The current phase is shared state
 * that Arm reads, so it has to be set before sequences are resumed in that phase.
 */
#include "engine/sequences/Sequence.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {
SequencePhase g_phase = SequencePhase::Frame;

// Game-time deadlines are sums of frame deltas; allow for rounding.
constexpr double kEpsilon = 1e-9;

WaitStep Make(WaitKind kind) {
    WaitStep s;
    s.wait.kind = kind;
    return s;
}

// An exception_ptr gives its message only by being rethrown, hence the local try. The coroutine
// frames are left alone here; a failed child is destroyed along with its outer promise.
bool Failed(Sequence::Handle h) {
    if (!h.promise().error) return false;
    try {
        std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
        Log::Error("Sequence failed: {}", e.what());
    } catch (...) {
        Log::Error("Sequence failed with an unknown error");
    }
    return true;
}

// Resumes h, then unwinds finished inner sequences into their outers. Returns true when
// the chain from `root` is over.
bool ResumeChain(Sequence::Handle root, Sequence::Handle h) {
    for (;;) {
        // Clears the finished wait before resuming. A suspension that sets no wait of its own then
        // has kind None, armed now with frames 1, and so lasts until the next frame.
        h.promise().wait = SequenceWait{};
        h.promise().wait.Arm();
        h.resume();
        if (Failed(h)) return true;
        if (!h.done()) return false;
        if (h == root) return true;
        // Find the outer sequence awaiting h and continue it.
        Sequence::Handle outer = root;
        while (outer.promise().child != h) outer = outer.promise().child;
        // Destroy first, then clear the handle: the outer promise's destructor would otherwise
        // destroy the same frame again. The outer sequence then resumes in this same step.
        outer.promise().child.destroy();
        outer.promise().child = {};
        h = outer;
    }
}
}  // namespace

SequencePhase CurrentSequencePhase() { return g_phase; }
void SetCurrentSequencePhase(SequencePhase phase) { g_phase = phase; }

void SequenceWait::Arm() {
    frame = Time::FrameCount();
    armedAtEndOfFrame = CurrentSequencePhase() == SequencePhase::EndOfFrame;
    if (kind == WaitKind::GameSeconds) until = Time::GameTime() + seconds;
    if (kind == WaitKind::RealSeconds) until = Time::RealtimeSinceStartup() + seconds;
}

bool SequenceWait::Ready(SequencePhase phase) const {
    long now = Time::FrameCount();
    switch (kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return phase == SequencePhase::Frame && now >= frame + frames;
        // Needs a later frame even for 0 seconds. Ten deltas of 0.1 add up to 0.9999999999999999,
        // which the epsilon lets reach a deadline of 1.0.
        case WaitKind::GameSeconds:
            return phase == SequencePhase::Frame && now > frame && Time::GameTime() + kEpsilon >= until;
        case WaitKind::RealSeconds:
            return phase == SequencePhase::Frame && now > frame && Time::RealtimeSinceStartup() + kEpsilon >= until;
        // Has no frame test, so it can end in the frame it began in if it is stepped again.
        case WaitKind::Until:
            return phase == SequencePhase::Frame && (!condition || condition());
        // Begun in the frame phase of frame 7, it ends at the end of frame 7; begun in that
        // end-of-frame phase, it waits for frame 8.
        case WaitKind::EndOfFrame:
            return phase == SequencePhase::EndOfFrame && (!armedAtEndOfFrame || now > frame);
    }
    return true;
}

bool Sequence::await_suspend(Handle outer) {
    // Release takes the frame from the awaited Sequence, whose destructor would otherwise destroy
    // it while it is still running.
    Handle inner = Release();
    inner.promise().wait = SequenceWait{};
    inner.resume();
    if (Failed(inner) || inner.done()) {
        bool failed = static_cast<bool>(inner.promise().error);
        inner.destroy();
        // Surfaces at the outer sequence's co_await. Returning false below instead lets the outer
        // go on without suspending.
        if (failed) throw std::runtime_error("inner sequence failed");
        return false;
    }
    outer.promise().child = inner;
    return true;
}

WaitStep NextFrame() { return Make(WaitKind::NextFrame); }
WaitStep WaitFrames(long frames) {
    auto s = Make(WaitKind::NextFrame);
    // Zero and negative counts become 1, so the wait still takes a frame.
    s.wait.frames = frames < 1 ? 1 : frames;
    return s;
}
WaitStep WaitSeconds(double gameSeconds) {
    auto s = Make(WaitKind::GameSeconds);
    s.wait.seconds = gameSeconds;
    return s;
}
WaitStep WaitRealSeconds(double realSeconds) {
    auto s = Make(WaitKind::RealSeconds);
    s.wait.seconds = realSeconds;
    return s;
}
WaitStep WaitUntil(std::function<bool()> condition) {
    auto s = Make(WaitKind::Until);
    s.wait.condition = std::move(condition);
    return s;
}
WaitStep WaitEndOfFrame() { return Make(WaitKind::EndOfFrame); }

bool StepSequence(Sequence::Handle root, SequencePhase phase) {
    if (!root || root.done()) return true;
    // Only the innermost sequence's wait counts; the outer ones are held by their child.
    Sequence::Handle h = root;
    while (h.promise().child) h = h.promise().child;
    if (!h.promise().wait.Ready(phase)) return false;
    return ResumeChain(root, h);
}

bool StartSequenceStep(Sequence::Handle root) {
    if (!root || root.done()) return true;
    return ResumeChain(root, root);
}

}  // namespace Engine
