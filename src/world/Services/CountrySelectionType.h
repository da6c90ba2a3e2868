#pragma once

namespace TQ::Gameplay::Planet {

// How a selection is outlined: the region alone or its whole country.
enum class CountrySelectionType { ONLY_REGION = 0, COUNTRY = 1 };

}  // namespace TQ::Gameplay::Planet
