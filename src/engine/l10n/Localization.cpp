/*
 * Finds translated texts by table and key for the current locale. The locale is chosen on first
 * use from the preferences, then the environment, then the default, and codes are matched against
 * the folders under the localization root. Tables load on first lookup and stay cached in shared
 * state until a reset. Asynchronous lookups go through the same search, one frame later at the
 * earliest.
 */
#include "engine/l10n/Localization.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"

#include <nlohmann/json.hpp>

namespace Engine {

// Raised by SetLocale alone; the first automatic choice and Reset do not raise it.
Event<const std::string&> Localization::OnLocaleChanged;

namespace {

struct State {
    std::string locale;  // empty until chosen
    // Holds tables of several locales side by side, under ids such as "de/menu", so switching back
    // needs no reload. References to a table stay valid as others are added, until Reset clears
    // the map.
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables;  // "locale/table"
};

State& S() {
    static State state;
    return state;
}

// Locale codes become folder names: letters, digits and single separators only.
bool WellFormedCode(std::string_view code) {
    if (code.size() < 2 || code.size() > 35) return false;
    // Counts the characters since the last dash. "de--DE" fails at the second dash, and "de-"
    // fails at the end, both with a count of 0.
    size_t part = 0;
    for (char c : code) {
        if (c == '-') {
            if (part == 0) return false;
            part = 0;
        } else if (std::isalnum(static_cast<unsigned char>(c))) {
            ++part;
        } else {
            return false;
        }
    }
    return part > 0 && std::isalpha(static_cast<unsigned char>(code[0])) && std::isalpha(static_cast<unsigned char>(code[1]));
}

// Table names come from data too; they must stay one file name inside the locale folder.
bool SafeTableName(std::string_view table) {
    // The two dot names contain no separator but would still point at a folder, so they are
    // refused separately.
    if (table.empty() || table == "." || table == "..") return false;
    return table.find_first_of("/\\") == std::string_view::npos && table.find('\0') == std::string_view::npos;
}

std::filesystem::path LocaleRoot() { return Assets::Root() / "Localization"; }

bool HasLocaleFolder(const std::string& code) {
    std::error_code ec;
    return std::filesystem::is_directory(LocaleRoot() / code, ec);
}

// "de_DE.UTF-8@euro" -> "de-DE"; the language part in lower case.
std::string Normalize(std::string_view code) {
    std::string out(code.substr(0, code.find_first_of(".@")));
    std::replace(out.begin(), out.end(), '_', '-');
    size_t dash = out.find('-');
    // Only the part before the first dash is lowered: "PT_br" becomes "pt-br", with the region
    // kept as written.
    std::transform(out.begin(), dash == std::string::npos ? out.end() : out.begin() + static_cast<long>(dash),
                   out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Returns the cached table or loads it. Failures give an empty table instead of an error, so
// callers only see that the key is not found.
const std::map<std::string, std::string, std::less<>>& Table(const std::string& locale, std::string_view table) {
    static const std::map<std::string, std::string, std::less<>> empty;
    if (!SafeTableName(table)) {
        Log::Error("String table name {} is not allowed", std::string(table));
        return empty;
    }
    std::string id = locale + "/" + std::string(table);
    auto& tables = S().tables;
    if (auto it = tables.find(id); it != tables.end()) return it->second;
    // The entry is created before loading, so a missing or malformed table is remembered as empty
    // and its message is logged once rather than at every lookup.
    auto& entries = tables[id];
    std::string path = "Localization/" + id;
    if (!Assets::Exists(path)) {
        Log::Warning("No string table \"{}\" for locale {}", std::string(table), locale);
        return entries;
    }
    auto json = Assets::LoadJson(path);
    if (!json || !json->is_object()) {
        Log::Error("String table {} is not an object of texts", path);
        return entries;
    }
    for (auto& [key, value] : json->items()) {
        if (value.is_string()) entries.emplace(key, value.get<std::string>());
        else Log::Warning("String table {}: {} is not a text", path, key);
    }
    return entries;
}

// Candidates are tried in order, so a stored preference with no matching folder falls through to
// the environment.
std::string ChooseLocale() {
    std::vector<std::pair<std::string, std::string>> candidates;  // code, where it came from
    if (Prefs::HasKey(Localization::PreferenceKey))
        candidates.emplace_back(Prefs::GetString(Localization::PreferenceKey), "the preferences");
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value) {
            candidates.emplace_back(value, var);
            break;  // the first one set decides, as for the C library
        }
    }
    for (auto& [code, from] : candidates) {
        // These name the C library's neutral locale, not a language. With LC_ALL=C and LANG=de_DE
        // only LC_ALL was collected, so the default locale is used.
        if (code == "C" || code == "POSIX" || code.rfind("C.", 0) == 0) continue;
        if (auto resolved = Localization::Resolve(code)) {
            Log::Message("Locale {} (from {})", *resolved, from);
            return *resolved;
        }
    }
    return std::string(Localization::DefaultLocale);
}

}  // namespace

LocalizedStringOperation::LocalizedStringOperation(std::string table, std::string key, long frame)
    : _table(std::move(table)), _key(std::move(key)), _frame(frame) {}

// An operation requested in frame 10 is done from frame 11 on, although the lookup itself does not
// wait for anything.
bool LocalizedStringOperation::IsDone() const { return Time::FrameCount() > _frame; }

bool LocalizedStringOperation::Succeeded() const {
    Resolve();
    return _succeeded;
}

const std::string& LocalizedStringOperation::Result() const {
    Resolve();
    return _result;
}

// Searches once, at the first read after the operation is done. A locale change before that read
// affects the result; a later one does not.
void LocalizedStringOperation::Resolve() const {
    if (_resolved || !IsDone()) return;
    _resolved = true;
    auto text = Localization::Find(_table, _key);
    _succeeded = text.has_value();
    // A missing text yields the key itself, as in GetLocalizedString.
    _result = text ? *text : _key;
}

const std::string& Localization::Locale() {
    // An empty string means not chosen yet, so the choice is made again after Reset.
    if (S().locale.empty()) S().locale = ChooseLocale();
    return S().locale;
}

std::vector<std::string> Localization::AvailableLocales() {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (auto& entry : std::filesystem::directory_iterator(LocaleRoot(), ec))
        if (entry.is_directory() && WellFormedCode(entry.path().filename().string()))
            out.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting makes the list repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::string> Localization::Resolve(std::string_view code) {
    std::string normal = Normalize(code);
    // Must come before the folder check, since the code becomes part of a path.
    if (!WellFormedCode(normal)) return std::nullopt;
    // Full code first, then shorter ones: "pt-BR" -> "pt".
    for (;;) {
        if (HasLocaleFolder(normal)) return normal;
        size_t dash = normal.rfind('-');
        if (dash == std::string::npos) return std::nullopt;
        // Drops the last part and tries again, so the loop ends at the latest when only the
        // language is left.
        normal.resize(dash);
    }
}

// A missing table and a missing key both give nullopt.
std::optional<std::string> Localization::Find(std::string_view table, std::string_view key) {
    const auto& entries = Table(Locale(), table);
    auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

std::string Localization::GetLocalizedString(std::string_view table, std::string_view key) {
    auto text = Find(table, key);
    return text ? *text : std::string(key);
}

LocalizedStringOperationPtr Localization::GetLocalizedStringAsync(std::string_view table, std::string_view key) {
    // The views are copied into strings because the operation is read after this call has
    // returned.
    return std::make_shared<LocalizedStringOperation>(std::string(table), std::string(key), Time::FrameCount());
}

// Both parameters are taken by value so that the coroutine keeps them alive across its waits. The
// operation must not be null; an empty callback is simply skipped.
Sequence Localization::WhenDone(LocalizedStringOperationPtr operation, std::function<void(const std::string&)> done) {
    // Frame waits only: g++ 12 destroys a temporary of a co_await expression twice, so a
    // WaitUntil condition holding the operation would drop it early.
    while (!operation->IsDone()) co_await NextFrame();
    if (done) done(operation->Result());
}

bool Localization::SetLocale(std::string_view code) {
    // The resolved code may be shorter than the one requested: "de-AT" gives "de" when only that
    // folder exists.
    auto resolved = Resolve(code);
    if (!resolved) {
        Log::Warning("Unknown locale \"{}\"; keeping {}", std::string(code.substr(0, 40)), Locale());
        return false;
    }
    // Setting the current locale again succeeds without raising the event. Before any choice the
    // stored code is empty, so the first call always counts as a change.
    if (*resolved == S().locale) return true;
    // Stored before the event, so handlers that look up texts already get the new language. The
    // preference is not written here.
    S().locale = *resolved;
    Log::Message("Locale {}", *resolved);
    OnLocaleChanged(S().locale);
    return true;
}

// Invalidates references to cached tables; the next lookup chooses the locale again and reloads.
void Localization::Reset() {
    S().locale.clear();
    S().tables.clear();
}

}  // namespace Engine
