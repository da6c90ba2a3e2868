/*
 * Runs the review dialog in two asynchronous steps, fetching a token and then launching with it,
 * and opens the store page when either fails. The token is kept between the steps in
 * _playReviewInfo. The callbacks hold this object's address, so it must outlive any request still
 * pending. The newest object becomes the shared instance.
 */
#include "services/Vostrand/AppReview.h"

#include "engine/core/Log.h"
#include "engine/services/PlatformServices.h"

AppReview::AppReview(Engine::LocalReview& service, std::string storeHost, std::string applicationId, Opener opener)
    : _reviewManager(service), _storeHost(std::move(storeHost)), _applicationId(std::move(applicationId)),
      _opener(std::move(opener)) {
    _instance = this;
}

AppReview::~AppReview() {
    // A later object may have taken the slot, and it must stay registered when this one goes.
    if (_instance == this) _instance = nullptr;
}

std::string AppReview::StorePageAddress() const {
    return "https://" + _storeHost + "/store/apps/details?id=" + _applicationId;
}

bool AppReview::OpenStorePage() const {
    auto url = StorePageAddress();
    return _opener ? _opener(url) : Engine::OpenURL(url);
}

void AppReview::DirectlyOpenStore() {
    if (!_instance) {
        Engine::Log::Error("AppReview: no instance to open the store page");
        return;
    }
    _instance->OpenStorePage();
}

void AppReview::RateAndReview() {
    if (_playReviewInfo) {
        Launch();
        return;
    }
    // The continuation runs after a failure too, so it checks for a token before launching; by
    // then Prepare has already opened the store page.
    Prepare(true, [this] {
        if (_playReviewInfo) Launch();
    });
}

void AppReview::Prepare(bool fallback, std::function<void()> then) {
    Engine::Log::Message("RequestReviewFlow");
    _reviewManager.RequestReviewFlow([this, fallback, then = std::move(then)](std::optional<Engine::ReviewToken> token,
                                                                             const std::string& error) {
        if (!token) {
            Engine::Log::Error("RequestReviewFlow Error");
            if (!error.empty()) Engine::Log::Message("Review service: {}", error);
            if (fallback) OpenStorePage();
        } else {
            _playReviewInfo = token;
        }
        then();
    });
}

void AppReview::Launch() {
    // Copied because the callback clears the member. A token serves one launch, whether it
    // succeeds or fails, so the next RateAndReview requests a new one.
    auto token = *_playReviewInfo;
    _reviewManager.LaunchReviewFlow(token, [this](const std::string& error) {
        _playReviewInfo.reset();
        if (!error.empty()) {
            Engine::Log::Error("LaunchReview Error");
            OpenStorePage();
        }
    });
}
