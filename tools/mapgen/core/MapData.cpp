/*
 * Measures rings and polygons given in degrees, partly on the sphere and partly in the flat
 * lon/lat plane. Distance and km2 areas allow for the antimeridian, while SignedArea and InRing
 * take longitudes as plain numbers, so a ring that CrossesAntimeridian reports should go through
 * Unwrapped first, together with any point tested against it.
 */
#include "MapData.h"

#include <algorithm>

namespace MapGen {

double DistanceKm(LonLat a, LonLat b) {
    const glm::dvec3 u = UnitVector(a), v = UnitVector(b);
    const glm::dvec3 c{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double sinA = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
    const double cosA = u.x * v.x + u.y * v.y + u.z * v.z;
    // Taking atan2 of the cross product's length and the dot product stays accurate for very near
    // and for opposite points, where acos alone loses digits.
    return std::atan2(sinA, cosA) * EarthRadiusKm;
}

double RingAreaKm2(const Ring& ring) {
    double sum = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const LonLat a = ring[i], b = ring[(i + 1) % ring.size()];
        double dLon = b.lon - a.lon;
        // Takes the short way round: from 179 to -179 the difference is -358, which becomes 2.
        if (dLon > 180) dLon -= 360;
        if (dLon < -180) dLon += 360;
        sum += Radians(dLon) * (2 + std::sin(Radians(a.lat)) + std::sin(Radians(b.lat)));
    }
    return std::abs(sum * EarthRadiusKm * EarthRadiusKm / 2);
}

double PolygonAreaKm2(const Polygon& polygon) {
    if (polygon.empty()) return 0;
    double area = RingAreaKm2(polygon[0]);
    for (std::size_t i = 1; i < polygon.size(); ++i) area -= RingAreaKm2(polygon[i]);
    // Holes that add up to more than the shell give 0, not a negative area.
    return std::max(area, 0.0);
}

double SignedArea(const Ring& ring) {
    double sum = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const LonLat a = ring[i], b = ring[(i + 1) % ring.size()];
        sum += a.lon * b.lat - b.lon * a.lat;
    }
    return sum / 2;
}

bool CrossesAntimeridian(const Ring& ring) {
    for (std::size_t i = 0; i < ring.size(); ++i)
        if (std::abs(ring[(i + 1) % ring.size()].lon - ring[i].lon) > 180) return true;
    return false;
}

LonLat Unwrapped(LonLat p) { return {p.lon < 0 ? p.lon + 360 : p.lon, p.lat}; }

bool InRing(const Ring& ring, LonLat p) {
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const LonLat a = ring[i], b = ring[j];
        // The edge counts only if its ends lie on different sides of p.lat, so the division never
        // meets equal latitudes. An end exactly at p.lat counts as below, so a vertex shared by
        // two edges is not counted twice when the ring passes through it.
        if ((a.lat > p.lat) != (b.lat > p.lat) &&
            p.lon < (b.lon - a.lon) * (p.lat - a.lat) / (b.lat - a.lat) + a.lon)
            inside = !inside;
    }
    return inside;
}

bool InPolygon(const Polygon& polygon, LonLat p) {
    if (polygon.empty() || !InRing(polygon[0], p)) return false;
    for (std::size_t i = 1; i < polygon.size(); ++i)
        if (InRing(polygon[i], p)) return false;
    return true;
}

}  // namespace MapGen
