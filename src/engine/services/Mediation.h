#pragma once
// The ads-mediation service, local and scripted: it starts with an application key (failing
// a set number of times first), makes interstitial, rewarded and banner ad objects that load
// after a delay (or fail, or find no fill), show, report display failures, pay a rewarded ad
// after its watch time and close. Every answer comes from Update, called once a frame with
// the unscaled clock, never from the call that asked. Debugging calls are only logged.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

enum class MediationFormat { Interstitial, Rewarded, Banner };

struct MediationAdInfo {
    std::string adUnitId;
    std::string format;  // "INTER", "REWARDED", "BANNER"
    std::string network = "LocalMediation";
    std::string placement;
    std::string countryCode = "ZZ";
    double revenue = 0;
};

struct MediationError {
    int code = 0;
    std::string message;
};

// How the service answers; a deployment's config or a test sets it.
struct MediationScript {
    int initFailures = 0;  // the first starts that fail
    double loadDelaySeconds = 0.5;
    // Per load of each format, in order, for full-screen ads and the banner: "fill", "fail" or "nofill";
    // the last entry repeats, an empty list fills.
    std::vector<std::string> loads = {};
    std::vector<std::string> bannerLoads = {};
    bool displayFails = false;
    double watchSeconds = 5;
    // Headless runs have nobody to press close: the ad closes itself this long after its
    // watch time (negative: only Close ends it).
    double autoCloseSeconds = -1;
    double revenue = 0.0125;
    std::string countryCode = "ZZ";
};

class LocalMediation;

class MediationAd {
public:
    using InfoHandler = std::function<void(const MediationAdInfo&)>;
    using ErrorHandler = std::function<void(const MediationError&, const MediationAdInfo&)>;

    MediationFormat Format() const { return _format; }
    const std::string& UnitId() const { return _info.adUnitId; }
    void Load();
    bool IsReady() const { return _state == State::Ready; }
    bool IsShowing() const { return _state == State::Showing; }
    void Show(const std::string& placement = {});
    // The player closes the ad; a rewarded ad closed before its watch time pays nothing.
    void Close();
    void SetVisible(bool visible) { _visible = visible; }  // the banner
    bool Visible() const { return _visible; }
    // Seconds of the watch time left while showing.
    double Remaining() const;
    const std::string& Placement() const { return _info.placement; }

    InfoHandler onLoaded, onDisplayed, onRewarded, onClosed;
    ErrorHandler onLoadFailed, onDisplayFailed;

private:
    friend class LocalMediation;
    enum class State { Idle, Loading, Ready, Showing };
    MediationAd(LocalMediation& owner, MediationFormat format, std::string unitId);
    void Update(double now);

    LocalMediation* _owner;
    MediationFormat _format;
    MediationAdInfo _info;
    State _state = State::Idle;
    double _due = 0;      // load answer, or end of the watch time
    double _shownAt = 0;
    bool _displayPending = false;
    bool _rewardPaid = false;
    bool _closePending = false;
    bool _visible = true;
};

class LocalMediation {
public:
    explicit LocalMediation(MediationScript script = {}) : _script(std::move(script)) {}

    void Initialize(const std::string& appKey);
    bool Initialized() const { return _initialized; }
    int InitAttempts() const { return _initAttempts; }
    std::shared_ptr<MediationAd> CreateAd(MediationFormat format, const std::string& unitId);
    void DestroyAd(const std::shared_ptr<MediationAd>& ad);
    const std::vector<std::shared_ptr<MediationAd>>& Ads() const { return _ads; }

    void SetAdapterDebugging(bool on);
    void ValidateIntegration();
    void SetMetaData(const std::string& key, const std::string& value);
    void SetHasUserConsent(bool consent);
    bool HasUserConsent() const { return _consent; }
    void SetPaused(bool paused);

    // Answers what is due; now is the unscaled time in seconds.
    void Update(double now);
    // Moves the clock without answering (calls made before this frame's Update).
    void SetNow(double now) { _now = now; }
    double Now() const { return _now; }
    const MediationScript& Script() const { return _script; }
    MediationScript& Script() { return _script; }

    std::function<void()> onInitSucceeded;
    std::function<void(const MediationError&)> onInitFailed;
    std::function<void(const MediationAdInfo&)> onImpression;

private:
    friend class MediationAd;
    MediationScript _script;
    double _now = 0;
    bool _initialized = false;
    bool _consent = false;
    int _initAttempts = 0;
    int _initPending = 0;
    int _loadCounts[3] = {0, 0, 0};  // loads answered per format, the index into the script
    std::vector<std::shared_ptr<MediationAd>> _ads;
};

}  // namespace Engine
