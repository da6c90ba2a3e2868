/*
 * Flattens army levels into int arrays, either one entry per army or summed by position over a
 * country's regions.
 */
#include "world/Countries/ForcesCollector.h"

ForcesCollector::ForcesCollector(const ICountry*) { _armies.reserve(3); }

std::vector<int> ForcesCollector::GetInts() const {
    std::vector<int> out;
    for (const auto& a : _armies) out.push_back(a->Level());
    return out;
}

std::vector<int> ForcesCollector::ForcesToIntArray(IForces& forces) {
    std::vector<int> out;
    for (const auto& a : forces.Armies()) out.push_back(a->Level());
    return out;
}

std::vector<int> ForcesCollector::CountryToIntArray(const ICountry& country) {
    std::vector<int> out(3, 0);
    for (const auto& r : country.Regions()) {
        auto& armies = r->Armies();
        // Armies past the third are skipped and absent ones add nothing: levels {2, 1} and {3, 0,
        // 4} give {5, 1, 4}.
        for (size_t i = 0; i < 3 && i < armies.size(); ++i) out[i] += armies[i]->Level();
    }
    return out;
}
