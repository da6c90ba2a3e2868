/*
 * Sells catalogue products on this machine: a sale gets a signed receipt, is written to a ledger
 * file and is handed to the listener. The constructor loads the key and the ledger, while
 * Initialize only stores a request that Update turns into the product list and a redelivery of
 * unfinished transactions. InitiatePurchase checks a request and queues a refusal or a scripted
 * answer, or leaves the dialog to queue one. Update drains that queue, and a sale runs through
 * Answer, MakeTransaction, SaveLedger and Deliver in that order. Confirming a transaction takes it
 * out of the ledger.
 */
#include "engine/services/LocalStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace Engine {
namespace {

using json = nlohmann::json;

// sodium_init gives 0 the first time and 1 once the library is running, so only a negative result
// is an error and repeated calls are fine. The Base64 functions call this themselves because they
// can run before a LocalStore exists.
void EnsureSodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
}

std::optional<StoreProductType> ParseType(std::string_view name) {
    if (name == "Consumable") return StoreProductType::Consumable;
    if (name == "NonConsumable") return StoreProductType::NonConsumable;
    if (name == "Subscription") return StoreProductType::Subscription;
    return std::nullopt;
}

// Falls back from the exact locale to English, then to the first entry in key order, then to an
// empty string. With texts for "de" and "fr" and the locale "it", the "de" text is returned
// because std::map sorts its keys.
std::string Localized(const std::map<std::string, std::string>& texts, const std::string& locale) {
    if (auto it = texts.find(locale); it != texts.end()) return it->second;
    if (auto it = texts.find("en"); it != texts.end()) return it->second;
    return texts.empty() ? std::string() : texts.begin()->second;
}

std::string HexId(std::size_t bytes) {
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    // sodium_bin2hex also writes a terminating zero, so the buffer has one character more than the
    // digits and pop_back drops it again. For 12 bytes the buffer is 25 long and the result 24.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
    hex.pop_back();
    return hex;
}

// Writes a file readable by the owner only: a temporary file made 0600, synced and renamed.
void WritePrivate(const std::filesystem::path& file, std::string_view bytes) {
    // The temporary file sits beside the target, so the rename stays within one file system and
    // replaces the old file in a single step.
    auto temp = file;
    temp += ".tmp";
    // The mode passed to open counts only when the file is created. A .tmp left by an earlier run
    // keeps its old mode, which is why fchmod follows before the first byte is written.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error(fmt::format("{} could not be created: {}", temp.string(), std::strerror(errno)));
    ::fchmod(fd, 0600);
    std::size_t done = 0;
    // write may take fewer bytes than asked, so each round goes on from done. EINTR means a signal
    // came before anything was written, and the same range is tried again.
    while (done < bytes.size()) {
        auto n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            throw std::runtime_error(fmt::format("{} could not be written", temp.string()));
        }
        done += static_cast<std::size_t>(n);
    }
    // The bytes must reach the disk before the rename gives them the real name, or a crash could
    // leave that name on a partial file. The result is held in ok so that the descriptor is closed
    // before the throw.
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), file.c_str()) != 0)
        throw std::runtime_error(fmt::format("{} could not be made durable", file.string()));
    // A rename changes the directory rather than the file, so the directory needs its own sync for
    // the new name to survive a power loss.
    AtomicFile::SyncDirectory(file.parent_path());
}

}  // namespace

const char* StoreProductTypeName(StoreProductType type) {
    switch (type) {
        case StoreProductType::Consumable: return "Consumable";
        case StoreProductType::NonConsumable: return "NonConsumable";
        case StoreProductType::Subscription: return "Subscription";
    }
    // Reached only by a value outside the enumeration, such as one made by a cast.
    return "Consumable";
}

const char* StoreInitFailureName(StoreInitFailure reason) {
    switch (reason) {
        case StoreInitFailure::PurchasingUnavailable: return "PurchasingUnavailable";
        case StoreInitFailure::NoProductsAvailable: return "NoProductsAvailable";
        case StoreInitFailure::AppNotKnown: return "AppNotKnown";
    }
    return "PurchasingUnavailable";
}

const char* StorePurchaseFailureName(StorePurchaseFailure reason) {
    switch (reason) {
        case StorePurchaseFailure::PurchasingUnavailable: return "PurchasingUnavailable";
        case StorePurchaseFailure::ExistingPurchasePending: return "ExistingPurchasePending";
        case StorePurchaseFailure::ProductUnavailable: return "ProductUnavailable";
        case StorePurchaseFailure::UserCancelled: return "UserCancelled";
        case StorePurchaseFailure::PaymentDeclined: return "PaymentDeclined";
        case StorePurchaseFailure::DuplicateTransaction: return "DuplicateTransaction";
        case StorePurchaseFailure::Unknown: return "Unknown";
    }
    return "Unknown";
}

// Matches the whole name with its case, so "Buy" gives nullopt while "buy" is accepted.
std::optional<StoreOutcome> ParseStoreOutcome(std::string_view name) {
    if (name == "buy") return StoreOutcome::Buy;
    if (name == "cancel") return StoreOutcome::Cancel;
    if (name == "decline") return StoreOutcome::Decline;
    if (name == "pending") return StoreOutcome::Pending;
    if (name == "twice") return StoreOutcome::Twice;
    return std::nullopt;
}

std::string Base64Encode(std::string_view bytes) {
    EnsureSodium();
    // The length from libsodium includes the terminating zero. Three bytes ask for 5 characters,
    // and the resize to strlen cuts the string back to the 4 that are text.
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(std::strlen(out.c_str()));
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    EnsureSodium();
    // Decoded bytes never outnumber the characters they came from, so the text's size is room
    // enough. "QUJD" reserves 4 bytes and the final resize keeps 3.
    std::string out(text.size(), '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // When it is given an end pointer, libsodium stops at the first character it cannot decode and
    // still reports success. Comparing end with the end of the text is what refuses trailing
    // characters.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                          &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    out.resize(length);
    return out;
}

// The first bad product ends the parse with its reason in error, so a partial catalogue is never
// returned. An id and a price of zero or more are required; a missing type counts as Consumable,
// and texts, currency and priceString may be absent.
std::optional<StoreCatalogue> StoreCatalogue::Parse(std::string_view text, std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // that the next line tests for.
    auto root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("products") || !root["products"].is_array()) {
        error = "not an object with a products list";
        return std::nullopt;
    }
    StoreCatalogue catalogue;
    for (const auto& p : root["products"]) {
        if (!p.is_object() || !p.contains("id") || !p["id"].is_string() || p["id"].get<std::string>().empty()) {
            error = "a product without an id";
            return std::nullopt;
        }
        StoreCatalogueEntry e;
        e.id = p["id"].get<std::string>();
        auto type = ParseType(p.value("type", std::string("Consumable")));
        if (!type) {
            error = "product " + e.id + " has an unknown type";
            return std::nullopt;
        }
        e.type = *type;
        // Collects the string values of one locale table. A missing table or a value of another
        // kind is passed over and does not fail the product.
        auto texts = [&](const char* key, std::map<std::string, std::string>& into) {
            if (!p.contains(key) || !p[key].is_object()) return;
            for (auto& [locale, value] : p[key].items())
                if (value.is_string()) into[locale] = value.get<std::string>();
        };
        texts("title", e.titles);
        texts("description", e.descriptions);
        if (!p.contains("price") || !p["price"].is_number() || p["price"].get<double>() < 0) {
            error = "product " + e.id + " has no price";
            return std::nullopt;
        }
        e.price = p["price"].get<double>();
        e.currency = p.value("currency", std::string());
        e.priceString = p.value("priceString", std::string());
        // Looks among the products accepted so far, which keeps ids unique, so Find on a parsed
        // catalogue has at most one match.
        if (catalogue.Find(e.id)) {
            error = "product " + e.id + " is listed twice";
            return std::nullopt;
        }
        catalogue.products.push_back(std::move(e));
    }
    return catalogue;
}

// The result points into products and is valid only until that vector changes.
const StoreCatalogueEntry* StoreCatalogue::Find(std::string_view id) const {
    for (const auto& p : products)
        if (p.id == id) return &p;
    return nullptr;
}

LocalStore::LocalStore(StoreCatalogue catalogue, std::filesystem::path dataDirectory, std::string locale,
                       StoreScript script)
    : _catalogue(std::move(catalogue)), _directory(std::move(dataDirectory)), _locale(std::move(locale)),
      _script(std::move(script)) {
    // LoadKey may need random numbers and key generation at once, so the library has to be running
    // first.
    EnsureSodium();
    LoadKey();
    LoadLedger();
}

// A dialog can still hold its answer callback when the store goes away. The callback has only a
// weak pointer to _alive, so it sees that the store is gone and returns without touching it. The
// secret key is wiped with sodium_memzero because a plain memset before the end of an object's
// life may be optimised away.
LocalStore::~LocalStore() {
    *_alive = false;
    sodium_memzero(_secretKey.data(), _secretKey.size());
}

// Expects the raw 64 bytes of the secret key. A file that is missing, unreadable or of another
// size leads to a new key pair, and receipts signed with the former key then no longer verify
// against StoreKey.
void LocalStore::LoadKey() {
    auto file = _directory / KeyFileName;
    auto read = AtomicFile::Read(file, 4096);
    if (read.status == AtomicFile::ReadStatus::Ok && read.bytes.size() == _secretKey.size()) {
        struct stat st {};
        // The mask 077 selects the permission bits of group and others: mode 0644 leaves 044 and
        // is corrected, mode 0600 leaves 0.
        if (::stat(file.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
            Log::Warning("The store key was readable by others; made private");
            ::chmod(file.c_str(), 0600);
        }
        std::memcpy(_secretKey.data(), read.bytes.data(), _secretKey.size());
        // The public key can be taken from the secret key, so the file holds only the secret one
        // and the two cannot drift apart.
        crypto_sign_ed25519_sk_to_pk(_publicKey.data(), _secretKey.data());
        sodium_memzero(read.bytes.data(), read.bytes.size());
        return;
    }
    if (read.status != AtomicFile::ReadStatus::Missing) Log::Warning("The store key was unreadable; a new one is made");
    crypto_sign_keypair(_publicKey.data(), _secretKey.data());
    try {
        WritePrivate(file, std::string_view(reinterpret_cast<const char*>(_secretKey.data()), _secretKey.size()));
    } catch (const std::exception& e) {
        // Receipts of this run still check; the next start makes another key.
        Log::Error("The store key could not be kept: {}", e.what());
    }
}

void LocalStore::LoadLedger() {
    auto file = _directory / LedgerFileName;
    // Both lists are read into locals and moved into the members only after every entry has
    // passed, so a damaged ledger never leaves half of its content in _unfinished and _owned. A
    // list that is absent counts as empty.
    AtomicFile::Load(file, "store transactions", [&](std::string_view bytes) -> std::string {
        auto root = json::parse(bytes, nullptr, false);
        if (root.is_discarded() || !root.is_object()) return "not an object";
        std::vector<Transaction> unfinished;
        std::vector<std::string> owned;
        for (const auto& t : root.value("unfinished", json::array())) {
            if (!t.is_object() || !t.value("transactionId", json()).is_string() ||
                !t.value("productId", json()).is_string() || !t.value("receipt", json()).is_string())
                return "a transaction is damaged";
            unfinished.push_back({t["transactionId"], t["productId"], t["receipt"]});
        }
        for (const auto& id : root.value("owned", json::array())) {
            if (!id.is_string()) return "an owned product is damaged";
            owned.push_back(id);
        }
        _unfinished = std::move(unfinished);
        _owned = std::move(owned);
        return {};
    });
}

// Rewrites the whole ledger from _unfinished and _owned. A failure is logged and returned as
// false, not thrown, so that Answer can take the purchase back.
bool LocalStore::SaveLedger() const {
    json root = {{"unfinished", json::array()}, {"owned", _owned}};
    for (const auto& t : _unfinished)
        root["unfinished"].push_back({{"transactionId", t.transactionId}, {"productId", t.productId}, {"receipt", t.receipt}});
    try {
        AtomicFile::Write(_directory / LedgerFileName, root.dump(1));
        return true;
    } catch (const std::exception& e) {
        Log::Error("The store's transactions could not be written: {}", e.what());
        return false;
    }
}

// Malformed Base64 and a wrong length both give false. The length is tested first because
// libsodium reads crypto_sign_BYTES bytes from the pointer whatever the string holds. Base64Decode
// also starts the library, so no store needs to exist.
bool LocalStore::Verify(const PublicKey& key, std::string_view text, std::string_view signatureBase64) {
    auto signature = Base64Decode(signatureBase64);
    if (!signature || signature->size() != crypto_sign_BYTES) return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->data()),
                                       reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                       key.data()) == 0;
}

// A second call before the next Update replaces both the listener and the waiting request. The
// listener is not owned and must stay valid for as long as the store may call it.
void LocalStore::Initialize(std::vector<std::pair<std::string, StoreProductType>> products, IStoreListener* listener) {
    _listener = listener;
    _initRequest = std::move(products);
}

const StoreProduct* LocalStore::Find(std::string_view id) const {
    for (const auto& p : _products)
        if (p.id == id) return &p;
    return nullptr;
}

// The pointer leads into _products, which Update rebuilds when it handles an initialisation, so it
// must not be kept across calls.
StoreProduct* LocalStore::FindMutable(std::string_view id) {
    for (auto& p : _products)
        if (p.id == id) return &p;
    return nullptr;
}

// Reads the list loaded by the constructor, so it can answer before initialisation. Answer adds
// non-consumables and subscriptions to it, not consumables.
bool LocalStore::Owns(std::string_view id) const {
    return std::find(_owned.begin(), _owned.end(), id) != _owned.end();
}

std::vector<std::string> LocalStore::UnfinishedTransactions() const {
    std::vector<std::string> ids;
    for (const auto& t : _unfinished) ids.push_back(t.transactionId);
    return ids;
}

void LocalStore::InitiatePurchase(const std::string& id) {
    // A refused id may be unknown to the store, so the listener gets a bare product with only the
    // id filled in. The lambdas copy it because they run after this method has returned.
    StoreProduct failed;
    failed.id = id;
    auto fail = [this, failed](StorePurchaseFailure reason) {
        _queue.push_back([this, failed, reason] {
            if (_listener) _listener->OnPurchaseFailed(failed, reason);
        });
    };
    if (!_initialized) return fail(StorePurchaseFailure::PurchasingUnavailable);
    if (_inProgress) return fail(StorePurchaseFailure::ExistingPurchasePending);
    auto* product = FindMutable(id);
    if (!product || !product->availableToPurchase) return fail(StorePurchaseFailure::ProductUnavailable);
    // Ownership is recorded when a sale is saved, not when it is confirmed, so a non-consumable
    // whose delivery is still pending is refused here too. Consumables can be bought again.
    if (product->type != StoreProductType::Consumable && Owns(id)) return fail(StorePurchaseFailure::DuplicateTransaction);
    // From here until Answer resets it, or the check for a dialog below does, other requests are
    // refused as ExistingPurchasePending.
    _inProgress = id;
    // An outcome is taken only after the checks above, so a refused request uses up no entry of
    // the script.
    if (!_script.purchases.empty()) {
        auto outcome = _script.purchases.front();
        _script.purchases.pop_front();
        _queue.push_back([this, id, outcome] { Answer(id, outcome); });
        return;
    }
    if (!_dialog) {
        _inProgress.reset();
        Log::Warning("The store has no purchase dialog here");
        return fail(StorePurchaseFailure::PurchasingUnavailable);
    }
    // The dialog may keep the callback longer than the store lives, so it captures this weak
    // pointer and tests it before it uses the store.
    std::weak_ptr<bool> alive = _alive;
    _dialog->Show(product->title, product->priceString, [this, alive, id](bool buy) {
        auto lock = alive.lock();
        if (!lock || !*lock) return;
        // Queued so that the dialog is hidden and the listener told from Update, not from inside
        // the dialog's own callback.
        _queue.push_back([this, id, buy] {
            if (_dialog) _dialog->Hide();
            Answer(id, buy ? StoreOutcome::Buy : StoreOutcome::Cancel);
        });
    });
}

// The signature covers the exact bytes of text, so the payload carries text as a string and not as
// a nested object. A checker must unpack Payload, then pass its json string unchanged to Verify,
// since writing the JSON out again could change the bytes.
LocalStore::Transaction LocalStore::MakeTransaction(const std::string& id) {
    Transaction t;
    t.transactionId = "LS." + HexId(12);
    t.productId = id;
    json purchase = {{"orderId", t.transactionId}, {"productId", id}, {"purchaseState", 0}};
    std::string text = purchase.dump();
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                         _secretKey.data());
    json payload = {{"json", text},
                    {"signature", Base64Encode(std::string_view(reinterpret_cast<const char*>(signature), sizeof signature))}};
    json receipt = {{"Store", "LocalStore"}, {"TransactionID", t.transactionId}, {"Payload", payload.dump()}};
    t.receipt = receipt.dump();
    return t;
}

void LocalStore::Answer(const std::string& id, StoreOutcome outcome) {
    // Cleared before the listener is called, so a handler can start the next purchase at once.
    _inProgress.reset();
    auto* product = FindMutable(id);
    if (!product) return;
    switch (outcome) {
        case StoreOutcome::Cancel:
        case StoreOutcome::Decline:
            if (_listener)
                _listener->OnPurchaseFailed(*product, outcome == StoreOutcome::Cancel ? StorePurchaseFailure::UserCancelled
                                                                                      : StorePurchaseFailure::PaymentDeclined);
            return;
        case StoreOutcome::Buy:
        case StoreOutcome::Pending:
        case StoreOutcome::Twice: {
            auto t = MakeTransaction(id);
            // On disk before anybody hears of it, so a crash cannot lose a paid purchase; a
            // purchase that cannot be kept is not made.
            const auto ownedBefore = _owned;
            // SaveLedger writes what the members hold, so they are changed first and put back if
            // the write fails.
            _unfinished.push_back(t);
            if (product->type != StoreProductType::Consumable && !Owns(id)) _owned.push_back(id);
            if (!SaveLedger()) {
                _unfinished.pop_back();
                _owned = ownedBefore;
                if (_listener) _listener->OnPurchaseFailed(*product, StorePurchaseFailure::Unknown);
                return;
            }
            product->transactionId = t.transactionId;
            product->receipt = t.receipt;
            // The transaction is already in the ledger, so a later initialisation delivers it;
            // until then the product shows its receipt.
            if (outcome == StoreOutcome::Pending) return;
            Deliver(t);
            // Sends the same transaction id again. If the first delivery confirmed it, a second
            // confirmation finds nothing to erase.
            if (outcome == StoreOutcome::Twice) Deliver(t);
            return;
        }
    }
}

// Without a listener, or when the product is not in the current list, the transaction stays in the
// ledger for a later initialisation. The same holds when ProcessPurchase returns Pending, until
// ConfirmPendingPurchase is called.
void LocalStore::Deliver(const Transaction& t) {
    auto* product = FindMutable(t.productId);
    if (!product || !_listener) return;
    product->transactionId = t.transactionId;
    product->receipt = t.receipt;
    if (_listener->ProcessPurchase(*product) == PurchaseProcessingResult::Complete) ConfirmPendingPurchase(t.transactionId);
}

// An unknown or already confirmed id changes nothing. Only _unfinished shrinks, so a confirmed
// non-consumable stays owned.
void LocalStore::ConfirmPendingPurchase(const std::string& transactionId) {
    auto it = std::find_if(_unfinished.begin(), _unfinished.end(),
                           [&](const Transaction& t) { return t.transactionId == transactionId; });
    if (it == _unfinished.end()) return;
    _unfinished.erase(it);
    SaveLedger();
}

void LocalStore::Update() {
    if (_initRequest) {
        // Taken out before any listener call, so a handler may call Initialize again and the new
        // request waits for the next Update.
        auto request = std::move(*_initRequest);
        _initRequest.reset();
        if (!_script.initSucceeds) {
            if (_listener) _listener->OnInitializeFailed(_script.initFailure);
        } else {
            _products.clear();
            for (const auto& [id, type] : request) {
                const auto* entry = _catalogue.Find(id);
                // Ids that the catalogue lacks and repeated ids are left out without an error;
                // only an empty result fails the initialisation. The type comes from the request,
                // the texts and price from the catalogue.
                if (!entry || FindMutable(id)) continue;
                StoreProduct p;
                p.id = id;
                p.type = type;
                p.title = Localized(entry->titles, _locale);
                p.description = Localized(entry->descriptions, _locale);
                p.priceString = entry->priceString;
                p.isoCurrencyCode = entry->currency;
                p.localizedPrice = entry->price;
                _products.push_back(std::move(p));
            }
            if (_products.empty()) {
                if (_listener) _listener->OnInitializeFailed(StoreInitFailure::NoProductsAvailable);
            } else {
                _initialized = true;
                if (_listener) _listener->OnInitialized();
                // What was bought and never confirmed is delivered again.
                auto unfinished = _unfinished;
                // Walks a copy because Deliver can erase the confirmed transaction from
                // _unfinished during the loop.
                for (const auto& t : unfinished) Deliver(t);
            }
        }
    }
    // Each entry leaves the queue before it runs, since handlers may add more. What they add is
    // answered within this same call.
    while (!_queue.empty()) {
        auto next = std::move(_queue.front());
        _queue.pop_front();
        next();
    }
}

}  // namespace Engine
