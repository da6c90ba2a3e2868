/*
 * Turns stored text into the running progress of a mission and back, counts that progress up,
 * decides when the mission is passed and draws it. The mission stays constant: its
 * DeserializeProgress makes a separate progress object, whose Update does the counting and asks
 * the mission's Passed. The counting kinds also hook that object to an event source, but an event
 * is only forwarded through _eventForSystem and counts once a listener there runs Update.
 * SerializeProgress writes the format DeserializeProgress reads, so the two must change together.
 */
#include "meta/Missions/Mission.h"

#include <charconv>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/Economy/Currency/Resource.h"
#include "gameplay/Controllers/CountryStatusTracker.h"
#include "gameplay/Controllers/GameplayEventTracker.h"
#include "screens/Missions/TooltipView.h"
#include "world/Planet/CountryHandler.h"

using TQ::Gameplay::Controllers::CountryStatusTracker;
using TQ::Gameplay::Controllers::GameplayEventTracker;

namespace {

// A whole decimal int and nothing else.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so "12x" ends early and is
    // refused, as is a number too large for int. A minus sign is accepted: "-3" gives -3.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

float Fill(int count, int required) {
    // A mission that asks for nothing is full.
    if (required <= 0) return 1.0f;
    // The casts come before the division, since 1 / 3 in ints would be 0. The result has no upper
    // limit: 4 of 3 gives about 1.33.
    return static_cast<float>(count) / static_cast<float>(required);
}

}  // namespace

// ----- dates -----

std::string MissionDateText(Engine::TimePoint utc) {
    // The offset is looked up for this very moment, not for now, because it can differ between
    // dates in zones with summer time.
    const int offset = Engine::Clock::Current().LocalOffsetSeconds(utc);
    return Engine::ToIso8601(utc, offset);
}

std::optional<Engine::TimePoint> ParseMissionDate(const std::string& text) { return Engine::ParseIso8601(text); }

Engine::TimePoint LocalMidnight(Engine::TimePoint utc) {
    // Takes the local time of day off the UTC time. With an offset of +2 hours, 14:30:15.25 UTC is
    // 16:30:15 local; minus 16:30:15 that leaves 22:00:00.25 UTC of the day before, and minus the
    // fraction 22:00:00, which is local midnight.
    const Engine::LocalDateTime local = Engine::Clock::ToLocal(utc, Engine::Clock::Current().LocalOffsetSeconds(utc));
    const auto intoDay = std::chrono::hours(local.hour) + std::chrono::minutes(local.minute) + std::chrono::seconds(local.second);
    // The local fields used above stop at whole seconds. If the fraction stayed, two calls on the
    // same day would give different results and the day comparison in EnterNDaysProgress::Update
    // would see a new day each time.
    const auto sub = std::chrono::duration_cast<std::chrono::microseconds>(utc.time_since_epoch()) % std::chrono::seconds(1);
    return utc - intoDay - sub;
}

// ----- base -----

void MissionProgress::UpdateAndNotify(const Mission& mission, bool& progressShouldBeSaved, const MissionParams& params) {
    bool passed = false;
    Update(mission, progressShouldBeSaved, passed, params);
    // Listeners are called even when Update changed nothing, and before the caller gets to act on
    // progressShouldBeSaved.
    OnProgressUpdated.Invoke(mission, *this, passed);
}

void Mission::DisplayMissionReward(Engine::Image& image, Engine::Label& label) const {
    // The whole amount with its suffix: a bare mantissa would show 30K as "30".
    label.SetText(_missionReward.Value().GetStartString());
    // When no resource is found for the type, the image keeps its present sprite and only the
    // amount is set.
    if (auto resource = TQ::Gameplay::Currency::Resource::GetResource(_missionReward.GetResourceType()))
        image.SetSprite(Engine::Sprite::Find(resource->SmallSprite()));
}

void Mission::DisplayMissionDescription(Engine::Label& label) const {
    label.SetText(Engine::Localization::GetLocalizedString("Text Localization", _missionDescriptionKey));
}

void Mission::DisplayMissionTooltip(TooltipView& tooltip) const {
    // The tooltip is passed on as stored, while the description above goes through a lookup by
    // key.
    tooltip.SetText(_missionTooltip);
    tooltip.Display();
}

void Mission::DisplayCount(int count, int required, Engine::Label& label, Engine::Image& fill) const {
    // The inner max keeps the upper bound from falling below 0, as std::clamp is undefined with
    // crossed bounds. Only the label is clamped: with the default format 5 of 3 reads "3/3", while
    // the fill gets the raw 5 / 3.
    const int shown = std::clamp(count, 0, std::max(required, 0));
    label.SetText(Engine::Format::Apply(_progressDisplayFormat, shown, required));
    fill.SetFillAmount(Fill(count, required));
}

// Only logs. Callers go on to return a harmless result of their own: empty text, not passed, or a
// row left undrawn.
void Mission::WrongType(const char* what) { Engine::Log::Warning(what); }

void Mission::Reflect(Engine::TypeBuilder<Mission>& t) {
    // Derived kinds list only their own fields in their Reflect and name their base in ENGINE_TYPE
    // at the end of the file.
    t.Field("_name", &Mission::_name)
        .Field("_missionReward", &Mission::_missionReward)
        .Field("_missionDescriptionKey", &Mission::_missionDescriptionKey)
        .Field("_missionDescription", &Mission::_missionDescription)
        .Field("_missionTooltip", &Mission::_missionTooltip)
        .Field("_progressDisplayFormat", &Mission::_progressDisplayFormat)
        .Field("_updateProgressType", &Mission::_updateProgressType)
        .Field("_updatePeriodLengthInSeconds", &Mission::_updatePeriodLengthInSeconds);
}

// ----- EnterNDays -----

void EnterNDaysProgress::Update(const Mission& mission, bool& save, bool& passed, const MissionParams&) {
    const Engine::TimePoint today = LocalMidnight(Engine::Clock::UtcNow());
    save = false;
    // Any other day counts, not just the next one, so missed days do not reset the count. After an
    // entry on Monday, two updates on Wednesday raise it from 1 to 2 once; the second one finds
    // the same midnight and asks for no save.
    if (_lastRegisteredEnterance != today) {
        ++_daysEntered;
        _lastRegisteredEnterance = today;
        save = true;
    }
    passed = mission.Passed(this);
}

std::shared_ptr<MissionProgress> EnterNDays::DeserializeProgress(const std::string& text, SystemHandler*) const {
    auto progress = std::make_shared<EnterNDaysProgress>();
    // A fresh progress is dated a day back so that the first Update sees a new day and counts
    // today, going from 0 to 1.
    progress->_lastRegisteredEnterance = LocalMidnight(Engine::Clock::UtcNow()) - std::chrono::hours(24);
    if (text.empty()) return progress;
    const auto split = text.find('&');
    // Without the separator both halves stay empty, which leads to the same warning and fresh
    // start as a half that cannot be parsed. A count is not kept without its date.
    const auto days = split == std::string::npos ? std::nullopt : ParseInt(std::string_view(text).substr(0, split));
    const auto date = split == std::string::npos ? std::nullopt : ParseMissionDate(text.substr(split + 1));
    if (!days || !date) {
        Engine::Log::Warning("Mission progress \"{}\" of {} cannot be read; counted from the start", text, _name);
        return progress;
    }
    progress->_daysEntered = *days;
    // Update compares for exact equality with a local midnight, so the stored date is brought back
    // to one in the current local time, whatever time of day it carries.
    progress->_lastRegisteredEnterance = LocalMidnight(*date);
    return progress;
}

std::string EnterNDays::SerializeProgress(const MissionProgress* progress) const {
    // dynamic_cast gives null for a null pointer as well as for another kind's progress, so one
    // check covers both here and in the other methods.
    auto* own = dynamic_cast<const EnterNDaysProgress*>(progress);
    if (!own) {
        WrongType("Wrong mission to serialize progress or NULL progress var!");
        return {};
    }
    // The date text itself contains colons, so the ampersand is what DeserializeProgress can split
    // on without cutting into it.
    return Engine::Format::Apply("{0}&{1}", own->_daysEntered, MissionDateText(own->_lastRegisteredEnterance));
}

bool EnterNDays::Passed(const MissionProgress* progress) const {
    auto* own = dynamic_cast<const EnterNDaysProgress*>(progress);
    if (!own) {
        WrongType("Wrong progress type! Cant check.");
        return false;
    }
    // At least, not exactly: the count keeps growing on later days and the mission has to stay
    // passed.
    return own->_daysEntered >= _days;
}

void EnterNDays::DisplayMissionProgress(const MissionProgress* progress, Engine::Label& label, Engine::Image& fill) const {
    auto* own = dynamic_cast<const EnterNDaysProgress*>(progress);
    if (!own) return WrongType("Wrong progress type! Cant visualize.");
    // Days are shown unclamped, unlike the other kinds: 5 days of 3 reads "5/3" with the default
    // format.
    label.SetText(Engine::Format::Apply(_progressDisplayFormat, own->_daysEntered, _days));
    fill.SetFillAmount(Fill(own->_daysEntered, _days));
}

void EnterNDays::Reflect(Engine::TypeBuilder<EnterNDays>& t) { t.Field("_days", &EnterNDays::_days); }

// ----- PlayNTotalTime -----

void PlayNTotalTimeProgress::Update(const Mission& mission, bool& save, bool& passed, const MissionParams&) {
    // Each call stands for one played minute, whatever time has really passed, so the pace is the
    // caller's to keep. From 1 h 59 min the next call gives 2 h 0 min.
    if (++_minutesPlayed >= 60) {
        ++_hoursPlayed;
        _minutesPlayed = 0;
    }
    save = true;
    passed = mission.Passed(this);
}

int PlayNTotalTime::PlayedMinutes(const PlayNTotalTimeProgress& p) const {
    // With 90 minutes required, 2 h 5 min is 125 and comes out as 90. The max keeps the bounds in
    // order should the requirement be negative.
    return std::clamp(p._hoursPlayed * 60 + p._minutesPlayed, 0, std::max(RequiredMinutes(), 0));
}

std::shared_ptr<MissionProgress> PlayNTotalTime::DeserializeProgress(const std::string& text, SystemHandler*) const {
    auto progress = std::make_shared<PlayNTotalTimeProgress>();
    if (text.empty()) return progress;
    const auto split = text.find(':');
    const auto hours = split == std::string::npos ? std::nullopt : ParseInt(std::string_view(text).substr(0, split));
    const auto minutes = split == std::string::npos ? std::nullopt : ParseInt(std::string_view(text).substr(split + 1));
    // One bad half discards both: "1:" has an empty minutes part, so the hour is dropped too and
    // counting starts from 0.
    if (!hours || !minutes) {
        Engine::Log::Warning("Mission progress \"{}\" of {} cannot be read; counted from the start", text, _name);
        return progress;
    }
    progress->_hoursPlayed = *hours;
    progress->_minutesPlayed = *minutes;
    return progress;
}

std::string PlayNTotalTime::SerializeProgress(const MissionProgress* progress) const {
    auto* own = dynamic_cast<const PlayNTotalTimeProgress*>(progress);
    if (!own) {
        WrongType("Wrong mission to serialize progress or NULL progress var!");
        return {};
    }
    return Engine::Format::Apply("{0}:{1}", own->_hoursPlayed, own->_minutesPlayed);
}

bool PlayNTotalTime::Passed(const MissionProgress* progress) const {
    auto* own = dynamic_cast<const PlayNTotalTimeProgress*>(progress);
    if (!own) {
        WrongType("Wrong progress type! Cant check.");
        return false;
    }
    // Comparing total minutes makes the split into hours irrelevant: a requirement of 0 h 90 min
    // equals one of 1 h 30 min. The clamp in PlayedMinutes cannot spoil the test, as it stops
    // exactly at the requirement.
    return PlayedMinutes(*own) >= RequiredMinutes();
}

void PlayNTotalTime::DisplayMissionProgress(const MissionProgress* progress, Engine::Label& label, Engine::Image& fill) const {
    auto* own = dynamic_cast<const PlayNTotalTimeProgress*>(progress);
    if (!own) return WrongType("Wrong progress type! Cant visualize.");
    label.SetText(Engine::Format::Apply(_progressDisplayFormat, PlayedMinutes(*own), RequiredMinutes()));
    fill.SetFillAmount(Fill(PlayedMinutes(*own), RequiredMinutes()));
}

void PlayNTotalTime::Reflect(Engine::TypeBuilder<PlayNTotalTime>& t) {
    t.Field("_hoursToPlay", &PlayNTotalTime::_hoursToPlay).Field("_minutesToPlay", &PlayNTotalTime::_minutesToPlay);
}

// ----- counting kinds -----

void CountingMissionProgress::Detach() {
    if (_unsubscribe) _unsubscribe();
    // Cleared so that a second call does nothing, instead of calling into the source again.
    _unsubscribe = nullptr;
}

void CountingMission::ReadCount(const std::string& text, CountingMissionProgress& progress) const {
    if (text.empty()) return;
    if (auto count = ParseInt(text)) progress._registeredEventCalls = *count;
    else Engine::Log::Warning("Mission progress \"{}\" of {} cannot be read; counted from the start", text, _name);
}

void CountingMission::Count(CountingMissionProgress& progress, bool& save, bool& passed) const {
    ++progress._registeredEventCalls;
    save = true;
    passed = progress._registeredEventCalls >= _requiredEventCalls;
}

std::string CountingMission::SerializeProgress(const MissionProgress* progress) const {
    // Own is each kind's cast to its own progress class. It lets the kinds share this method,
    // Passed and DisplayMissionProgress, while progress of a sibling kind still comes back as null
    // and is refused.
    auto* own = Own(progress);
    if (!own) {
        WrongType("Wrong mission to serialize progress or NULL progress var!");
        return {};
    }
    return std::to_string(own->_registeredEventCalls);
}

bool CountingMission::Passed(const MissionProgress* progress) const {
    auto* own = Own(progress);
    if (!own) {
        WrongType("Wrong progress type! Cant check.");
        return false;
    }
    // A requirement of 0, which CountryConquerMission sets in its constructor, is met before any
    // event arrives; with the default of 3 the third event passes the mission.
    return own->_registeredEventCalls >= _requiredEventCalls;
}

void CountingMission::DisplayMissionProgress(const MissionProgress* progress, Engine::Label& label, Engine::Image& fill) const {
    auto* own = Own(progress);
    if (!own) return WrongType("Wrong progress type! Cant visualize.");
    DisplayCount(own->_registeredEventCalls, _requiredEventCalls, label, fill);
}

namespace {

// Forwards every bus event's code as the progress's single parameter.
void ListenToBus(SystemHandler* systems, CountingMissionProgress& progress, std::function<void()>& unsubscribe,
                 const std::shared_ptr<int>& alive, Engine::Event<MissionProgress&, const MissionParams&>& forward) {
    GameplayEventTracker* bus = nullptr;
    // Without the tracker the progress still exists and shows its stored count, but no events
    // reach it and its unsubscribe stays empty.
    if (!systems || !SystemHandlerExtension::TryGetEntitySystemComponent(*systems, bus) || !bus) return;
    // The listener may outlive the progress, whose address it holds raw. The token expires when
    // the progress is destroyed, so it must be checked before either pointer is used. A shared_ptr
    // captured here would keep the token alive and defeat the check.
    std::weak_ptr<int> token = alive;
    auto* target = &progress;
    auto* event = &forward;
    const auto id = bus->OnEventTriggered.Add([token, target, event](const std::string& code, const TQ::Gameplay::Base::EventArgs&) {
        if (token.expired()) return;
        event->Invoke(*target, MissionParams{code});
    });
    // Holds the bus by raw pointer, so it may be called only while the bus exists.
    unsubscribe = [bus, id] { bus->OnEventTriggered.Remove(id); };
}

}  // namespace

void NEventMissionProgress::Update(const Mission& mission, bool& save, bool& passed, const MissionParams& params) {
    save = false;
    passed = false;
    if (params.empty()) return;
    // The pointer form of any_cast returns null on another type instead of throwing. The type must
    // match exactly: a parameter stored as const char* would not be taken for a std::string.
    auto* code = std::any_cast<std::string>(&params[0]);
    // The bus forwards every code, so the filtering happens here; a foreign code leaves the count
    // alone and asks for no save.
    if (!code || *code != _eventKey) return;
    ++_registeredEventCalls;
    save = true;
    passed = mission.Passed(this);
}

std::shared_ptr<MissionProgress> NEventMission::DeserializeProgress(const std::string& text, SystemHandler* systems) const {
    auto progress = std::make_shared<NEventMissionProgress>();
    // The key and the stored count are set before the subscription, so that the first event is
    // compared with the right code and added to the count already reached.
    progress->_eventKey = _eventCode;
    ReadCount(text, *progress);
    ListenToBus(systems, *progress, progress->_unsubscribe, progress->_alive, progress->_eventForSystem);
    return progress;
}

void NEventMission::Reflect(Engine::TypeBuilder<NEventMission>& t) {
    t.Field("_eventCode", &NEventMission::_eventCode);
}

void CountryConquerMissionProgress::Update(const Mission& mission, bool& save, bool& passed, const MissionParams& params) {
    save = false;
    passed = false;
    if (params.empty()) return;
    auto* country = std::any_cast<std::shared_ptr<ICountry>>(&params[0]);
    // Looks for the same country object, not an equal one. Countries left out when the progress
    // was made do not count.
    if (!country || !*country || std::find(_available.begin(), _available.end(), *country) == _available.end()) return;
    ++_registeredEventCalls;
    save = true;
    passed = mission.Passed(this);
}

std::shared_ptr<MissionProgress> CountryConquerMission::DeserializeProgress(const std::string& text, SystemHandler* systems) const {
    auto progress = std::make_shared<CountryConquerMissionProgress>();
    ReadCount(text, *progress);
    // The list is settled once, at load, and Update reads it later. A country with one region now
    // is left out even if it grows before it is destroyed. Without a country handler the list
    // stays empty and no event can count.
    if (auto* countries = TQ::Gameplay::Planet::CountryHandler::From(systems))
        for (const auto& country : countries->Countries())
            if (country && country->Regions().size() >= 2) progress->_available.push_back(country);
    CountryStatusTracker* tracker = nullptr;
    if (systems && SystemHandlerExtension::TryGetEntitySystemComponent(*systems, tracker) && tracker) {
        // Same guard as in ListenToBus: the listener holds a raw pointer and may use it only while
        // the token lives.
        std::weak_ptr<int> token = progress->_alive;
        auto* target = progress.get();
        const auto id = tracker->OnCountryDestroyed.Add([token, target](std::shared_ptr<ICountry> country) {
            if (token.expired()) return;
            // The parameter goes in as std::shared_ptr<ICountry>, the exact type Update asks
            // any_cast for; changing one side alone would make every event be ignored.
            target->_eventForSystem.Invoke(*target, MissionParams{country});
        });
        progress->_unsubscribe = [tracker, id] { tracker->OnCountryDestroyed.Remove(id); };
    }
    return progress;
}


void RebellionMissionProgress::Update(const Mission& mission, bool& save, bool& passed, const MissionParams& params) {
    save = false;
    passed = false;
    if (params.empty()) return;
    auto* code = std::any_cast<std::string>(&params[0]);
    // The std::string on the left makes this compare the text, not the addresses.
    if (!code || *code != RebellionMission::EventCode) return;
    ++_registeredEventCalls;
    save = true;
    passed = mission.Passed(this);
}

std::shared_ptr<MissionProgress> RebellionMission::DeserializeProgress(const std::string& text, SystemHandler* systems) const {
    auto progress = std::make_shared<RebellionMissionProgress>();
    ReadCount(text, *progress);
    // Uses the same bus as NEventMission, but needs no key in the progress because the code is a
    // constant of the mission class.
    ListenToBus(systems, *progress, progress->_unsubscribe, progress->_alive, progress->_eventForSystem);
    return progress;
}

void CountingMission::Reflect(Engine::TypeBuilder<CountingMission>& t) {
    // Registered once here for the three kinds derived from this class.
    t.Field("_requiredEventCalls", &CountingMission::_requiredEventCalls);
}

// The quoted names equal what KindName returns for the concrete kinds. The last three kinds name
// CountingMission as their base, and it names Mission, following the class hierarchy.
ENGINE_TYPE(Mission, "Mission");
ENGINE_TYPE(EnterNDays, "EnterNDays", Mission);
ENGINE_TYPE(PlayNTotalTime, "PlayNTotalTime", Mission);
ENGINE_TYPE(CountingMission, "CountingMission", Mission);
ENGINE_TYPE(NEventMission, "NEventMission", CountingMission);
ENGINE_TYPE(CountryConquerMission, "CountryConquerMission", CountingMission);
ENGINE_TYPE(RebellionMission, "RebellionMission", CountingMission);
