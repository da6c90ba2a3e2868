#pragma once
// The few GEOS operations the generator needs, on planar lon/lat polygons.
#include <array>
#include <optional>
#include <vector>

#include "MapData.h"

namespace MapGen {

class Geos {
public:
    Geos();
    ~Geos();
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;

    bool IsValid(const std::vector<Polygon>& polygons);
    // Constrained Delaunay triangles of one polygon, as corner points (counter-clockwise).
    // A polygon GEOS finds invalid is repaired first; its new points come back too.
    std::vector<std::array<LonLat, 3>> Triangulate(const Polygon& polygon);
    // Centre of the largest inscribed circle (planar).
    std::optional<LonLat> InscribedCentre(const Polygon& polygon, double tolerance);
    std::optional<LonLat> PointOnSurface(const Polygon& polygon);

private:
    struct Impl;
    Impl* _impl;
};

}  // namespace MapGen
