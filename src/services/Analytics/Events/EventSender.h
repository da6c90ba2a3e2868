#pragma once
// Counter events about returning players and watched ads. Each EventSender keeps its counter
// in the platform store (so a save reset keeps it) and sends through three senders in a
// fixed order: the event service, the second event service (quiet) and the log.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace TQ::SDK {

using EventParams = nlohmann::ordered_json;

class IAnalyticEventSender {
public:
    virtual ~IAnalyticEventSender() = default;
    virtual void SendAnalyticEvent(const std::string& eventName, const EventParams& parametrs) = 0;
};

// AnalyticsManager::CustomEvent, buffered.
class VostrandEventSender : public IAnalyticEventSender {
public:
    void SendAnalyticEvent(const std::string& eventName, const EventParams& parametrs) override;
};

class BeaconEventSender : public IAnalyticEventSender {
public:
    void SendAnalyticEvent(const std::string&, const EventParams&) override {}
};

// One log line per parameter: "key : value".
class DebugEventSender : public IAnalyticEventSender {
public:
    void SendAnalyticEvent(const std::string& eventName, const EventParams& parametrs) override;
};

class EventSender {
public:
    EventSender();
    virtual ~EventSender() = default;

    virtual void ReportEvent() = 0;

    void SendEvent(const std::string& eventName, int param);
    void SendEvent(const std::string& eventName, const EventParams& parametrs);

protected:
    std::array<std::unique_ptr<IAnalyticEventSender>, 3> _analyticEventSenders;
};

// The days that get a retention or days-played event of their own.
inline constexpr std::array<int, 9> ImportantDays = {1, 2, 3, 5, 7, 10, 14, 21, 30};

// "RR{n}" on the first start of a new day, n whole days after the install.
class RetentionEvent : public EventSender {
public:
    static constexpr const char* EventFormat = "RR{0}";
    void ReportEvent() override;
};

// "Day_spend{n}": the n-th day with a start.
class DaySpendEvent : public EventSender {
public:
    static constexpr const char* CountKey = "DAYS_SPEND_COUNT";
    void ReportEvent() override;
};

// "Day_row{n}": n days in a row, up to 10; a gap of two days or more starts over at 0.
class DayRowEvent : public EventSender {
public:
    static constexpr const char* CountKey = "DAY_ROW";
    static constexpr int MaxReportedRow = 10;
    void ReportEvent() override;
};

// "Interstitial_Video" per watched interstitial; "IT{n}d0" on even counts up to 10 on the
// install day; "IT{n}" on multiples of 5 up to 50.
class IntersitialEvent : public EventSender {
public:
    static constexpr const char* CountKey = "INTERSTITIAL_EVENT_COUNT";
    void ReportEvent() override;

private:
    int _count = 0;
};

// "Rewarded_Video" per watched rewarded ad; "RV{n}" (and "RV{n}d0" on the install day) on
// even counts up to 20.
class RewardedEvent : public EventSender {
public:
    static constexpr const char* CountKey = "REWARDED_EVENT_COUNT";
    void ReportEvent() override;

private:
    int _count = 0;
};

// Play-time marks in minutes reached so far, kept in "SPENDED_TIME_LIST". Sends nothing.
class TimeSpendEvent : public EventSender {
public:
    static constexpr const char* ListKey = "SPENDED_TIME_LIST";
    static constexpr std::array<int, 5> _timeStamps = {1, 5, 10, 20, 40};
    void ReportEvent() override;
    const std::vector<int>& SpendedTimeData();

private:
    void Load();
    bool _loaded = false;
    std::vector<int> _spendedTimeData;
};

}  // namespace TQ::SDK
