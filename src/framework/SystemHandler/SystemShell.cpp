/*
 * Converts boot list entries to and from JSON. A missing name reads as empty text, and a missing
 * object reference leaves the one already held.
 */
#include "framework/SystemHandler/SystemShell.h"

#include <nlohmann/json.hpp>

void from_json(const Engine::Json& j, SystemShell& shell) {
    shell._name = j.value("_name", std::string());
    if (auto it = j.find("_objectHandler"); it != j.end()) it->get_to(shell._objectHandler);
}

void to_json(Engine::Json& j, const SystemShell& shell) {
    j = Engine::Json::object();
    j["_name"] = shell._name;
    Engine::Json ref;
    shell._objectHandler.Write(ref);
    j["_objectHandler"] = ref;
}
