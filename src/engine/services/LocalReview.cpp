/*
 * Answers scripted review calls later, from Update. Both calls put their answer in the single slot
 * _due, so a newer call replaces one still waiting.
 */
#include "engine/services/LocalReview.h"

namespace Engine {

void LocalReview::RequestReviewFlow(RequestDone done) {
    ++_requests;
    bool fails = _script.requestFails;
    std::string error = _script.requestError;
    int token = ++_nextToken;
    _due = [done = std::move(done), fails, error, token] {
        if (fails)
            done(std::nullopt, error);
        else
            done(ReviewToken{token}, {});
    };
}

void LocalReview::LaunchReviewFlow(const ReviewToken&, LaunchDone done) {
    ++_launches;
    std::string error = _script.launchFails ? _script.launchError : std::string();
    _due = [done = std::move(done), error] { done(error); };
}

void LocalReview::Update() {
    if (!_due) return;
    // The slot is emptied before the call, so a callback may launch the next step and its answer
    // waits for the following Update.
    auto due = std::move(_due);
    _due = nullptr;
    due();
}

}  // namespace Engine
