/*
 * Cuts unit outlines into arcs that neighbours share, and can first make neighbouring outlines
 * share their vertices. Build numbers the distinct points, gathers undirected edges with the units
 * that walk them, marks the junctions, then walks from junction to junction and finally around the
 * loops that have none. Points are matched exactly, so NodeTJunctions has to run before Build
 * where borders meet without a common vertex. Faults in edge ownership are collected as text and
 * do not stop Build; the caller decides what to do with them.
 */
#include "Topology.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include <fmt/format.h>

namespace MapGen {
namespace {

struct PointHash {
    std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& p) const {
        return std::hash<std::uint64_t>()(p.first * 0x9E3779B97F4A7C15ull ^ p.second);
    }
};

struct Owner {
    int unit;
    bool forward;  // walks the edge from the smaller point index to the larger
};

struct Edge {
    int a, b;  // a < b
    std::vector<Owner> owners;
    // Ordered by unit number, so edges compare equal whichever unit was read first. Owners 7 and 3
    // give (3, 7), and a coast of unit 7 gives (-1, 7).
    std::pair<int, int> Signature() const {
        int u = owners.size() > 0 ? owners[0].unit : -1;
        int v = owners.size() > 1 ? owners[1].unit : -1;
        return {std::min(u, v), std::max(u, v)};
    }
};

}  // namespace

Topology Topology::Build(const std::vector<SourceUnit>& units) {
    Topology topo;
    std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, int, PointHash> pointIds;
    auto pointId = [&](LonLat p) {
        // Points are the same when the bits of both doubles match, with no tolerance. Ids are
        // handed out at first use, so they run without gaps and index the point list directly.
        auto key = std::make_pair(std::bit_cast<std::uint64_t>(p.lon), std::bit_cast<std::uint64_t>(p.lat));
        auto [it, added] = pointIds.try_emplace(key, static_cast<int>(topo.points.size()));
        if (added) topo.points.push_back(p);
        return it->second;
    };

    std::vector<Edge> edges;
    std::unordered_map<std::uint64_t, int> edgeIds;
    for (int u = 0; u < static_cast<int>(units.size()); ++u)
        for (const auto& polygon : units[u].polygons)
            for (const auto& ring : polygon) {
                std::vector<int> ids;
                for (auto p : ring) ids.push_back(pointId(p));
                for (std::size_t i = 0; i < ids.size(); ++i) {
                    int a = ids[i], b = ids[(i + 1) % ids.size()];
                    if (a == b) continue;
                    const bool forward = a < b;
                    if (!forward) std::swap(a, b);
                    // The smaller index fills the high half. A unit walking 5 to 2 and its
                    // neighbour walking 2 to 5 both reach key (2, 5), one with forward false and
                    // the other with forward true.
                    const std::uint64_t key = (std::uint64_t(a) << 32) | std::uint32_t(b);
                    auto [it, added] = edgeIds.try_emplace(key, static_cast<int>(edges.size()));
                    if (added) edges.push_back({a, b, {}});
                    edges[it->second].owners.push_back({u, forward});
                }
            }

    // A unit on both sides of an edge (a seam inside it) does not own it.
    for (auto& e : edges) {
        std::vector<Owner> kept;
        for (const auto& o : e.owners) {
            // If unit 4 walks the edge forward and later backward, the second visit erases the
            // first. An edge that loses its owners this way stays in the list but is passed over
            // from here on.
            auto twin = std::find_if(kept.begin(), kept.end(), [&](const Owner& k) { return k.unit == o.unit; });
            if (twin == kept.end()) kept.push_back(o);
            else if (twin->forward != o.forward) kept.erase(twin);
        }
        if (kept.size() > 2) {
            std::string names;
            for (const auto& o : kept) names += " " + units[o.unit].adm1Code;
            // The generator searches these texts for the word "owners" to decide whether to stop,
            // so the wording here is part of the contract with it.
            topo.errors.push_back(fmt::format("edge with {} owners:{}", kept.size(), names));
            kept.resize(2);
        }
        // With shells counter-clockwise, proper neighbours walk their common edge in opposite
        // directions. The same direction means both interiors lie on one side of it.
        if (kept.size() == 2 && kept[0].forward == kept[1].forward)
            topo.errors.push_back(fmt::format("units {} and {} overlap along an edge", units[kept[0].unit].adm1Code,
                                              units[kept[1].unit].adm1Code));
        e.owners = std::move(kept);
    }

    // Live edges per point, in edge order.
    const int pointCount = static_cast<int>(topo.points.size());
    // Counts go one slot late so that the running sum turns them into offsets: degrees 2, 3, 1
    // become 0, 2, 5, 6, and the edges of point p fill incident from start[p] up to start[p + 1].
    std::vector<int> start(pointCount + 1, 0);
    for (const auto& e : edges)
        if (!e.owners.empty()) ++start[e.a + 1], ++start[e.b + 1];
    for (int i = 0; i < pointCount; ++i) start[i + 1] += start[i];
    std::vector<int> incident(start.back());
    {
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (int i = 0; i < static_cast<int>(edges.size()); ++i)
            if (!edges[i].owners.empty()) incident[fill[edges[i].a]++] = i, incident[fill[edges[i].b]++] = i;
    }
    auto degree = [&](int p) { return start[p + 1] - start[p]; };
    std::vector<char> isNode(pointCount, 0);
    for (int p = 0; p < pointCount; ++p) {
        const int d = degree(p);
        if (d == 0) continue;
        // A point between two edges is passed through while the same units lie on both. Another
        // number of edges, or a change of owners, ends the arc there, so one left and one right
        // unit hold for its whole length.
        isNode[p] = d != 2 || edges[incident[start[p]]].Signature() != edges[incident[start[p] + 1]].Signature();
    }

    std::vector<char> visited(edges.size(), 0);
    // The given edge must join path[0] and path[1], because the owners' directions are compared
    // with that first step. When two owners walk the same way, the first becomes left and the
    // second is put on the right, so neither is lost.
    auto finishArc = [&](std::vector<int> path, int firstEdge) {
        Arc arc;
        const Edge& e = edges[firstEdge];
        const bool walkForward = path[0] < path[1];
        for (const auto& o : e.owners) {
            if (o.forward == walkForward && arc.left < 0) arc.left = o.unit;
            else arc.right = o.unit;
        }
        if (arc.left < 0) {
            // A coast walked against its owner: turn it so the owner walks it forward.
            std::reverse(path.begin(), path.end());
            std::swap(arc.left, arc.right);
        }
        for (std::size_t i = 0; i + 1 < path.size(); ++i)
            arc.lengthKm += DistanceKm(topo.points[path[i]], topo.points[path[i + 1]]);
        arc.vertices = std::move(path);
        if (arc.left >= 0 && arc.right >= 0 && arc.left != arc.right)
            topo.adjacency[{std::min(arc.left, arc.right), std::max(arc.left, arc.right)}] += arc.lengthKm;
        topo.arcs.push_back(std::move(arc));
    };
    auto walk = [&](int from, int edge, std::vector<int>& path) {
        int cur = from;
        path.push_back(cur);
        while (true) {
            visited[edge] = 1;
            const int next = edges[edge].a == cur ? edges[edge].b : edges[edge].a;
            path.push_back(next);
            if (isNode[next]) return;
            const int e0 = incident[start[next]], e1 = incident[start[next] + 1];
            const int following = e0 == edge ? e1 : e0;
            if (visited[following]) return;  // back at the start of a closed loop
            edge = following;
            cur = next;
        }
    };

    // Junctions come first: whatever live edge is still unvisited afterwards belongs to a loop
    // without one. An arc is met from both of its ends, and the visited mark keeps it from being
    // stored twice.
    for (int p = 0; p < pointCount; ++p) {
        if (!isNode[p]) continue;
        for (int k = start[p]; k < start[p + 1]; ++k) {
            const int e = incident[k];
            if (visited[e]) continue;
            std::vector<int> path;
            walk(p, e, path);
            finishArc(std::move(path), e);
        }
    }
    // Loops without a junction (islands, enclaves) start at their smallest point index.
    for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
        if (visited[i] || edges[i].owners.empty()) continue;
        std::vector<int> path;
        walk(edges[i].a, i, path);
        // The walk ends on its own start, so that copy is removed before turning the loop and
        // added again after. Loop 7, 3, 9 becomes 3, 9, 7, 3, and since its first step is now 3 to
        // 9, the edge is looked up afresh.
        path.pop_back();
        auto smallest = std::min_element(path.begin(), path.end());
        std::rotate(path.begin(), smallest, path.end());
        path.push_back(path.front());
        const int a = std::min(path[0], path[1]), b = std::max(path[0], path[1]);
        const std::uint64_t key = (std::uint64_t(a) << 32) | std::uint32_t(b);
        finishArc(std::move(path), edgeIds.at(key));
    }
    return topo;
}

// Files the points in cells of a tenth of a degree, then tests an edge against the cells its box
// covers. The grid holds copies taken before any change, so rings can be replaced while it is
// read. The tolerance is in degrees.
int Topology::NodeTJunctions(std::vector<SourceUnit>& units, double tolerance) {
    constexpr double cell = 0.1;
    auto cellKey = [](double lon, double lat) {
        return (std::uint64_t(std::uint32_t(std::int32_t(std::floor(lon / cell)))) << 32) |
               std::uint32_t(std::int32_t(std::floor(lat / cell)));
    };
    // Every distinct point with the units that use it.
    std::unordered_map<std::uint64_t, std::vector<std::pair<LonLat, int>>> grid;
    for (int u = 0; u < static_cast<int>(units.size()); ++u)
        for (const auto& polygon : units[u].polygons)
            for (const auto& ring : polygon)
                for (auto p : ring) grid[cellKey(p.lon, p.lat)].push_back({p, u});
    int inserted = 0;
    for (int u = 0; u < static_cast<int>(units.size()); ++u)
        for (auto& polygon : units[u].polygons)
            for (auto& ring : polygon) {
                Ring out;
                for (std::size_t i = 0; i < ring.size(); ++i) {
                    const LonLat a = ring[i], b = ring[(i + 1) % ring.size()];
                    out.push_back(a);
                    // A jump of more than 180 degrees crosses the antimeridian, where a straight
                    // line in lon/lat would run the wrong way round the globe.
                    if (std::abs(b.lon - a.lon) > 180) continue;
                    std::vector<std::pair<double, LonLat>> onEdge;
                    const double dx = b.lon - a.lon, dy = b.lat - a.lat, len2 = dx * dx + dy * dy;
                    if (len2 == 0) continue;
                    for (auto x = std::floor(std::min(a.lon, b.lon) / cell); x <= std::floor(std::max(a.lon, b.lon) / cell); ++x)
                        for (auto y = std::floor(std::min(a.lat, b.lat) / cell); y <= std::floor(std::max(a.lat, b.lat) / cell); ++y) {
                            // Looking up the middle of the cell keeps rounding from landing in the
                            // one before it: cell 12 asks for 1.25, well clear of 1.2.
                            auto it = grid.find(cellKey(x * cell + cell / 2, y * cell + cell / 2));
                            if (it == grid.end()) continue;
                            for (const auto& [p, owner] : it->second) {
                                if (owner == u || p == a || p == b) continue;
                                // Position of the nearest point along the edge, 0 at a and 1 at b.
                                // For an edge from (0, 0) to (0.1, 0) and a point at (0.04,
                                // 0.000001), t is 0.4 and the offset 1e-6, which passes a
                                // tolerance of 1e-5 but not the default.
                                const double t = ((p.lon - a.lon) * dx + (p.lat - a.lat) * dy) / len2;
                                if (t <= 0 || t >= 1) continue;
                                const double ex = a.lon + dx * t - p.lon, ey = a.lat + dy * t - p.lat;
                                if (ex * ex + ey * ey <= tolerance * tolerance) onEdge.push_back({t, p});
                            }
                        }
                    // Sorted along the edge, or the ring would double back on itself. A point used
                    // by several units is filed several times; the tie-break puts its copies side
                    // by side, where the check below drops them.
                    std::sort(onEdge.begin(), onEdge.end(), [](const auto& l, const auto& r) {
                        return l.first < r.first || (l.first == r.first && (l.second.lon < r.second.lon ||
                                                                            (l.second.lon == r.second.lon && l.second.lat < r.second.lat)));
                    });
                    for (const auto& [t, p] : onEdge)
                        if (!(out.back() == p)) out.push_back(p), ++inserted;
                }
                ring = std::move(out);
            }
    return inserted;
}

}  // namespace MapGen
