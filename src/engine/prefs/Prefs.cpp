/*
 * Holds two independent stores of typed values, S() behind Prefs and P() behind PlatformStore,
 * each a map in memory backed by a JSON file in the data directory. Reads and changes go through
 * Loaded, which reads the file again when the store's generation differs from DataDirectory's. A
 * change marks the store dirty, and SaveStore writes only dirty stores. Prefs leaves saving to its
 * caller, while PlatformStore saves after each change.
 */
#include "engine/prefs/Prefs.h"

#include <cmath>
#include <limits>
#include <map>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataDirectory.h"

#include <nlohmann/json.hpp>

namespace Engine {
namespace {

using Value = std::variant<int, float, std::string>;

// The cases follow the order of the types in Value. The names are also written to the file, so
// changing either makes saved entries unreadable or mislabelled.
constexpr const char* TypeName(const Value& v) {
    switch (v.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "string";
    }
}

struct Store {
    std::string_view fileName;
    const char* what;  // for logs: "preference file"
    // The DataDirectory generation the entries were read under. 0 means not loaded, which relies
    // on DataDirectory never reporting 0.
    unsigned generation = 0;
    // std::less<> lets a string_view key be looked up without building a string.
    std::map<std::string, Value, std::less<>> entries;
    bool dirty = false;

    std::filesystem::path Path() const { return DataDirectory::Get() / fileName; }
};

Store& S() {
    static Store store{Prefs::FileName, "preference file"};
    return store;
}

Store& P() {
    static Store store{PlatformStore::FileName, "platform record file"};
    return store;
}

// Non-finite floats have no JSON number form.
Json FloatJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // Every float widens to double exactly, so narrowing it again in FloatFrom gives back the same
    // float: 0.1f is written as 0.10000000149011612.
    return static_cast<double>(f);
}

// The reverse of FloatJson. Whole numbers pass too, so a 1 in the file reads as 1.0f; any string
// but the three special names gives nullopt, which Parse reports as an error.
std::optional<float> FloatFrom(const Json& j) {
    if (j.is_number()) return static_cast<float>(j.get<double>());
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

// Each value is stored with its type, as a JSON number alone would not say whether it was an int
// or a float. An int 3 under "lives" becomes "lives": {"type": "int", "value": 3}.
std::string Serialize(const Store& s) {
    Json entries = Json::object();
    for (const auto& [key, value] : s.entries) {
        Json e;
        e["type"] = TypeName(value);
        if (auto* i = std::get_if<int>(&value)) e["value"] = *i;
        else if (auto* f = std::get_if<float>(&value)) e["value"] = FloatJson(*f);
        else e["value"] = std::get<std::string>(value);
        entries[key] = std::move(e);
    }
    Json root;
    root["format"] = "orbconquest-prefs";
    root["version"] = 1;
    root["entries"] = std::move(entries);
    return root.dump(1);
}

// Empty string when good; the parsed entries land in `out`.
std::string Parse(std::string_view bytes, std::map<std::string, Value, std::less<>>& out) {
    // With exceptions turned off, bad JSON comes back as a discarded value instead of throwing.
    Json root = Json::parse(bytes, nullptr, false);
    if (root.is_discarded()) return "not JSON";
    if (!root.is_object() || !root.contains("entries") || !root["entries"].is_object()) return "no entries table";
    // Entries gather in a local map and move to `out` only once all have passed, so one bad entry
    // rejects the whole text and leaves `out` untouched.
    std::map<std::string, Value, std::less<>> entries;
    for (const auto& [key, e] : root["entries"].items()) {
        if (!e.is_object() || !e.contains("type") || !e.contains("value") || !e["type"].is_string())
            return "entry " + key + " is malformed";
        const auto& type = e["type"].get_ref<const std::string&>();
        const Json& v = e["value"];
        if (type == "int") {
            if (!v.is_number_integer()) return "entry " + key + " is not an int";
            // Read wide so the range is checked before narrowing: 2147483648 is reported as out of
            // range rather than wrapping to a negative int.
            auto n = v.get<long long>();
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                return "entry " + key + " is out of range";
            entries.emplace(key, static_cast<int>(n));
        } else if (type == "float") {
            auto f = FloatFrom(v);
            if (!f) return "entry " + key + " is not a float";
            entries.emplace(key, *f);
        } else if (type == "string") {
            if (!v.is_string()) return "entry " + key + " is not a string";
            entries.emplace(key, v.get<std::string>());
        } else {
            return "entry " + key + " has the unknown type " + type;
        }
    }
    out = std::move(entries);
    return {};
}

// The gate in front of every use of the entries. A reload drops unsaved changes, and SaveStore
// comes through here too, so Save must be called before the data directory changes or Reload is
// called.
Store& Loaded(Store& s) {
    if (s.generation == DataDirectory::Generation()) return s;
    s.generation = DataDirectory::Generation();
    s.entries.clear();
    s.dirty = false;
    auto source = AtomicFile::Load(s.Path(), s.what,
                                   [&](std::string_view bytes) { return Parse(bytes, s.entries); });
    // A file restored from nothing must still be written again.
    if (source == AtomicFile::Source::Defaults) s.dirty = true;
    return s;
}

template <class T>
T Get(Store& store, std::string_view key, T defaultValue) {
    auto& s = Loaded(store);
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return defaultValue;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    Log::Error("Preference {} holds a {}, not a {}; using the default.", key, TypeName(it->second),
               TypeName(Value(defaultValue)));
    return defaultValue;
}

// Equal as stored; NaN equals NaN here, so setting NaN again is no change either.
bool SameValue(const Value& a, const Value& b) {
    // The type is part of the value: setting int 1 over float 1.0 counts as a change and turns the
    // entry into an int.
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a)) {
        float g = std::get<float>(b);
        return (std::isnan(*f) && std::isnan(g)) || *f == g;
    }
    // Only ints and strings get here; the variant's own comparison would call two NaNs different.
    return a == b;
}

void Put(Store& store, std::string_view key, Value value) {
    auto& s = Loaded(store);
    auto it = s.entries.find(key);
    if (it == s.entries.end()) s.entries.emplace(std::string(key), std::move(value));
    else if (SameValue(it->second, value)) return;  // nothing to write again
    else it->second = std::move(value);
    s.dirty = true;
}

// Deleting an absent key leaves the store clean, so it causes no write.
void DeleteFrom(Store& store, std::string_view key) {
    auto& s = Loaded(store);
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return;
    s.entries.erase(it);
    s.dirty = true;
}

void SaveStore(Store& store) {
    auto& s = Loaded(store);
    if (!s.dirty) return;
    if (!DataDirectory::Ensure()) return;
    // Serialize is inside the try as well, because dump throws on a string that is not valid
    // UTF-8. The dirty mark is cleared only after Write returns, so a failure keeps the changes
    // for the next save.
    try {
        AtomicFile::Write(s.Path(), Serialize(s));
        s.dirty = false;
    } catch (const std::exception& e) {
        Log::Error("The {} could not be saved: {}", s.what, e.what());
    }
}

}  // namespace

std::filesystem::path Prefs::FilePath() { return S().Path(); }

// Both stores take their path from DataDirectory, so this moves the platform records' file as
// well.
void Prefs::SetDataDirectory(std::filesystem::path directory) { DataDirectory::Set(std::move(directory)); }

int Prefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(S(), key, defaultValue); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(S(), key, defaultValue); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(S(), key, std::string(defaultValue));
}
// True whatever type the key holds, so a getter of another type can still return its default.
bool Prefs::HasKey(std::string_view key) { return Loaded(S()).entries.contains(key); }

void Prefs::SetInt(std::string_view key, int value) { Put(S(), key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Put(S(), key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Put(S(), key, std::string(value)); }
void Prefs::DeleteKey(std::string_view key) { DeleteFrom(S(), key); }

// Marks the store dirty even if it was already empty. The file keeps its old entries until Save.
void Prefs::DeleteAll() {
    auto& s = Loaded(S());
    s.entries.clear();
    s.dirty = true;
}

void Prefs::Save() { SaveStore(S()); }
// Nothing is read here; the 0 makes the next Loaded call read the file.
void Prefs::Reload() { S().generation = 0; }

std::filesystem::path PlatformStore::FilePath() { return P().Path(); }

int PlatformStore::GetInt(std::string_view key, int defaultValue) { return Get<int>(P(), key, defaultValue); }
float PlatformStore::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(P(), key, defaultValue);
}
std::string PlatformStore::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(P(), key, std::string(defaultValue));
}
bool PlatformStore::HasKey(std::string_view key) { return Loaded(P()).entries.contains(key); }

// Platform records are few and rare: each change goes to disk at once.
void PlatformStore::SetInt(std::string_view key, int value) {
    // Setting the value already held changes nothing, so SaveStore returns without writing, unless
    // something earlier left the store dirty.
    Put(P(), key, value);
    SaveStore(P());
}
void PlatformStore::SetFloat(std::string_view key, float value) {
    Put(P(), key, value);
    SaveStore(P());
}
void PlatformStore::SetString(std::string_view key, std::string_view value) {
    Put(P(), key, std::string(value));
    SaveStore(P());
}
void PlatformStore::DeleteKey(std::string_view key) {
    DeleteFrom(P(), key);
    SaveStore(P());
}
void PlatformStore::Save() { SaveStore(P()); }
void PlatformStore::Reload() { P().generation = 0; }

}  // namespace Engine
