#pragma once
// The in-app review service, local and scripted: preparing a review token and launching the
// review dialog each succeed or fail as the script says. A desktop has no such dialog, so by
// default the preparation reports the flow unavailable. Answers come from Update.
#include <functional>
#include <optional>
#include <string>

namespace Engine {

struct ReviewScript {
    bool requestFails = true;
    bool launchFails = false;
    std::string requestError = "ReviewFlowUnavailable";
    std::string launchError = "LaunchFailed";
};

struct ReviewToken {
    int id = 0;
};

class LocalReview {
public:
    using RequestDone = std::function<void(std::optional<ReviewToken> token, const std::string& error)>;
    using LaunchDone = std::function<void(const std::string& error)>;  // empty: no error

    explicit LocalReview(ReviewScript script = {}) : _script(std::move(script)) {}
    ReviewScript& Script() { return _script; }

    void RequestReviewFlow(RequestDone done);
    void LaunchReviewFlow(const ReviewToken& token, LaunchDone done);
    int Requests() const { return _requests; }
    int Launches() const { return _launches; }

    void Update();

private:
    ReviewScript _script;
    std::function<void()> _due;
    int _requests = 0;
    int _launches = 0;
    int _nextToken = 0;
};

}  // namespace Engine
