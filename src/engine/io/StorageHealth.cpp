/*
 * Keeps a process-wide count of failed saves and the text of the latest one, logging each as it is
 * reported; a reset returns both to their initial state.
 */
#include "engine/io/StorageHealth.h"

#include "engine/core/Log.h"

namespace Engine {
namespace {
struct State {
    unsigned failures = 0;
    std::string last;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

void StorageHealth::ReportFailure(std::string_view what) {
    auto& s = S();
    ++s.failures;
    s.last = std::string(what);
    Log::Error("Saving failed: {}", s.last);
}

unsigned StorageHealth::Failures() { return S().failures; }
const std::string& StorageHealth::LastFailure() { return S().last; }
void StorageHealth::Reset() { S() = State{}; }

}  // namespace Engine
