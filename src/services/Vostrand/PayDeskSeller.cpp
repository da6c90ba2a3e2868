/*
 * Drives one web purchase at a time as a chain of callbacks. BuyProduct leads to SendCreate,
 * directly or after the overlay hands over a contact; OnNewPurchaseResponse stores the pending
 * entry and starts the poller, whose paid report reaches Grant through OnPaid and then Consume.
 * Failures and cancels go through End, which frees the flow and raises the failed result. Recover
 * sends start-up reads into the same Grant, so a purchase need not be the current one to be
 * granted. A non-empty _currentSku means busy, and _currentId stays empty until a page was
 * accepted. Callbacks hold a weak _alive and do nothing once the seller is gone.
 */
#include "services/Vostrand/PayDeskSeller.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "framework/SaveSystem/SaveManager.h"
#include "services/Analytics/AnalyticsServices.h"
#include "services/Vostrand/IGrantLedger.h"
#include "services/Vostrand/NimbusCloudFunctions.h"
#include "services/Vostrand/PayDesk.h"

namespace Vostrand {

using PayDeskCloudTypeDefs::ProductPurchase;
using PayDeskCloudTypeDefs::ProductPurchaseRequest;
using PayDeskCloudTypeDefs::ProductPurchaseResponse;

namespace {
std::string GrantId(const std::string& id) { return "web:" + id; }
}  // namespace

PayDeskSeller::PayDeskSeller(NimbusCloudFunctions& cloud, IGrantLedger& ledger, Game::SaveSystem::Core::SaveManager& saves,
                             Identity identity, Opener opener, Now now)
    : _cloud(cloud), _ledger(ledger), _saves(saves), _identity(std::move(identity)), _opener(std::move(opener)), _now(std::move(now)) {
    _saves.KeepOnReset<std::string>(PendingKey);
    LoadPending();
    _poller.userUid = _identity.userUid;
    _poller.bundleId = _identity.bundleId;
    std::weak_ptr<int> alive = _alive;
    _poller.BeginPlay([this, alive](const ProductPurchase& paid) {
        if (!alive.expired()) OnPaid(paid);
    });
}

// _alive is the last member declared and so the first destroyed: callbacks that arrive later find
// it expired before they touch this object.
PayDeskSeller::~PayDeskSeller() {
    _poller.EndPlay();
    if (_installed) PayDesk::SetSeller(nullptr);
}

void PayDeskSeller::Install() {
    std::weak_ptr<int> alive = _alive;
    // The liveness test stands first, so a call after destruction returns false without running
    // BuyProduct.
    PayDesk::SetSeller([this, alive](const std::string& sku) { return !alive.expired() && BuyProduct(sku); });
    _installed = true;
}

bool PayDeskSeller::IsValidPhoneOrEmail(const std::string& a_data) {
    if (a_data.empty()) return false;
    std::string normal;
    // The normal form is thrown away: only validity counts here, and the contact is stored and
    // sent as typed.
    if (PayDeskCloudTypeDefs::Utils::IsValidEmail(a_data, normal)) return true;
    return PayDeskCloudTypeDefs::Utils::TryNormalizeRussianPhone(a_data, normal);
}

std::string PayDeskSeller::EMailOrPhone() { return Engine::Prefs::GetString(ContactKey); }

std::string PayDeskSeller::OriginOf(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos || scheme == 0) return {};
    auto end = url.find_first_of("/?#", scheme + 3);
    std::string origin = url.substr(0, end);
    std::transform(origin.begin(), origin.begin() + static_cast<long>(scheme), origin.begin(), ::tolower);
    return origin;
}

bool PayDeskSeller::IsAllowedPage(const std::string& url) const {
    const std::string origin = OriginOf(url);
    if (origin.empty() || url.find_first_of(" \t\r\n") != std::string::npos) return false;
    bool secure = origin.rfind("https://", 0) == 0;
    bool loopback = origin.rfind("http://127.0.0.1", 0) == 0 || origin.rfind("http://localhost", 0) == 0;
    if (!secure && !loopback) return false;
    // The prefix tests above only settle the scheme; the page still needs its whole origin, port
    // included, in the configured list. An empty list allows no page.
    const auto& allowed = _cloud.Config().pageOrigins;
    return std::find(allowed.begin(), allowed.end(), origin) != allowed.end();
}

ProductPurchaseRequest PayDeskSeller::Request() const {
    ProductPurchaseRequest r;
    r.UserUid = _identity.userUid;
    r.BundleId = _identity.bundleId;
    return r;
}

// True means the purchase was taken on, not that it succeeded: a failed send raises the false
// result through End before this returns true. False means nothing was started and no result will
// follow.
bool PayDeskSeller::BuyProduct(const std::string& a_sku) {
    // An empty SKU could not be told from the idle state, since Busy tests _currentSku for
    // emptiness.
    if (a_sku.empty()) return false;
    if (Busy()) {
        Engine::Log::Warning("[PayDesk] A web purchase is running; {} waits", a_sku);
        return false;
    }
    _currentSku = a_sku;
    _currentId.clear();
    if (IsValidPhoneOrEmail(EMailOrPhone())) {
        // Shown before the send, because a failed send closes the overlay through End; the other
        // order would leave it open.
        if (_overlay) _overlay->Toggle(true, a_sku, nullptr);
        SendCreate(a_sku);
        return true;
    }
    std::weak_ptr<int> alive = _alive;
    if (_overlay)
        _overlay->Toggle(true, a_sku, [this, alive](const std::string& sku, const std::string& contact) {
            if (!alive.expired()) OnEmailOrPhoneEnter(sku, contact);
        });
    else {
        Engine::Log::Error("[PayDesk] No contact and no overlay to ask for it");
        End(false);
    }
    return true;
}

void PayDeskSeller::OnEmailOrPhoneEnter(const std::string& sku, const std::string& contact) {
    // Drops a contact for another or ended purchase, and one that comes after the payment page was
    // accepted.
    if (sku != _currentSku || !_currentId.empty()) return;
    if (!IsValidPhoneOrEmail(contact)) return;
    // Stored before SendCreate, which reads the contact back from the preferences rather than
    // taking it as an argument.
    Engine::Prefs::SetString(ContactKey, contact);
    Engine::Prefs::Save();
    SendCreate(sku);
}

void PayDeskSeller::SendCreate(const std::string& sku) {
    auto request = Request();
    request.SKU = sku;
    // The payload is itself JSON text inside a string member, so it is dumped here and escaped
    // again when the request is serialized.
    request.Payload = nlohmann::json{{"returnUrl", ReturnUrl()}, {"emailOrPhone", EMailOrPhone()}}.dump();
    std::weak_ptr<int> alive = _alive;
    auto create = std::make_shared<PayDesk_Purchases_New>(_cloud.Config(), request, [this, alive, sku](const ProductPurchaseResponse* r) {
        if (!alive.expired()) OnNewPurchaseResponse(sku, r);
    });
    if (!_cloud.SendRequest(create)) {
        Engine::Log::Error("[PayDesk] The purchase of {} could not be sent", sku);
        End(false);
        return;
    }
    PayDesk::e_onPurchaseRequest.Invoke(_identity.bundleId, sku);
}

void PayDeskSeller::OnNewPurchaseResponse(const std::string& sku, const ProductPurchaseResponse* response) {
    if (sku != _currentSku) return;  // cancelled meanwhile
    if (!response) {
        PayDesk::e_onError.Invoke("Response is null!");
        End(false);
        return;
    }
    if (response->StatusCode != 200) {
        PayDesk::e_onError.Invoke(response->StatusMessage.value_or(""));
        End(false);
        return;
    }
    // Only the first purchase listed is used; without both an id and a page address it could be
    // neither paid nor tracked.
    const ProductPurchase* first = response->Purchases && !response->Purchases->empty() ? &response->Purchases->front() : nullptr;
    if (!first || !first->Url || first->Url->empty() || !first->Id || first->Id->empty()) {
        Engine::Log::Error("[PayDesk] The purchase of {} came back without a page", sku);
        End(false);
        return;
    }
    if (!IsAllowedPage(*first->Url)) {
        Engine::Log::Error("[PayDesk] The page of purchase {} is not on an allowed origin", *first->Id);
        End(false);
        return;
    }
    // On disk before the page opens: a payment made while the game is gone arrives at a start.
    auto list = PendingPurchases();
    list.push_back({*first->Id, sku, _now ? _now() : 0});
    SavePending(list);
    _saves.SaveCacheToDisk();
    _currentId = *first->Id;
    // A page that did not open is only logged: the entry is already stored, so polling goes on and
    // the player can still cancel.
    if (_opener && !_opener(*first->Url)) Engine::Log::Error("[PayDesk] The payment page of {} did not open", _currentId);
    PayDesk::e_onPurchaseRoutine.Invoke(*first->Url, _currentId);
    _poller.StartPolling(_currentId);
    if (_overlay) _overlay->WaitingConfirmation();
}

void PayDeskSeller::OnPaid(const ProductPurchase& purchase) {
    if (!purchase.Id || *purchase.Id != _currentId) return;
    // PendingPurchases returns a copy, so the entry handed to Grant stays valid even if _pending
    // is replaced while Grant runs.
    auto list = PendingPurchases();
    auto it = std::find_if(list.begin(), list.end(), [&](const Pending& p) { return p.id == _currentId; });
    if (it == list.end()) return;
    End(Grant(*it, purchase));
}

bool PayDeskSeller::Grant(const Pending& pending, const ProductPurchase& purchase) {
    if (!purchase.SKU || *purchase.SKU != pending.sku) {
        Engine::Log::Error("[PayDesk] Purchase {} was paid for another product; not granted", pending.id);
        return false;
    }
    // Already granted, but the entry is still pending because no consume was confirmed. Only the
    // consume is repeated; the false return keeps the product from being given twice.
    if (_ledger.Contains(GrantId(pending.id))) {
        Consume(pending.id);
        return false;
    }
    _ledger.Add(GrantId(pending.id));
    Engine::Log::Message("[PayDesk] Purchase {} granted", pending.id);
    // Cleared before the result is raised, so a handler already sees the seller as idle. It also
    // leaves End no SKU to report a second time. A grant from Recover for another id leaves the
    // current purchase alone.
    if (pending.id == _currentId) _currentSku.clear(), _currentId.clear();
    PayDesk::e_onPurchaseResult.Invoke(pending.sku, true);
    TQ::SDK::AnalyticsManager::PaymentSucceedWeb(pending.sku, purchase.Price);
    // The flush follows the result handlers, so what they changed is written together with the
    // ledger id; consuming before it could lose a paid product in a crash.
    _ledger.Flush();
    Consume(pending.id);
    return true;
}

// The pending entry goes only after a 200 answer with a purchase list. Otherwise it stays, and the
// next start reads it again, finds the id in the ledger and retries the consume.
void PayDeskSeller::Consume(const std::string& id) {
    auto request = Request();
    request.PurchaseId = id;
    std::weak_ptr<int> alive = _alive;
    auto consume = std::make_shared<PayDesk_Purchases_Consume>(_cloud.Config(), request, [this, alive, id](const ProductPurchaseResponse* r) {
        if (alive.expired()) return;
        if (!r || r->StatusCode != 200 || !r->Purchases) {
            Engine::Log::Error("Unable to consume purchase!");
            return;
        }
        RemovePending(id);
        _saves.SaveCacheToDisk();
    }, id);
    if (!_cloud.SendRequest(consume)) Engine::Log::Error("Unable to consume purchase!");
}

void PayDeskSeller::CancelPaymentRoutine() {
    if (!Busy()) return;
    TQ::SDK::AnalyticsManager::CustomEvent("paydesk_payment_cancel", TQ::SDK::Params::object(), false);
    End(false);
}

// Shared end of every purchase. The SKU is copied and the state cleared before the failed result
// is raised, so a handler may start a new purchase at once. The pending entry is not touched: a
// late payment is still found by Recover.
void PayDeskSeller::End(bool success) {
    _poller.Stop();
    if (_overlay) _overlay->Toggle(false, _currentSku, nullptr);
    if (success) return;  // a grant raised its own result
    const std::string sku = _currentSku;
    _currentSku.clear();
    _currentId.clear();
    if (!sku.empty()) PayDesk::e_onPurchaseResult.Invoke(sku, false);
}

void PayDeskSeller::Update(double seconds) {
    if (!_recovered) {
        _recovered = true;
        Recover();
    }
    _poller.Step(&_cloud, seconds);
}

void PayDeskSeller::Recover() {
    const std::int64_t now = _now ? _now() : 0;
    std::vector<Pending> kept;
    for (const auto& p : PendingPurchases()) {
        // The limit is 30 * 24 * 3600 = 2,592,000 seconds, and an entry of exactly that age is
        // kept. Without a clock now is 0, so entries stored with time 0 are kept too.
        if (now - p.createdAt > PendingLifetimeSeconds) {
            Engine::Log::Warning("[PayDesk] Pending purchase {} is older than 30 days; dropped", p.id);
            continue;
        }
        kept.push_back(p);
    }
    SavePending(kept);
    // Walks the local list, so a grant or consume that changes _pending cannot disturb the loop.
    for (const auto& p : kept) {
        auto request = Request();
        request.PurchaseId = p.id;
        std::weak_ptr<int> alive = _alive;
        // One read per pending id: the id tells the reads apart for the caller.
        auto read = std::make_shared<PayDesk_Purchases_Get>(_cloud.Config(), request, [this, alive, p](const ProductPurchaseResponse* r) {
            if (alive.expired() || !r || r->StatusCode != 200 || !r->Purchases) return;
            for (const auto& purchase : *r->Purchases)
                if (purchase.Id && *purchase.Id == p.id && purchase.Status > 0) {
                    Grant(p, purchase);
                    return;
                }
        }, "start:" + p.id);
        _cloud.SendRequest(read);
    }
}

std::vector<PayDeskSeller::Pending> PayDeskSeller::PendingPurchases() const { return _pending; }

void PayDeskSeller::LoadPending() {
    _pending.clear();
    // Exceptions are off: broken text gives a discarded value, which is not an array and so leaves
    // the list empty with an error logged.
    auto json = nlohmann::json::parse(_saves.Load<std::string>(PendingKey, "[]"), nullptr, false);
    if (!json.is_array()) {
        Engine::Log::Error("[PayDesk] The pending purchases are damaged");
        return;
    }
    for (const auto& e : json) {
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string()) continue;
        Pending p;
        p.id = e["id"].get<std::string>();
        p.sku = e.value("sku", std::string());
        // An entry without a time counts as created at 0, which Recover drops as too old under a
        // real clock.
        p.createdAt = e.value("createdAt", std::int64_t{0});
        _pending.push_back(std::move(p));
    }
}

// Replaces the list in memory and in the save store together. Callers that need it on disk at once
// follow with SaveCacheToDisk.
void PayDeskSeller::SavePending(const std::vector<Pending>& list) {
    _pending = list;
    nlohmann::json json = nlohmann::json::array();
    for (const auto& p : list) json.push_back({{"id", p.id}, {"sku", p.sku}, {"createdAt", p.createdAt}});
    _saves.Save<std::string>(PendingKey, json.dump());
}

void PayDeskSeller::RemovePending(const std::string& id) {
    auto list = PendingPurchases();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Pending& p) { return p.id == id; }), list.end());
    SavePending(list);
}

}  // namespace Vostrand
