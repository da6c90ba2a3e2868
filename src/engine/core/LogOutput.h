#pragma once
// Where the engine log's lines go: the console (stderr, on by default) and sinks, which see
// every line after the console. Tests capture lines with LogCapture.
#include <functional>

#include "engine/core/LogLine.h"

namespace Engine {

class LogOutput {
public:
    using Sink = std::function<void(const LogLine&)>;

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Off in tests and benchmarks that only want captured lines.
    static void SetConsole(bool on);
};

}  // namespace Engine
