#pragma once
// One triangle of the icosphere generator: three vertex indices in the order given.
#include <array>

struct Polygon {
    std::array<int, 3> vertices{};
    bool Modified = false;

    Polygon() = default;
    Polygon(int a, int b, int c) : vertices{a, b, c} {}
};
