#pragma once
// Mission assets: what a mission pays, its texts, how its progress is stored as text,
// when it is passed and how a window row draws it. The progress of one drawn mission is a
// separate object made from the stored text; the counting kinds forward their source's
// events through IEventDependentMissionProgress.
#include <any>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "framework/Economy/Currency/ResourceValue.h"
#include "world/Countries/ICountry.h"

class SystemHandler;
class TooltipView;
class Mission;

namespace Engine {
class Image;
class Label;
}  // namespace Engine

using MissionParams = std::vector<std::any>;

class MissionProgress {
public:
    virtual ~MissionProgress() = default;

    bool RewardTaken() const { return _rewardTaken; }
    void SetRewardTaken(bool taken) { _rewardTaken = taken; }

    virtual void Update(const Mission& mission, bool& progressShouldBeSaved, bool& missionPassed, const MissionParams& params) = 0;
    // Update, then OnProgressUpdated with the passed flag.
    void UpdateAndNotify(const Mission& mission, bool& progressShouldBeSaved, const MissionParams& params);

    // Mission, progress, passed.
    Engine::Event<const Mission&, MissionProgress&, bool> OnProgressUpdated;

private:
    bool _rewardTaken = false;
};

class IEventDependentMissionProgress {
public:
    virtual ~IEventDependentMissionProgress() = default;
    virtual Engine::Event<MissionProgress&, const MissionParams&>& EventForSystemToListen() = 0;
};

class Mission : public Engine::Object {
public:
    enum class UpdateProgressType { OnInicialization = 0, Periodically = 1, ByEvent = 2 };

    const std::string& Name() const { return _name; }
    const TQ::Gameplay::Currency::ResourceValue& Reward() const { return _missionReward; }
    UpdateProgressType UProgressType() const { return _updateProgressType; }
    int UpdatePeriodLength() const { return _updatePeriodLengthInSeconds; }
    const std::string& DescriptionKey() const { return _missionDescriptionKey; }
    const std::string& Tooltip() const { return _missionTooltip; }
    // The kind's class name, as warnings name it.
    virtual std::string KindName() const = 0;

    virtual std::shared_ptr<MissionProgress> DeserializeProgress(const std::string& text, SystemHandler* systems) const = 0;
    virtual std::string SerializeProgress(const MissionProgress* progress) const = 0;
    virtual bool Passed(const MissionProgress* progress) const = 0;
    virtual void DisplayMissionReward(Engine::Image& image, Engine::Label& label) const;
    virtual void DisplayMissionDescription(Engine::Label& label) const;
    virtual void DisplayMissionProgress(const MissionProgress* progress, Engine::Label& label, Engine::Image& fill) const = 0;
    virtual void DisplayMissionTooltip(TooltipView& tooltip) const;

    static void Reflect(Engine::TypeBuilder<Mission>& t);

protected:
    // The progress label and fill of the counting kinds: (count clamped, required), count / required.
    void DisplayCount(int count, int required, Engine::Label& label, Engine::Image& fill) const;
    static void WrongType(const char* what);

    std::string _name;
    TQ::Gameplay::Currency::ResourceValue _missionReward;
    std::string _missionDescriptionKey;
    std::string _missionDescription = "What player need to do";
    std::string _missionTooltip = "Do something and take the prize!";
    std::string _progressDisplayFormat = "{0}/{1}";
    UpdateProgressType _updateProgressType = UpdateProgressType::OnInicialization;
    int _updatePeriodLengthInSeconds = 1;
};

using MissionPtr = std::shared_ptr<const Mission>;

// ----- the kinds -----

class EnterNDaysProgress : public MissionProgress {
public:
    void Update(const Mission& mission, bool& save, bool& passed, const MissionParams& params) override;
    int _daysEntered = 0;
    // Local midnight of the last counted day.
    Engine::TimePoint _lastRegisteredEnterance{};
};

class EnterNDays : public Mission {
public:
    std::string KindName() const override { return "EnterNDays"; }
    int Days() const { return _days; }
    std::shared_ptr<MissionProgress> DeserializeProgress(const std::string& text, SystemHandler* systems) const override;
    std::string SerializeProgress(const MissionProgress* progress) const override;
    bool Passed(const MissionProgress* progress) const override;
    void DisplayMissionProgress(const MissionProgress* progress, Engine::Label& label, Engine::Image& fill) const override;
    static void Reflect(Engine::TypeBuilder<EnterNDays>& t);

private:
    int _days = 1;
};

class PlayNTotalTimeProgress : public MissionProgress {
public:
    void Update(const Mission& mission, bool& save, bool& passed, const MissionParams& params) override;
    int _hoursPlayed = 0;
    int _minutesPlayed = 0;
};

class PlayNTotalTime : public Mission {
public:
    std::string KindName() const override { return "PlayNTotalTime"; }
    int RequiredMinutes() const { return _hoursToPlay * 60 + _minutesToPlay; }
    // Hours x 60 + minutes, clamped to 0..required.
    int PlayedMinutes(const PlayNTotalTimeProgress& p) const;
    std::shared_ptr<MissionProgress> DeserializeProgress(const std::string& text, SystemHandler* systems) const override;
    std::string SerializeProgress(const MissionProgress* progress) const override;
    bool Passed(const MissionProgress* progress) const override;
    void DisplayMissionProgress(const MissionProgress* progress, Engine::Label& label, Engine::Image& fill) const override;
    static void Reflect(Engine::TypeBuilder<PlayNTotalTime>& t);

private:
    int _hoursToPlay = 0;
    int _minutesToPlay = 5;
};

// A count of forwarded events, stored as its decimal text.
class CountingMissionProgress : public MissionProgress, public IEventDependentMissionProgress {
public:
    Engine::Event<MissionProgress&, const MissionParams&>& EventForSystemToListen() override { return _eventForSystem; }
    // Leaves the event source (while it is still alive); a dropped progress's listener is inert.
    void Detach();
    int _registeredEventCalls = 0;

protected:
    Engine::Event<MissionProgress&, const MissionParams&> _eventForSystem;
    std::function<void()> _unsubscribe;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    friend class CountingMission;
    friend class NEventMission;
    friend class CountryConquerMission;
    friend class RebellionMission;
};

class CountingMission : public Mission {
public:
    int RequiredEventCalls() const { return _requiredEventCalls; }
    std::string SerializeProgress(const MissionProgress* progress) const override;
    bool Passed(const MissionProgress* progress) const override;
    void DisplayMissionProgress(const MissionProgress* progress, Engine::Label& label, Engine::Image& fill) const override;
    static void Reflect(Engine::TypeBuilder<CountingMission>& t);

protected:
    // Reads the stored count into `progress`; empty or unreadable text gives 0.
    void ReadCount(const std::string& text, CountingMissionProgress& progress) const;
    // Count + 1, save, passed = count at least required.
    void Count(CountingMissionProgress& progress, bool& save, bool& passed) const;
    virtual const CountingMissionProgress* Own(const MissionProgress* progress) const = 0;

    int _requiredEventCalls = 3;
};

class NEventMissionProgress : public CountingMissionProgress {
public:
    void Update(const Mission& mission, bool& save, bool& passed, const MissionParams& params) override;
    std::string _eventKey;
};

class NEventMission : public CountingMission {
public:
    std::string KindName() const override { return "NEventMission"; }
    const std::string& EventCode() const { return _eventCode; }
    std::shared_ptr<MissionProgress> DeserializeProgress(const std::string& text, SystemHandler* systems) const override;
    static void Reflect(Engine::TypeBuilder<NEventMission>& t);

protected:
    const CountingMissionProgress* Own(const MissionProgress* p) const override { return dynamic_cast<const NEventMissionProgress*>(p); }

private:
    std::string _eventCode;
};

class CountryConquerMissionProgress : public CountingMissionProgress {
public:
    void Update(const Mission& mission, bool& save, bool& passed, const MissionParams& params) override;
    std::vector<std::shared_ptr<ICountry>> _available;
};

class CountryConquerMission : public CountingMission {
public:
    CountryConquerMission() { _requiredEventCalls = 0; }
    std::string KindName() const override { return "CountryConquerMission"; }
    std::shared_ptr<MissionProgress> DeserializeProgress(const std::string& text, SystemHandler* systems) const override;

protected:
    const CountingMissionProgress* Own(const MissionProgress* p) const override {
        return dynamic_cast<const CountryConquerMissionProgress*>(p);
    }
};

// Counts the starts of rebellions on the gameplay event bus.
class RebellionMissionProgress : public CountingMissionProgress {
public:
    void Update(const Mission& mission, bool& save, bool& passed, const MissionParams& params) override;
    std::vector<std::shared_ptr<ICountry>> _countries;
};

class RebellionMission : public CountingMission {
public:
    static constexpr const char* EventCode = "rebellion_start";
    std::string KindName() const override { return "RebellionMission"; }
    std::shared_ptr<MissionProgress> DeserializeProgress(const std::string& text, SystemHandler* systems) const override;

protected:
    const CountingMissionProgress* Own(const MissionProgress* p) const override { return dynamic_cast<const RebellionMissionProgress*>(p); }
};

// The ISO 8601 local date-time text of a time point, and back (nothing when malformed).
std::string MissionDateText(Engine::TimePoint utc);
std::optional<Engine::TimePoint> ParseMissionDate(const std::string& text);
// Local midnight of the day of `utc`, as a UTC time point.
Engine::TimePoint LocalMidnight(Engine::TimePoint utc);
