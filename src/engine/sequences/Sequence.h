#pragma once
// Resumable timed sequences as C++20 coroutines.
//
//   Engine::Sequence Blink(Engine::GameObject* o) {
//       for (;;) {
//           o->SetActive(!o->ActiveSelf());
//           co_await Engine::WaitSeconds(0.5);      // game time (stops with TimeScale 0)
//       }
//   }
//   component->StartSequence(Blink(obj));          // host-owned; Runtime::StartSequence for ownerless
//
// Waits: NextFrame(), WaitFrames(n), WaitSeconds(s) (game time), WaitRealSeconds(s),
// WaitUntil(condition) (no suspension when it already holds), WaitEndOfFrame(), and
// `co_await OtherSequence()`, which runs the inner sequence as steps of the outer one.
// The first step runs at once inside StartSequence. Frame waits resume in the frame loop's
// sequence phase, end-of-frame waits in its end-of-frame phase (SequenceRunner).
// An exception leaving a sequence is logged and ends it.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace Engine {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until, EndOfFrame };
enum class SequencePhase { Frame, EndOfFrame };

// The phase the runner is resuming sequences in; Frame outside a run (the runner sets it).
SequencePhase CurrentSequencePhase();
void SetCurrentSequencePhase(SequencePhase phase);

struct SequenceWait {
    WaitKind kind = WaitKind::None;
    long frame = 0;      // frame count when the wait began
    long frames = 1;     // frames to skip for NextFrame
    double seconds = 0;  // requested duration
    double until = 0;    // deadline on the wait's clock
    bool armedAtEndOfFrame = false;
    std::function<bool()> condition;

    // Whether the wait is over in this phase of the current frame.
    bool Ready(SequencePhase phase) const;
    // Records the moment the wait begins.
    void Arm();
};

class Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        std::coroutine_handle<promise_type> child;  // an awaited inner sequence
        std::exception_ptr error;

        ~promise_type() {
            if (child) child.destroy();
        }
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : _h(h) {}
    Sequence(Sequence&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (_h) _h.destroy();
    }

    bool Valid() const { return static_cast<bool>(_h); }
    bool Done() const { return !_h || _h.done(); }
    Handle Release() { return std::exchange(_h, {}); }

    // co_await of a sequence inside another: its first step runs now; the outer one
    // goes on once the inner one has finished.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    bool await_suspend(Handle outer);
    void await_resume() {}

private:
    Handle _h;
};

// The awaitable returned by the wait functions.
struct WaitStep {
    SequenceWait wait;

    bool await_ready() const { return wait.kind == WaitKind::Until && (!wait.condition || wait.condition()); }
    void await_suspend(Sequence::Handle h) {
        h.promise().wait = std::move(wait);
        h.promise().wait.Arm();
    }
    void await_resume() {}
};

WaitStep NextFrame();
WaitStep WaitFrames(long frames);
WaitStep WaitSeconds(double gameSeconds);
WaitStep WaitRealSeconds(double realSeconds);
WaitStep WaitUntil(std::function<bool()> condition);
WaitStep WaitEndOfFrame();

// Resumes the innermost running step of a sequence chain when its wait is over; finished
// inner sequences hand control back to their outer one at once. Returns true once the
// outermost sequence has finished. Errors are logged and end the chain (returns true).
bool StepSequence(Sequence::Handle root, SequencePhase phase);
// Runs the first step of a new sequence; same result as StepSequence.
bool StartSequenceStep(Sequence::Handle root);

}  // namespace Engine
