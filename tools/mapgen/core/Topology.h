#pragma once
// Arc topology of units whose neighbours share border vertices exactly: every
// edge is owned by one unit (coast) or two (a border), arcs run between junctions.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "MapData.h"

namespace MapGen {

struct Arc {
    std::vector<int> vertices;  // point indices; a closed arc repeats its first point at the end
    int left = -1;              // unit that walks the arc forward (interior on its left)
    int right = -1;             // unit that walks it backward, -1 for a coast
    double lengthKm = 0;
    bool Closed() const { return vertices.size() > 1 && vertices.front() == vertices.back(); }
};

class Topology {
public:
    std::vector<LonLat> points;
    std::vector<Arc> arcs;
    // Shared border length in km per pair of units (smaller index first).
    std::map<std::pair<int, int>, double> adjacency;
    // Faults of the source: edges with more than two owners, overlapping units.
    std::vector<std::string> errors;

    static Topology Build(const std::vector<SourceUnit>& units);

    // Where one unit's border runs along another's without their vertices matching
    // (a vertex of one lies on an edge of the other), the edge gets that vertex too.
    // Returns how many points were inserted.
    static int NodeTJunctions(std::vector<SourceUnit>& units, double tolerance = 1e-9);
};

}  // namespace MapGen
