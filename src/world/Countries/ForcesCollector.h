#pragma once
// Plain conversions of army levels to int arrays.
#include <vector>

#include "world/Countries/ICountry.h"

class ForcesCollector : public IForces {
public:
    explicit ForcesCollector(const ICountry* country = nullptr);

    std::vector<std::shared_ptr<IArmy>>& Armies() override { return _armies; }
    std::vector<int> GetInts() const;

    static std::vector<int> ForcesToIntArray(IForces& forces);
    // Three sums: position i adds the level of army i of every region that has one.
    static std::vector<int> CountryToIntArray(const ICountry& country);

private:
    std::vector<std::shared_ptr<IArmy>> _armies;
};
