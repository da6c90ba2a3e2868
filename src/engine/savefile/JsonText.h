#pragma once
// Fast JSON text for the save file: a writer for nlohmann values and a strict
// scanner that checks a whole document and hands out the raw text of values,
// so that records are parsed only when someone reads them.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace Engine::JsonText {

// Appends `value` as compact JSON (the same text nlohmann's dump() gives).
void Write(const Json& value, std::string& out);
std::string Write(const Json& value);

// Members of the object whose text is `object`, each value as raw text; nullopt
// with `error` set when `object` is not exactly one valid JSON object.
std::optional<std::vector<std::pair<std::string, std::string_view>>> Members(std::string_view object, std::string& error);

// One value of a save document: {"values": {key: {"type": tag, "value": v}}}.
struct TypedEntry {
    std::string key;
    std::string type;
    std::string_view value;  // raw text
};
// Checks the whole document in one pass; nullopt with `error` set when it is not
// valid JSON or not of that shape (`error` then says which key, if any).
std::optional<std::vector<TypedEntry>> TypedEntries(std::string_view document, std::string& error);

}  // namespace Engine::JsonText
