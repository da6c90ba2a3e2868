/*
 * Chains the arcs that separate regions into rings and turns those rings into points. Walk gives
 * each region its border arcs, directed so that the region lies on the left, then follows them
 * from end to start until each ring returns to its first point. Points runs afterwards and takes
 * the coordinates from separate lists per arc. Two neighbours use the same arc in opposite
 * directions, so their outlines have identical points along it.
 */
#include "OutlineWalker.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

namespace MapGen {
namespace {

// Direction of a step in a local plane, longitudes wrapped and shrunk by latitude.
double Heading(LonLat from, LonLat to) {
    // From 179 to -179 the difference is -358, which becomes 2 degrees. At latitude 60 the cosine
    // halves it, matching the true east-west distance.
    double dLon = to.lon - from.lon;
    if (dLon > 180) dLon -= 360;
    if (dLon < -180) dLon += 360;
    return std::atan2(to.lat - from.lat, dLon * std::cos(Radians(from.lat)));
}

}  // namespace

std::vector<std::vector<RingPath>> OutlineWalker::Walk(const Topology& topology, const std::vector<int>& regionOf,
                                                       int regionCount, std::vector<std::string>* errors) {
    std::vector<std::vector<ArcStep>> steps(regionCount);
    for (int a = 0; a < static_cast<int>(topology.arcs.size()); ++a) {
        const Arc& arc = topology.arcs[a];
        const int left = arc.left >= 0 ? regionOf[arc.left] : -1;
        const int right = arc.right >= 0 ? regionOf[arc.right] : -1;
        if (left == right) continue;  // inside one region, or between two left-out units
        // An arc walked forwards has its left unit on the left; walking it backwards puts the
        // right unit there.
        if (left >= 0) steps[left].push_back({a, false});
        if (right >= 0) steps[right].push_back({a, true});
    }

    auto first = [&](ArcStep s) {
        const auto& v = topology.arcs[s.arc].vertices;
        return s.reversed ? v.back() : v.front();
    };
    auto last = [&](ArcStep s) {
        const auto& v = topology.arcs[s.arc].vertices;
        return s.reversed ? v.front() : v.back();
    };
    // Counts along the walking direction: for a reversed arc of 5 vertices, fromStart 1 is v[3].
    auto pointAt = [&](ArcStep s, int fromStart) {
        const auto& v = topology.arcs[s.arc].vertices;
        return topology.points[s.reversed ? v[v.size() - 1 - fromStart] : v[fromStart]];
    };

    std::vector<std::vector<RingPath>> rings(regionCount);
    for (int r = 0; r < regionCount; ++r) {
        auto& list = steps[r];
        // Several steps can start at one point where the region touches itself, hence a multimap.
        std::multimap<int, int> byStart;  // start point -> step index
        for (int i = 0; i < static_cast<int>(list.size()); ++i) byStart.emplace(first(list[i]), i);
        std::vector<char> used(list.size(), 0);
        for (int s = 0; s < static_cast<int>(list.size()); ++s) {
            if (used[s]) continue;
            RingPath ring;
            int cur = s;
            const int home = first(list[s]);
            while (true) {
                used[cur] = 1;
                ring.push_back(list[cur]);
                const int end = last(list[cur]);
                // Also closes a ring made of a single arc that ends where it starts. Unused steps
                // that leave from home are picked up by a later s as another ring.
                if (end == home) break;
                // Of several ways on, the sharpest left turn keeps rings simple where a
                // region touches itself at a point.
                const auto& arcPts = topology.arcs[list[cur].arc].vertices;
                // The last point but one of the current step, which gives the direction of
                // arrival.
                const LonLat before = pointAt(list[cur], static_cast<int>(arcPts.size()) - 2);
                const LonLat at = topology.points[end];
                const double inHeading = Heading(before, at);
                int next = -1;
                // Turns lie above -pi and up to pi, with left positive, so -10 loses to any of
                // them. Arriving eastwards, a way north (+pi/2) beats a way south (-pi/2).
                double bestTurn = -10;
                auto [lo, hi] = byStart.equal_range(end);
                for (auto it = lo; it != hi; ++it) {
                    if (used[it->second]) continue;
                    double turn = Heading(at, pointAt(list[it->second], 1)) - inHeading;
                    while (turn <= -std::numbers::pi) turn += 2 * std::numbers::pi;
                    while (turn > std::numbers::pi) turn -= 2 * std::numbers::pi;
                    if (turn > bestTurn) bestTurn = turn, next = it->second;
                }
                if (next < 0) {
                    // The steps gathered so far are still added to the result as an open path.
                    if (errors) errors->push_back(fmt::format("region {}: outline does not close", r));
                    break;
                }
                cur = next;
            }
            rings[r].push_back(std::move(ring));
        }
    }
    return rings;
}

Ring OutlineWalker::Points(const RingPath& ring, const std::vector<std::vector<LonLat>>& arcPoints) {
    Ring out;
    for (const auto& step : ring) {
        const auto& pts = arcPoints[step.arc];
        const std::size_t n = pts.size();
        // Leaves out each arc's last point, since the next arc begins with it: arcs of 4 and 3
        // points give a ring of 5, without repeating the first point at the end.
        for (std::size_t i = 0; i + 1 < n; ++i) out.push_back(step.reversed ? pts[n - 1 - i] : pts[i]);
    }
    return out;
}

}  // namespace MapGen
