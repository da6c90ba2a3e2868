/*
 * Turns a GeoJSON collection into a list of units, one per feature and in feature order. The file
 * entry point just opens and parses, then hands the document to the JSON entry point, which copies
 * the text properties and passes polygons through ReadPolygon, where ReadRing cleans the points
 * and OrientedArea decides the winding. Whether points move onto +180 is settled once per feature,
 * before its rings are read. Missing text becomes an empty string, while a feature without
 * properties or geometry ends the load with an exception.
 */
#include "SourceLoader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace MapGen {
namespace {

std::string Text(const nlohmann::json& props, const char* key) {
    auto it = props.find(key);
    if (it == props.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

Ring ReadRing(const nlohmann::json& coords, bool snapAntimeridian) {
    Ring ring;
    for (const auto& c : coords) {
        // Snapped to 5e-5 degrees (a few metres): the source holds pairs of points a few
        // centimetres apart that no detail level can tell apart.
        LonLat p{std::round(c.at(0).get<double>() * 2e4) / 2e4, std::round(c.at(1).get<double>() * 2e4) / 2e4};
        // The test runs after rounding, so -179.99998 has already become -180 and is moved to 180,
        // while the next grid value, -179.99995, stays on its own side.
        if (snapAntimeridian && p.lon < -179.9999999) p.lon = 180.0;
        if (!ring.empty() && ring.back() == p) continue;
        ring.push_back(p);
    }
    while (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    return ring;
}

// Reads the raw coordinates before any snapping and counts either pole, since the absolute
// latitude is compared. One point beyond 89.99 degrees switches the move onto +180 off for the
// whole feature.
bool TouchesPole(const nlohmann::json& geometry) {
    bool pole = false;
    auto scan = [&](const nlohmann::json& polygon) {
        for (const auto& ring : polygon)
            for (const auto& c : ring)
                if (std::abs(c.at(1).get<double>()) > 89.99) pole = true;
    };
    const std::string type = geometry.at("type").get<std::string>();
    if (type == "Polygon") scan(geometry.at("coordinates"));
    else
        for (const auto& p : geometry.at("coordinates")) scan(p);
    return pole;
}

// Planar orientation, read across the antimeridian where the ring wraps.
double OrientedArea(const Ring& ring) {
    if (!CrossesAntimeridian(ring)) return SignedArea(ring);
    Ring unwrapped;
    for (auto p : ring) unwrapped.push_back(Unwrapped(p));
    return SignedArea(unwrapped);
}

Polygon ReadPolygon(const nlohmann::json& coords, bool snap) {
    Polygon polygon;
    for (std::size_t i = 0; i < coords.size(); ++i) {
        Ring ring = ReadRing(coords[i], snap);
        if (ring.size() < 3) {
            // A shell left with fewer than three points takes its holes with it, and the caller
            // drops the empty result; a hole that collapses is skipped alone.
            if (i == 0) return {};
            continue;
        }
        const double area = OrientedArea(ring);
        // The two sides disagree when a shell runs clockwise or a hole counter-clockwise: a first
        // ring with area -3 gives true against false and is reversed.
        if ((i == 0) != (area > 0)) std::reverse(ring.begin(), ring.end());
        polygon.push_back(std::move(ring));
    }
    return polygon;
}

}  // namespace

std::vector<SourceUnit> SourceLoader::FromJson(const nlohmann::json& collection) {
    std::vector<SourceUnit> units;
    for (const auto& feature : collection.at("features")) {
        const auto& props = feature.at("properties");
        const auto& geometry = feature.at("geometry");
        SourceUnit u;
        u.adm1Code = Text(props, "adm1_code");
        u.iso3166_2 = Text(props, "iso_3166_2");
        u.isoA2 = Text(props, "iso_a2");
        u.adm0A3 = Text(props, "adm0_a3");
        u.admin = Text(props, "admin");
        u.name = Text(props, "name");
        u.region = Text(props, "region");
        u.regionCode = Text(props, "region_cod");
        for (auto it = props.begin(); it != props.end(); ++it) {
            const std::string& key = it.key();
            if (key.size() > 5 && key.compare(0, 5, "name_") == 0 && it->is_string() && !it->get<std::string>().empty() &&
                key != "name_alt" && key != "name_local" && key != "name_len")
                u.names[key.substr(5)] = it->get<std::string>();
        }
        // Both keys are checked first because indexing a const json object with a missing key is
        // undefined.
        if (props.contains("longitude") && props["longitude"].is_number() && props.contains("latitude") &&
            props["latitude"].is_number()) {
            u.label = {props["longitude"].get<double>(), props["latitude"].get<double>()};
            u.hasLabel = true;
        }
        const bool snap = !TouchesPole(geometry);
        const std::string type = geometry.at("type").get<std::string>();
        if (type == "Polygon") {
            if (auto p = ReadPolygon(geometry.at("coordinates"), snap); !p.empty()) u.polygons.push_back(std::move(p));
        } else if (type == "MultiPolygon") {
            for (const auto& c : geometry.at("coordinates"))
                if (auto p = ReadPolygon(c, snap); !p.empty()) u.polygons.push_back(std::move(p));
        } else {
            throw std::runtime_error("unsupported geometry " + type + " in " + u.adm1Code);
        }
        // A unit whose polygons all collapsed is still stored, so unit indices keep matching the
        // feature order.
        units.push_back(std::move(u));
    }
    return units;
}

std::vector<SourceUnit> SourceLoader::FromFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return FromJson(nlohmann::json::parse(in));
}

}  // namespace MapGen
