/*
 * Builds the hull in one right-to-left pass over the sorted points, the lower chain growing at the
 * back of a double-ended list and the upper chain at its front.
 */
#include "presentation/Geometry/ConvexHull.h"

#include <algorithm>

std::vector<glm::vec2> ConvexHull::ComputeConvexHull(const std::vector<glm::vec2>& points) {
    std::vector<glm::vec2> copy = points;
    return ComputeConvexHull(copy, true);
}

std::vector<glm::vec2> ConvexHull::ComputeConvexHull(std::vector<glm::vec2>& points, bool sortInPlace) {
    std::vector<glm::vec2> copy;
    std::vector<glm::vec2>& list = sortInPlace ? points : (copy = points);
    std::sort(list.begin(), list.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });

    CircularList<glm::vec2> hull;
    int lower = 0, upper = 0;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // An old chain end that makes no strict outward turn is dropped, so (0,0), (1,0), (2,0)
        // leaves (0,0), (2,0).
        const glm::vec2 p = *it;
        // Lower chain grows at the back.
        while (lower >= 2 && Cross(Sub(hull.Last(), hull.At(hull.Count() - 2)), Sub(p, hull.Last())) >= 0) {
            hull.PopLast();
            --lower;
        }
        hull.PushLast(p);
        ++lower;
        // Upper chain grows at the front; its first point is the lower chain's.
        while (upper >= 2 && Cross(Sub(hull.First(), hull.At(1)), Sub(p, hull.First())) <= 0) {
            hull.PopFirst();
            --upper;
        }
        if (upper != 0) hull.PushFirst(p);
        ++upper;
    }
    // Both chains end at the leftmost point, so one copy goes: a unit square gives (0,0), (0,1),
    // (1,1), (1,0), clockwise with y up.
    if (hull.Count() > 0) hull.PopLast();

    std::vector<glm::vec2> out;
    out.reserve(hull.Count());
    for (std::size_t i = 0; i < hull.Count(); ++i) out.push_back(hull.At(i));
    return out;
}
