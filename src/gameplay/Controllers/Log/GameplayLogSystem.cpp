/*
 * Turns coded gameplay events into lines on the log panel. Initialize finds the panel and
 * subscribes to the bus; EventTriggered looks up the message for a code and starts LogTranslation
 * as a sequence on this component's own host. The sequence waits across frames for the localized
 * texts, puts the event's countries and regions in place of the placeholders and shows the result.
 * An event without a message, or one raised with no log data loaded, passes silently.
 */
#include "gameplay/Controllers/Log/GameplayLogSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GlobalUtils/ObjectCoroutine.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/GameplayEventTracker.h"
#include "gameplay/Controllers/Log/LogData.h"
#include "gameplay/Services/ScreensServices.h"
#include "world/Countries/ICountry.h"
#include "engine/core/TypeReflection.h"
#include "engine/ui/RichText.h"

namespace TQ::Gameplay::Controllers {

namespace {

constexpr const char* TextTable = "Text Localization";
constexpr const char* CountryTable = "Country Localization";
constexpr const char* RegionTable = "Region Localization";

// The search resumes behind the inserted text, so a replacement that itself contains the
// placeholder cannot loop forever. The searched text must not be empty, since that would match at
// every position without end.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) text.replace(at, what.size(), with);
}

// Waits for a look-up; the text on success, else the bracketed key.
struct Lookup {
    // Text() does not wait by itself: the sequence loops on IsDone() before reading it.
    Engine::LocalizedStringOperationPtr op;
    std::string Text() const { return op->Succeeded() ? op->Result() : op->Key(); }
};

}  // namespace

// Wraps a name in a rich text colour tag and drops the alpha. Channels are clamped to 0..1, scaled
// to 255 and rounded, so (1, 0.5, 0) becomes FF8000. The clamp also keeps each channel to two
// digits, which the eight-byte buffer relies on.
std::string GameplayLogSystem::Colored(const std::string& name, const glm::vec4& color) {
    auto channel = [](float c) { return int(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return "<color=#" + std::string(hex) + ">" + name + "</color>";
}

void GameplayLogSystem::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    // The host is made once and kept if Initialize runs again. Without a game object there is
    // none, and EventTriggered then starts nothing.
    if (system.gameObject() && !_sequences) _sequences = ObjectCoroutine::CreateFor(system.transform());
    if (!systems) return;
    if (auto* ui = systems->GetSystemOfType<TQ::UI::UIService>()) _logPanel = ui->GetElementByType<Services::IGameplayLogPanel>();
    GameplayEventTracker* bus = nullptr;
    if (SystemHandlerExtension::TryGetEntitySystemComponent(*systems, bus) && bus)
        bus->OnEventTriggered += [this](const std::string& code, const Base::EventArgs& args) { EventTriggered(code, args); };
}

void GameplayLogSystem::EventTriggered(const std::string& code, const Base::EventArgs& args) {
    if (!_logData) return;
    auto message = _logData->GetMessageByKey(code);
    if (!message) return;
    if (auto* host = _sequences.Get()) host->StartNew(LogTranslation(*message, args));
}

// Message and arguments are taken by value because the sequence goes on in later frames, when the
// references given to EventTriggered may no longer be valid.
Engine::Sequence GameplayLogSystem::LogTranslation(std::string message, Base::EventArgs args) {
    // The template itself may be a text key.
    Lookup text{Engine::Localization::GetLocalizedStringAsync(TextTable, message)};
    while (!text.op->IsDone()) co_await Engine::NextFrame();
    // A template that is no key in the table is used as written.
    std::string result = text.op->Succeeded() ? text.op->Result() : message;
    if (args) {
        for (const std::any& argument : *args) {
            // Arguments are told apart by their stored type. The pointer form of any_cast gives
            // null on a mismatch instead of throwing, so arguments of other types, and null
            // countries or regions, are skipped.
            if (const auto* country = std::any_cast<std::shared_ptr<ICountry>>(&argument); country && *country) {
                const std::shared_ptr<ICountry> c = *country;
                Lookup name{Engine::Localization::GetLocalizedStringAsync(CountryTable, "[" + c->Name() + "]")};
                while (!name.op->IsDone()) co_await Engine::NextFrame();
                // A name the table lacks (one the player typed) shows as typed, never as markup.
                std::string shown = name.Text();
                if (shown == "[" + c->Name() + "]") shown = Engine::RichText::Escape(c->Name());
                // Each country takes the first placeholder still in the text, at all its
                // occurrences. With "$a attacks $d" the first country fills $a and the second,
                // finding $a gone, fills $d, so the order of the arguments matters. A country that
                // finds no placeholder is left out.
                for (const char* placeholder : {"$c", "$a", "$d"}) {
                    if (result.find(placeholder) == std::string::npos) continue;
                    ReplaceAll(result, placeholder, Colored(shown, c->Color()));
                    break;
                }
            } else if (const auto* region = std::any_cast<std::shared_ptr<IRegion>>(&argument); region && *region) {
                const std::string key = "[" + (*region)->Name() + "]";
                Lookup name{Engine::Localization::GetLocalizedStringAsync(RegionTable, key)};
                while (!name.op->IsDone()) co_await Engine::NextFrame();
                std::string regionText = name.Text();
                // A failed look-up, or a region named as its country.
                if (regionText.find(key) != std::string::npos) {
                    // The same bracketed key is tried in the country table: a region "Malta"
                    // missing from its own table is looked up there as "[Malta]". If that fails
                    // too, the bracketed key is what appears.
                    Lookup country{Engine::Localization::GetLocalizedStringAsync(CountryTable, key)};
                    while (!country.op->IsDone()) co_await Engine::NextFrame();
                    regionText = country.Text();
                }
                // Replaces every $r at once, so the first region argument is the one shown.
                ReplaceAll(result, "$r", regionText);
            }
        }
    }
    if (_logPanel) _logPanel->ShowLog(result, _showTime);
}

void GameplayLogSystem::Reflect(Engine::TypeBuilder<GameplayLogSystem>& t) {
    t.Field("_showTime", &GameplayLogSystem::_showTime).Custom([](GameplayLogSystem& s, const Engine::Json& fields) {
        auto it = fields.find("_logData");
        if (it == fields.end()) return;
        if (it->is_string()) s._logData = Engine::Assets::Load<LogData>(it->get<std::string>());
        // Reported when the field is present but no data is held after it was read. A field that
        // is absent returns above without a message.
        if (!s._logData) Engine::Log::Error("GameplayLogSystem: no log data at {}", it->dump());
    });
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::GameplayLogSystem, "TQ.Gameplay.Controllers.GameplayLogSystem", IEntityComponentInit);
