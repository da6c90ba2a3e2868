#pragma once
// The web payment flow behind PayDesk::BuyProduct: asks for the buyer's contact when none is
// stored ("EMailOrPhone", kept as typed), creates the purchase through the cloud functions,
// stores it as pending (id, SKU, time) in the save store, then opens its payment page (only
// on an allowed origin) and polls its status. A purchase is granted only on a signed answer
// listing the pending id paid (Status > 0) for the ordered SKU: its id goes into the grant
// ledger, the result is raised, the deferred saves are written in one go, then it is consumed.
// An id in the ledger is never granted again. At start every pending purchase is read again
// and handled alike (entries older than 30 days are dropped), so a payment made during a
// crash or after a cancel arrives once. Every purchase ends in exactly one result with its SKU.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/Vostrand/PayDeskCheckPaymentStatusRoutine.h"
#include "services/Vostrand/PayDeskCloudTypeDefs.h"

namespace Game::SaveSystem::Core {
class SaveManager;
}

namespace Vostrand {

class IGrantLedger;
class NimbusCloudFunctions;

// The payment overlay as the flow drives it.
class IPayDeskOverlay {
public:
    using InputCallback = std::function<void(const std::string& sku, const std::string& contact)>;
    virtual ~IPayDeskOverlay() = default;
    // On: the sku's purchase, asking for a contact exactly when a callback is given.
    virtual void Toggle(bool on, const std::string& sku, InputCallback inputCallback) = 0;
    virtual void WaitingConfirmation() = 0;
};

class PayDeskSeller {
public:
    static constexpr const char* PendingKey = "PayDeskPendingPurchases";
    static constexpr const char* ContactKey = "EMailOrPhone";
    static constexpr std::int64_t PendingLifetimeSeconds = 30LL * 24 * 3600;

    struct Identity {
        std::string userUid;
        std::string bundleId;
    };
    struct Pending {
        std::string id;
        std::string sku;
        std::int64_t createdAt = 0;  // unix seconds
    };
    // Opens a page in the browser; false when it did not.
    using Opener = std::function<bool(const std::string& url)>;
    using Now = std::function<std::int64_t()>;

    PayDeskSeller(NimbusCloudFunctions& cloud, IGrantLedger& ledger, Game::SaveSystem::Core::SaveManager& saves,
                  Identity identity, Opener opener, Now now);
    ~PayDeskSeller();
    PayDeskSeller(const PayDeskSeller&) = delete;
    PayDeskSeller& operator=(const PayDeskSeller&) = delete;

    // Becomes PayDesk's seller (and stops being it when destroyed).
    void Install();
    void SetOverlay(IPayDeskOverlay* overlay) { _overlay = overlay; }

    bool BuyProduct(const std::string& a_sku);
    // The player gave up: the purchase ends as failed; a payment made later arrives at a start.
    void CancelPaymentRoutine();
    void OnEmailOrPhoneEnter(const std::string& sku, const std::string& contact);

    static bool IsValidPhoneOrEmail(const std::string& a_data);
    // The contact as typed, from the preferences.
    static std::string EMailOrPhone();
    std::string ReturnUrl() const { return _identity.bundleId + "://payment/return"; }
    // scheme://host[:port] of the address, empty when it has none.
    static std::string OriginOf(const std::string& url);
    bool IsAllowedPage(const std::string& url) const;

    std::vector<Pending> PendingPurchases() const;
    bool Busy() const { return !_currentSku.empty(); }
    PayDeskCheckPaymentStatusRoutine& Poller() { return _poller; }

    // Once a frame: the start-up reads on the first call, then the poll.
    void Update(double seconds);

private:
    void SendCreate(const std::string& sku);
    void OnNewPurchaseResponse(const std::string& sku, const PayDeskCloudTypeDefs::ProductPurchaseResponse* response);
    void OnPaid(const PayDeskCloudTypeDefs::ProductPurchase& purchase);
    // Grants a paid pending purchase once; false when the SKU is not the ordered one.
    bool Grant(const Pending& pending, const PayDeskCloudTypeDefs::ProductPurchase& purchase);
    void Consume(const std::string& id);
    void Recover();
    void End(bool success);
    void LoadPending();
    void SavePending(const std::vector<Pending>& list);
    void RemovePending(const std::string& id);
    PayDeskCloudTypeDefs::ProductPurchaseRequest Request() const;

    NimbusCloudFunctions& _cloud;
    IGrantLedger& _ledger;
    Game::SaveSystem::Core::SaveManager& _saves;
    Identity _identity;
    Opener _opener;
    Now _now;
    IPayDeskOverlay* _overlay = nullptr;
    PayDeskCheckPaymentStatusRoutine _poller;
    std::vector<Pending> _pending;
    std::string _currentSku;
    std::string _currentId;
    bool _installed = false;
    bool _recovered = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Vostrand
