/*
 * Loads templates through a process-wide cache keyed by resource path, and converts template
 * references to and from JSON. Callers share one immutable instance per path until the cache is
 * cleared.
 */
#include "engine/scene/Template.h"

#include <map>

#include "engine/assets/Assets.h"

#include <nlohmann/json.hpp>

namespace Engine {
namespace {
std::map<std::string, std::shared_ptr<const Template>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Template>, std::less<>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<const Template> Template::Load(std::string_view resourcePath) {
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    auto j = Assets::LoadJson(resourcePath);
    // Failures are not cached, so a later call tries the path again.
    if (!j || !j->is_object()) return nullptr;
    auto t = std::make_shared<const Template>(std::move(*j), std::string(resourcePath));
    cache.emplace(std::string(resourcePath), t);
    return t;
}

Template::Template(Json data, std::string path)
    : _data(std::make_shared<const Json>(std::move(data))), _path(std::move(path)) {}

// Templates already handed out stay alive through their shared_ptr; the next Load of a path reads
// it anew.
void Template::ClearCache() { Cache().clear(); }

void to_json(Json& j, const TemplateRef& r) {
    if (r.path.empty()) j = nullptr;
    else j = Json{{"$template", r.path}};
}

// Null and an empty string both give an empty reference, which tests false.
void from_json(const Json& j, TemplateRef& r) {
    if (j.is_null()) r.path.clear();
    else if (j.is_string()) r.path = j.get<std::string>();
    else if (j.is_object() && j.contains("$template")) r.path = j.at("$template").get<std::string>();
    else throw std::runtime_error("a template reference is a resource path or {\"$template\": path}");
}

}  // namespace Engine
