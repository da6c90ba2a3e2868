#pragma once
// Asks the platform's in-app review service for its dialog; when it cannot be prepared or
// launched, the store's page of the game opens in the browser instead.
#include <functional>
#include <optional>
#include <string>

#include "engine/services/LocalReview.h"

class AppReview {
public:
    using Opener = std::function<bool(const std::string& url)>;

    // storeHost and applicationId come from the deployment's configuration.
    AppReview(Engine::LocalReview& service, std::string storeHost, std::string applicationId, Opener opener = {});
    ~AppReview();
    AppReview(const AppReview&) = delete;
    AppReview& operator=(const AppReview&) = delete;

    static AppReview* Instance() { return _instance; }
    static void SetInstance(AppReview* review) { _instance = review; }

    void RateAndReview();
    // The store's details page of the game.
    static void DirectlyOpenStore();
    std::string StorePageAddress() const;
    bool HasToken() const { return _playReviewInfo.has_value(); }

private:
    void Prepare(bool fallback, std::function<void()> then);
    void Launch();
    bool OpenStorePage() const;

    static inline AppReview* _instance = nullptr;
    Engine::LocalReview& _reviewManager;
    std::string _storeHost;
    std::string _applicationId;
    Opener _opener;
    std::optional<Engine::ReviewToken> _playReviewInfo;
};
