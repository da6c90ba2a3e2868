/*
 * Owns started coroutine frames and resumes them phase by phase. Stopping only sets a flag on the
 * entry; Collect later removes flagged entries and destroys their frames, and apart from Clear it
 * is called only when no Run is in progress. That delay lets a sequence stop itself or others, or
 * start new ones, from inside its own step.
 */
#include "engine/scene/SequenceRunner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"

namespace Engine {
SequenceRunner::~SequenceRunner() { Clear(); }

SequencePhase SequenceRunner::CurrentPhase() { return CurrentSequencePhase(); }

SequenceId SequenceRunner::Start(Sequence sequence, Component* host, SequenceStop stop) {
    if (!sequence.Valid() || sequence.Done()) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = ++_nextId;
    entry->handle = sequence.Release();
    entry->host = host;
    // The weak reference goes null when the host dies, while this plain address stays. Run
    // compares the two to tell a dead host from a sequence that never had one; the address is
    // compared but not dereferenced.
    entry->hostKey = host;
    entry->stop = stop;
    // The entry lives on the heap, so this pointer survives growth of the vector when the first
    // step starts further sequences. The running flag keeps Collect from freeing it meanwhile.
    Entry* e = entry.get();
    _entries.push_back(std::move(entry));
    e->running = true;
    bool done = StartSequenceStep(e->handle);
    e->running = false;
    if (done) e->stopped = true;
    // Also 0 when the sequence was stopped during its own first step.
    SequenceId id = e->stopped ? 0 : e->id;
    if (_runDepth == 0) Collect();
    return id;
}

SequenceRunner::Entry* SequenceRunner::Find(SequenceId id) const {
    for (auto& e : _entries)
        if (e->id == id && !e->stopped) return e.get();
    return nullptr;
}

bool SequenceRunner::IsRunning(SequenceId id) const { return id != 0 && Find(id) != nullptr; }

size_t SequenceRunner::Count() const {
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [](auto& e) { return !e->stopped; }));
}

bool SequenceRunner::Stop(SequenceId id) {
    Entry* e = Find(id);
    if (!e) return false;
    e->stopped = true;
    if (_runDepth == 0) Collect();
    return true;
}

void SequenceRunner::StopAll(const Component* host) {
    if (!host) return;
    for (auto& e : _entries)
        if (e->hostKey == host) e->stopped = true;
    if (_runDepth == 0) Collect();
}

void SequenceRunner::HostInactive(const Component* host) {
    if (!host) return;
    for (auto& e : _entries)
        if (e->hostKey == host && e->stop == SequenceStop::WhenHostInactive) e->stopped = true;
    if (_runDepth == 0) Collect();
}

void SequenceRunner::Clear() {
    for (auto& e : _entries) e->stopped = true;
    Collect();
}

// Frees stopped sequences, except one that is running now (it is freed once it suspends).
void SequenceRunner::Collect() {
    // Entries leave the list before a frame is destroyed, so destructors that call back find the
    // list consistent.
    std::vector<Sequence::Handle> dead;
    auto it = std::remove_if(_entries.begin(), _entries.end(), [&](std::unique_ptr<Entry>& e) {
        if (!e->stopped || e->running) return false;
        dead.push_back(e->handle);
        return true;
    });
    _entries.erase(it, _entries.end());
    // Destroying a frame runs its locals' destructors, which may touch the runner.
    for (auto h : dead)
        if (h) h.destroy();
}

void SequenceRunner::Run(SequencePhase phase) {
    SequencePhase outer = CurrentSequencePhase();
    SetCurrentSequencePhase(phase);
    _runDepth++;
    // Fixed up front, so sequences started during this run wait for the next one: with 3 entries,
    // a fourth added at index 3 is not visited. The second bound covers a Clear that shrinks the
    // list midway.
    size_t count = _entries.size();
    for (size_t i = 0; i < count && i < _entries.size(); ++i) {
        Entry* e = _entries[i].get();
        if (e->stopped) continue;
        if (e->hostKey && !e->host) {
            e->stopped = true;
            continue;
        }
        e->running = true;
        // Starts as true so that a throw, which skips the assignment, still marks the sequence
        // stopped.
        bool done = true;
        try {
            done = StepSequence(e->handle, phase);
        } catch (const std::exception& ex) {
            // A wait condition that throws ends its sequence, not the frame.
            Log::Error("Sequence wait failed: {}", ex.what());
        }
        e->running = false;
        if (done) e->stopped = true;
    }
    _runDepth--;
    SetCurrentSequencePhase(outer);
    if (_runDepth == 0) Collect();
}

}  // namespace Engine
