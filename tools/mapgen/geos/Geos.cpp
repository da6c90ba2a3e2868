/*
 * Converts planar lon/lat polygons into GEOS geometries, runs an operation on them and copies the
 * answer back as plain values, so no GEOS type reaches the caller. The public queries build their
 * input through Impl::MakePolygon, which uses MakeRing, and share the one context that the
 * constructor opens and the destructor closes. Points are copied out before the geometry that
 * holds them is destroyed. GEOS messages are discarded, so a failure shows only in the returned
 * value.
 */
#include "Geos.h"

#include <geos_c.h>

#include <cstdarg>
#include <cstdio>

namespace MapGen {

struct Geos::Impl {
    GEOSContextHandle_t ctx;

    // Rings are stored open, while GEOS wants the first point repeated at the end. The modulo
    // supplies it: with 4 points, i runs 0 to 4 and index 4 wraps to 0. The ring must not be
    // empty.
    GEOSGeometry* MakeRing(const Ring& ring) {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(ring.size() + 1), 2);
        for (std::size_t i = 0; i <= ring.size(); ++i) {
            const LonLat p = ring[i % ring.size()];
            GEOSCoordSeq_setXY_r(ctx, seq, static_cast<unsigned>(i), p.lon, p.lat);
        }
        // The new ring takes ownership of the sequence, so it is not destroyed here.
        return GEOSGeom_createLinearRing_r(ctx, seq);
    }
    // Ring 0 is the shell and later rings are holes. The polygon owns its rings, so destroying it
    // frees them all.
    GEOSGeometry* MakePolygon(const Polygon& polygon) {
        GEOSGeometry* shell = MakeRing(polygon[0]);
        std::vector<GEOSGeometry*> holes;
        for (std::size_t i = 1; i < polygon.size(); ++i) holes.push_back(MakeRing(polygon[i]));
        return GEOSGeom_createPolygon_r(ctx, shell, holes.data(), static_cast<unsigned>(holes.size()));
    }
    static LonLat Point(GEOSContextHandle_t ctx, const GEOSGeometry* point) {
        double x = 0, y = 0;
        GEOSGeomGetX_r(ctx, point, &x);
        GEOSGeomGetY_r(ctx, point, &y);
        return {x, y};
    }
};

namespace {
void Quiet(const char*, void*) {}
}  // namespace

Geos::Geos() : _impl(new Impl{GEOS_init_r()}) {
    GEOSContext_setNoticeMessageHandler_r(_impl->ctx, Quiet, nullptr);
    GEOSContext_setErrorMessageHandler_r(_impl->ctx, Quiet, nullptr);
}

Geos::~Geos() {
    GEOS_finish_r(_impl->ctx);
    delete _impl;
}

bool Geos::IsValid(const std::vector<Polygon>& polygons) {
    std::vector<GEOSGeometry*> parts;
    for (const auto& p : polygons)
        if (!p.empty() && p[0].size() >= 3) parts.push_back(_impl->MakePolygon(p));
        else return false;
    GEOSGeometry* multi = GEOSGeom_createCollection_r(_impl->ctx, GEOS_MULTIPOLYGON, parts.data(),
                                                       static_cast<unsigned>(parts.size()));
    // GEOS returns 2 on an internal error, so comparing with 1 counts that as invalid too.
    const bool valid = GEOSisValid_r(_impl->ctx, multi) == 1;
    // The collection owns the parts, so this frees them as well.
    GEOSGeom_destroy_r(_impl->ctx, multi);
    return valid;
}

std::vector<std::array<LonLat, 3>> Geos::Triangulate(const Polygon& polygon) {
    auto ctx = _impl->ctx;
    std::vector<std::array<LonLat, 3>> out;
    GEOSGeometry* geom = _impl->MakePolygon(polygon);
    if (GEOSisValid_r(ctx, geom) != 1) {
        GEOSGeometry* fixed = GEOSMakeValid_r(ctx, geom);
        GEOSGeom_destroy_r(ctx, geom);
        geom = fixed;
    }
    if (!geom) return out;
    // The repaired shape may be a collection; triangulate each polygon in it.
    std::vector<const GEOSGeometry*> polys;
    const int n = GEOSGetNumGeometries_r(ctx, geom);
    for (int i = 0; i < n; ++i) {
        // These pointers are borrowed from geom, which must therefore outlive the loop below.
        // Points and lines left by a repair are skipped.
        const GEOSGeometry* g = GEOSGetGeometryN_r(ctx, geom, i);
        const int type = GEOSGeomTypeId_r(ctx, g);
        if (type == GEOS_POLYGON) polys.push_back(g);
        else if (type == GEOS_MULTIPOLYGON)
            for (int k = 0; k < GEOSGetNumGeometries_r(ctx, g); ++k) polys.push_back(GEOSGetGeometryN_r(ctx, g, k));
    }
    for (const GEOSGeometry* poly : polys) {
        GEOSGeometry* tris = GEOSConstrainedDelaunayTriangulation_r(ctx, poly);
        if (!tris) continue;
        for (int t = 0; t < GEOSGetNumGeometries_r(ctx, tris); ++t) {
            const GEOSGeometry* tri = GEOSGetGeometryN_r(ctx, tris, t);
            const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(ctx, GEOSGetExteriorRing_r(ctx, tri));
            std::array<LonLat, 3> corners;
            for (unsigned k = 0; k < 3; ++k) GEOSCoordSeq_getXY_r(ctx, seq, k, &corners[k].lon, &corners[k].lat);
            // Twice the signed area. For (0,0), (0,1), (1,0) it is -1, so the last two corners
            // swap and the triangle becomes counter-clockwise; zero means the corners lie on one
            // line.
            const double area = (corners[1].lon - corners[0].lon) * (corners[2].lat - corners[0].lat) -
                                (corners[2].lon - corners[0].lon) * (corners[1].lat - corners[0].lat);
            if (area == 0) continue;
            if (area < 0) std::swap(corners[1], corners[2]);
            out.push_back(corners);
        }
        GEOSGeom_destroy_r(ctx, tris);
    }
    GEOSGeom_destroy_r(ctx, geom);
    return out;
}

std::optional<LonLat> Geos::InscribedCentre(const Polygon& polygon, double tolerance) {
    auto ctx = _impl->ctx;
    GEOSGeometry* geom = _impl->MakePolygon(polygon);
    // GEOS answers with a line from the circle's centre to the boundary, so its start point is the
    // centre.
    GEOSGeometry* line = GEOSMaximumInscribedCircle_r(ctx, geom, tolerance);
    std::optional<LonLat> centre;
    if (line) {
        GEOSGeometry* start = GEOSGeomGetStartPoint_r(ctx, line);
        if (start) centre = Impl::Point(ctx, start), GEOSGeom_destroy_r(ctx, start);
        GEOSGeom_destroy_r(ctx, line);
    }
    GEOSGeom_destroy_r(ctx, geom);
    return centre;
}

std::optional<LonLat> Geos::PointOnSurface(const Polygon& polygon) {
    auto ctx = _impl->ctx;
    GEOSGeometry* geom = _impl->MakePolygon(polygon);
    GEOSGeometry* point = GEOSPointOnSurface_r(ctx, geom);
    std::optional<LonLat> out;
    // A failed call or an empty point leaves the result without a value.
    if (point && !GEOSisEmpty_r(ctx, point)) out = Impl::Point(ctx, point);
    if (point) GEOSGeom_destroy_r(ctx, point);
    GEOSGeom_destroy_r(ctx, geom);
    return out;
}

}  // namespace MapGen
