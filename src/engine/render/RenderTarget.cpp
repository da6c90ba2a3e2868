/*
 * Supplies the version numbers that render targets take when made or changed, and turns format and
 * filter names into enum values. Name matching is exact and case-sensitive, and an unknown name
 * gives nullopt, leaving the choice of a fallback to the caller.
 */
#include "engine/render/RenderTarget.h"

#include <array>
#include <atomic>
#include <utility>

namespace Engine {

std::uint64_t RenderTarget::NextVersion() {
    // One counter serves all targets, and being atomic it gives no number twice even across
    // threads. The first number handed out is 1.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

std::optional<RenderTarget::ColorFormat> RenderTarget::ParseColorFormat(std::string_view name) {
    using F = ColorFormat;
    // Several names may share a format. The count must match the rows: too small a number does not
    // compile.
    static constexpr std::array<std::pair<std::string_view, F>, 17> names{{
        {"ARGB32", F::ARGB32},
        {"Default", F::ARGB32},
        {"BGRA32", F::ARGB32},
        {"ARGBHalf", F::ARGBHalf},
        {"DefaultHDR", F::ARGBHalf},
        {"ARGBFloat", F::ARGBFloat},
        {"RGB565", F::RGB565},
        {"ARGB4444", F::ARGB4444},
        {"ARGB1555", F::ARGB1555},
        {"ARGB2101010", F::ARGB2101010},
        {"RGB111110Float", F::RGB111110Float},
        {"R8", F::R8},
        {"RG16", F::RG16},
        {"RHalf", F::RHalf},
        {"RGHalf", F::RGHalf},
        {"RFloat", F::RFloat},
        {"RGFloat", F::RGFloat},
    }};
    for (const auto& [text, format] : names)
        if (text == name) return format;
    return std::nullopt;
}

std::optional<FilterMode> RenderTarget::ParseFilterMode(std::string_view name) {
    if (name == "Point") return FilterMode::Point;
    if (name == "Bilinear" || name == "Trilinear") return FilterMode::Bilinear;
    return std::nullopt;
}

}  // namespace Engine
