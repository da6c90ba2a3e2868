#pragma once
// Runs every sequence of a runtime. A sequence may be host-owned (a component): it stops
// when the host is destroyed, or, with SequenceStop::WhenHostInactive, also when the host's
// object leaves the active hierarchy (or the host is disabled). Ownerless sequences run
// until they finish or the runner is cleared.
//   Start(seq[, host, stop]) -> SequenceId    Stop(id)    StopAll(host)    IsRunning(id)
//   Run(phase): the frame loop resumes sequences whose waits are over, in start order.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/WeakRef.h"
#include "engine/sequences/Sequence.h"

namespace Engine {

class Component;

using SequenceId = std::uint64_t;

enum class SequenceStop { WhenHostDestroyed, WhenHostInactive };

class SequenceRunner {
public:
    SequenceRunner() = default;
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Runs the first step now. Returns 0 when the sequence finished within it.
    SequenceId Start(Sequence sequence, Component* host = nullptr, SequenceStop stop = SequenceStop::WhenHostDestroyed);

    bool IsRunning(SequenceId id) const;
    size_t Count() const;
    // The phase being run now, or Frame outside Run.
    static SequencePhase CurrentPhase();

    bool Stop(SequenceId id);
    void StopAll(const Component* host);
    // The host left the active hierarchy or was disabled.
    void HostInactive(const Component* host);
    void Clear();

    void Run(SequencePhase phase);

private:
    struct Entry {
        SequenceId id = 0;
        Sequence::Handle handle;
        WeakRef<Component> host;
        const Component* hostKey = nullptr;
        SequenceStop stop = SequenceStop::WhenHostDestroyed;
        bool stopped = false;
        bool running = false;
    };
    void Collect();
    Entry* Find(SequenceId id) const;

    std::vector<std::unique_ptr<Entry>> _entries;
    SequenceId _nextId = 0;
    int _runDepth = 0;
};

}  // namespace Engine
