#include "presentation/Geometry/TransformData.h"

#include <type_traits>

// Buildings copy their transform by plain assignment.
static_assert(std::is_trivially_copyable_v<TransformData>);
