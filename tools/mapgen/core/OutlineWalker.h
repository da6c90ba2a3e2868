#pragma once
// Closed outlines of merged regions: the arcs with the region on exactly one side,
// chained end to start, with the region on the left of every ring.
#include <utility>
#include <vector>

#include "Topology.h"

namespace MapGen {

struct ArcStep {
    int arc;
    bool reversed;
};
using RingPath = std::vector<ArcStep>;

class OutlineWalker {
public:
    // regionOf[unit] = region index or -1. Result: the rings of each region, in a
    // deterministic order; a ring that cannot close is reported in errors.
    static std::vector<std::vector<RingPath>> Walk(const Topology& topology, const std::vector<int>& regionOf,
                                                   int regionCount, std::vector<std::string>* errors = nullptr);
    // The points of a ring from per-arc point lists (one list per arc, forward order).
    static Ring Points(const RingPath& ring, const std::vector<std::vector<LonLat>>& arcPoints);
};

}  // namespace MapGen
