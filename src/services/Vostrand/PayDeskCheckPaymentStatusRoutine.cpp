/*
 * Polls one purchase through the cloud caller until an answer shows it paid. StartPolling arms the
 * timer, Step counts it down and sends a read, and the read's callback runs Paid, stops the poll
 * and passes a copy of the purchase on.
 */
#include "services/Vostrand/PayDeskCheckPaymentStatusRoutine.h"

#include <memory>

#include "engine/core/Log.h"
#include "services/Vostrand/NimbusCloudFunctions.h"

namespace Vostrand {

using PayDeskCloudTypeDefs::ProductPurchase;
using PayDeskCloudTypeDefs::ProductPurchaseRequest;
using PayDeskCloudTypeDefs::ProductPurchaseResponse;

void PayDeskCheckPaymentStatusRoutine::StartPolling(const std::string& purchaseId) {
    Stop();
    m_currentPurchaseId = purchaseId;
    _polling = true;
    _wait = 0;
}

void PayDeskCheckPaymentStatusRoutine::Stop() {
    _polling = false;
    ++_generation;
}

bool PayDeskCheckPaymentStatusRoutine::Paid(const ProductPurchaseResponse* response, ProductPurchase& paid) const {
    if (!response || response->StatusCode != 200 || !response->Purchases) return false;
    for (const auto& p : *response->Purchases)
        if (p.Id && *p.Id == m_currentPurchaseId && p.Status > 0) {
            paid = p;
            return true;
        }
    return false;
}

void PayDeskCheckPaymentStatusRoutine::Step(NimbusCloudFunctions* cloud, double seconds) {
    if (!_polling) return;
    _wait -= seconds;
    if (_wait > 0) return;
    // Rearmed before the checks below, so an empty id logs once per interval and not on every
    // frame.
    _wait = m_checkTimestampInSeconds;
    if (m_currentPurchaseId.empty()) {
        Engine::Log::Error("Something went wrong with purchase id! -> {}", m_currentPurchaseId);
        return;
    }
    if (!cloud) return;
    ProductPurchaseRequest request;
    request.UserUid = userUid;
    request.BundleId = bundleId;
    request.PurchaseId = m_currentPurchaseId;
    const unsigned generation = _generation;
    std::weak_ptr<int> alive = _alive;
    auto read = std::make_shared<PayDesk_Purchases_Get>(cloud->Config(), request, [this, alive, generation](const ProductPurchaseResponse* r) {
        // The order matters: alive is tested first because reading _generation after this object
        // is gone would be invalid.
        if (alive.expired() || generation != _generation || !_polling) return;
        ProductPurchase paid;
        if (!Paid(r, paid)) return;
        Engine::Log::Warning("SUCCESS!");
        // Stopping before the callback lets that callback start a new poll, which a later Stop
        // would cancel.
        Stop();
        if (m_resultCallback) m_resultCallback(paid);
    });
    cloud->SendRequest(read);
}

}  // namespace Vostrand
