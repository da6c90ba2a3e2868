#pragma once
// A member of every component the window renderer lists (renderers, filters, outlines):
// creating or destroying one bumps a shared counter, so the renderer keeps its lists of
// them, and the pointers in them, until the counter moves.
#include <cstdint>

namespace Engine {

class DrawableMark {
public:
    DrawableMark() { ++s_generation; }
    DrawableMark(const DrawableMark&) { ++s_generation; }
    DrawableMark& operator=(const DrawableMark&) = default;
    ~DrawableMark() { ++s_generation; }
    static std::uint64_t Generation() { return s_generation; }

private:
    static inline std::uint64_t s_generation = 0;
};

}  // namespace Engine
