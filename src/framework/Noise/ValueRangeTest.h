#pragma once
// Logs the mean and range of every noise generator over random samples.
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"

class ValueRangeTest : public Engine::Component {
public:
    void Start() override;
    // The text Start logs: one "avg=, min=, max=" line per generator.
    std::string Report() const;

    static void Reflect(Engine::TypeBuilder<ValueRangeTest>& t);

    int _iteration = 10000;
};
