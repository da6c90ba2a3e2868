#pragma once
// Localized string tables: assets/Localization/<locale>/<table>.json, each a flat JSON
// object from bracketed key to text ({"[Buy]": "Buy"}).
//
//   auto op = Localization::GetLocalizedStringAsync("Text Localization", "[Buy]");
//   host->StartSequence(Localization::WhenDone(op, [](const std::string& text) { ... }));
//
// A look-up completes on a later frame than the one that asked (the answer is read from
// the tables of the locale current at that moment); a key the table lacks gives the key
// itself. The locale is the one set by SetLocale (the --locale argument), else the
// preference "Locale", else the system language (LC_ALL, LC_MESSAGES, LANG), else "en";
// a code without its own folder falls back to its language ("de-AT" -> "de").
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/sequences/Sequence.h"

namespace Engine {

class LocalizedStringOperation {
public:
    LocalizedStringOperation(std::string table, std::string key, long frame);

    const std::string& Table() const { return _table; }
    const std::string& Key() const { return _key; }
    // True from the first frame after the request.
    bool IsDone() const;
    // Valid once done: whether the table held the key, and the text (or the key).
    bool Succeeded() const;
    const std::string& Result() const;

private:
    void Resolve() const;

    std::string _table;
    std::string _key;
    long _frame;
    mutable bool _resolved = false;
    mutable bool _succeeded = false;
    mutable std::string _result;
};

using LocalizedStringOperationPtr = std::shared_ptr<const LocalizedStringOperation>;

class Localization {
public:
    static constexpr std::string_view DefaultLocale = "en";
    static constexpr std::string_view PreferenceKey = "Locale";

    // The locale in use; chosen from the preference, the system and the default on first use.
    static const std::string& Locale();
    // Locales with a folder under assets/Localization, sorted.
    static std::vector<std::string> AvailableLocales();
    // The folder a code resolves to ("de_DE.UTF-8" -> "de"), or nothing when unknown or malformed.
    static std::optional<std::string> Resolve(std::string_view code);
    // The text now, without waiting: nothing when the table lacks the key.
    static std::optional<std::string> Find(std::string_view table, std::string_view key);
    // The text now, or the key itself.
    static std::string GetLocalizedString(std::string_view table, std::string_view key);

    static LocalizedStringOperationPtr GetLocalizedStringAsync(std::string_view table, std::string_view key);
    // Waits for the look-up, then hands its result to `done`; start it on the view that
    // shows the text so it stops with it.
    static Sequence WhenDone(LocalizedStringOperationPtr operation, std::function<void(const std::string&)> done);

    // Switches to a known locale and raises OnLocaleChanged; false (logged) for an unknown
    // or malformed code, which leaves the locale as it was.
    static bool SetLocale(std::string_view code);
    // Forgets the chosen locale and the loaded tables (tests, asset reloads).
    static void Reset();

    static Event<const std::string&> OnLocaleChanged;
};

}  // namespace Engine
