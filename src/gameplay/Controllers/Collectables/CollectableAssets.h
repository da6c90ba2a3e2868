#pragma once
// Reading the spawners' authored fields: pickup data assets named by resource path, and
// ranges written as {"x": min, "y": max} or [min, max].
#include <glm/vec2.hpp>

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "gameplay/Services/CollectableServices.h"

namespace TQ::Gameplay::Controllers::CollectableAssets {

using DataList = std::vector<std::shared_ptr<Services::ICollectableData>>;

// Every path that names a pickup data asset; the others are logged and skipped.
DataList ReadDataList(const Engine::Json& fields, std::string_view name);
// The range, or `fallback` (with an error log) when the field is malformed.
glm::vec2 ReadRange(const Engine::Json& fields, std::string_view name, glm::vec2 fallback);

}  // namespace TQ::Gameplay::Controllers::CollectableAssets
