#pragma once
// Shared map types of the planet content tool: source units read from GeoJSON,
// and the sphere maths that places longitude/latitude on the planet.
#include <glm/vec3.hpp>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace MapGen {

struct LonLat {
    double lon = 0, lat = 0;
    bool operator==(const LonLat&) const = default;
};

using Ring = std::vector<LonLat>;      // open: the last point is not repeated
using Polygon = std::vector<Ring>;     // shell first, then holes
using MultiPolygon = std::vector<Polygon>;

// One admin-1 unit as the source gives it.
struct SourceUnit {
    std::string adm1Code, iso3166_2, isoA2, adm0A3, admin;
    std::string name;                            // the source's primary name
    std::map<std::string, std::string> names;    // locale -> name, from the name_xx fields
    std::string region, regionCode;              // named parent, where the source has one
    LonLat label;
    bool hasLabel = false;
    MultiPolygon polygons;                       // shells counter-clockwise, holes clockwise
};

constexpr double PlanetRadius = 5.0;
constexpr double EarthRadiusKm = 6371.0088;

inline double Radians(double deg) { return deg * std::numbers::pi / 180.0; }

// y is north; longitude 0 faces +z and east is +x.
inline glm::dvec3 UnitVector(LonLat p) {
    const double lon = Radians(p.lon), lat = Radians(p.lat);
    return {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
}

// Great-circle distance in km.
double DistanceKm(LonLat a, LonLat b);
// Area on the sphere in km2 of a ring (unsigned); holes are handled by the caller.
double RingAreaKm2(const Ring& ring);
double PolygonAreaKm2(const Polygon& polygon);
// Planar signed area in degrees2 (counter-clockwise positive); ring must not wrap.
double SignedArea(const Ring& ring);
// True when consecutive points jump across the antimeridian.
bool CrossesAntimeridian(const Ring& ring);
// Longitudes below 0 moved up by 360 so a ring across the antimeridian is contiguous.
LonLat Unwrapped(LonLat p);
// Even-odd point-in-ring test in planar lon/lat.
bool InRing(const Ring& ring, LonLat p);
bool InPolygon(const Polygon& polygon, LonLat p);

}  // namespace MapGen
