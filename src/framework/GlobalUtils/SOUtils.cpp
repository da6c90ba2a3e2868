/*
 * Keeps what follows the last slash: "Balance/Armies/Tank" gives "Tank", and a path without a
 * slash comes back whole.
 */
#include "framework/GlobalUtils/SOUtils.h"

std::string SOUtils::NameOf(std::string_view resourcePath) {
    auto slash = resourcePath.rfind('/');
    std::string_view name = slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1);
    return std::string(name);
}
