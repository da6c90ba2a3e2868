/*
 * Keeps one process-wide list of drawing hooks, sorted as they are added, so that Run only has to
 * walk it from front to back.
 */
#include "engine/app/FrameRenderers.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace {
struct Entry {
    std::uint64_t id;
    int order;
    FrameRenderers::Renderer fn;
};
std::vector<Entry>& List() {
    static std::vector<Entry> list;
    return list;
}
// Ids start at 1 and are not reused, so 0 can stand for no renderer.
std::uint64_t g_next = 0;
}  // namespace

std::uint64_t FrameRenderers::Add(int order, Renderer renderer) {
    auto& l = List();
    Entry e{++g_next, order, std::move(renderer)};
    // Lands behind equal orders: 5 added to 1, 5, 9 goes just before the 9.
    auto at = std::upper_bound(l.begin(), l.end(), order, [](int o, const Entry& x) { return o < x.order; });
    l.insert(at, std::move(e));
    return g_next;
}

bool FrameRenderers::Remove(std::uint64_t id) {
    auto& l = List();
    auto it = std::find_if(l.begin(), l.end(), [&](const Entry& e) { return e.id == id; });
    if (it == l.end()) return false;
    l.erase(it);
    return true;
}

void FrameRenderers::Run(const FrameInfo& info) {
    auto copy = List();  // a renderer may add or remove others
    for (auto& e : copy) e.fn(info);
}

size_t FrameRenderers::Count() { return List().size(); }

}  // namespace Engine
