#pragma once
// The web payment's status poller: once a payment page is open it reads the watched purchase
// every m_checkTimestampInSeconds (the cloud caller drops a read while the last one runs) and
// hands the first answer that lists that purchase paid (Status > 0) to its callback, once.
// Stepped by the flow each frame with the frame's seconds.
#include <functional>
#include <memory>
#include <string>

#include "services/Vostrand/PayDeskCloudTypeDefs.h"

namespace Vostrand {

class NimbusCloudFunctions;

class PayDeskCheckPaymentStatusRoutine {
public:
    using ResultCallback = std::function<void(const PayDeskCloudTypeDefs::ProductPurchase&)>;

    float m_checkTimestampInSeconds = 1;

    // The identity each read carries.
    std::string userUid;
    std::string bundleId;

    void BeginPlay(ResultCallback callback) { m_resultCallback = std::move(callback); }
    void EndPlay() {
        m_resultCallback = nullptr;
        Stop();
    }
    // A new start stops a running poll first; the first read goes out at the next step.
    void StartPolling(const std::string& purchaseId);
    void Stop();
    bool Polling() const { return _polling; }
    const std::string& CurrentPurchaseId() const { return m_currentPurchaseId; }

    void Step(NimbusCloudFunctions* cloud, double seconds);
    // A read's answer; public for the flow's own reads at start.
    bool Paid(const PayDeskCloudTypeDefs::ProductPurchaseResponse* response,
              PayDeskCloudTypeDefs::ProductPurchase& paid) const;

private:
    std::string m_currentPurchaseId;
    ResultCallback m_resultCallback;
    bool _polling = false;
    double _wait = 0;
    // Tells a stopped poll's late answer from the running one's.
    unsigned _generation = 0;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Vostrand
