#pragma once
// The store purchasing service, local: a catalogue of products (assets/Store/Catalogue.json),
// an initialisation that succeeds or fails, purchases answered by the player in a dialog (the
// window) or by a script (headless and tests), and receipts signed with Ed25519 by a key made
// once per installation. A bought transaction is kept on disk until the game confirms it and
// is delivered again at every initialisation until then; non-consumables stay owned.
// Every answer comes from Update, called once a frame, never from the call that asked.
//   Initialize(products, listener)   InitiatePurchase(id)   ConfirmPendingPurchase(id)
//   Products()   Find(id)   Owns(id)   PublicKey()   SetDialog(dialog)   Update()
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class StoreProductType { Consumable, NonConsumable, Subscription };
const char* StoreProductTypeName(StoreProductType type);

struct StoreCatalogueEntry {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
    std::map<std::string, std::string> titles;        // by locale
    std::map<std::string, std::string> descriptions;  // by locale
    double price = 0;
    std::string currency;
    std::string priceString;
};

struct StoreCatalogue {
    static constexpr const char* AssetPath = "Store/Catalogue.json";
    std::vector<StoreCatalogueEntry> products;

    // Null with the reason in error when the text is not a catalogue.
    static std::optional<StoreCatalogue> Parse(std::string_view json, std::string& error);
    const StoreCatalogueEntry* Find(std::string_view id) const;
};

// A product as the store hands it over after initialising.
struct StoreProduct {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
    std::string title;
    std::string description;
    std::string priceString;
    std::string isoCurrencyCode;
    double localizedPrice = 0;
    bool availableToPurchase = true;
    std::string transactionId;  // of the last transaction
    std::string receipt;        // of the last transaction; empty without one
    bool hasReceipt() const { return !receipt.empty(); }
};

enum class StoreInitFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class StorePurchaseFailure {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
const char* StoreInitFailureName(StoreInitFailure reason);
const char* StorePurchaseFailureName(StorePurchaseFailure reason);

enum class PurchaseProcessingResult { Complete, Pending };

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(StoreInitFailure reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason) = 0;
};

// What a purchase meets when nobody presses the dialog: bought, cancelled, declined by the
// payment, left pending (delivered at the next initialisation), or bought and delivered twice.
enum class StoreOutcome { Buy, Cancel, Decline, Pending, Twice };
std::optional<StoreOutcome> ParseStoreOutcome(std::string_view name);

struct StoreScript {
    bool initSucceeds = true;
    StoreInitFailure initFailure = StoreInitFailure::PurchasingUnavailable;
    // One per purchase, in order; once used up the dialog answers (without one: unavailable).
    std::deque<StoreOutcome> purchases;
};

// The purchase dialog: title, price, Buy and Cancel.
class IStorePurchaseDialog {
public:
    virtual ~IStorePurchaseDialog() = default;
    virtual void Show(const std::string& title, const std::string& price, std::function<void(bool buy)> answer) = 0;
    virtual void Hide() = 0;
};

class LocalStore {
public:
    static constexpr const char* KeyFileName = "store-key";
    static constexpr const char* LedgerFileName = "store-transactions.json";
    static constexpr std::size_t PublicKeyBytes = 32;
    using PublicKey = std::array<unsigned char, PublicKeyBytes>;

    // dataDirectory holds the key and the unfinished transactions.
    LocalStore(StoreCatalogue catalogue, std::filesystem::path dataDirectory, std::string locale = "en",
               StoreScript script = {});
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    void Initialize(std::vector<std::pair<std::string, StoreProductType>> products, IStoreListener* listener);
    bool Initialized() const { return _initialized; }
    const std::vector<StoreProduct>& Products() const { return _products; }
    const StoreProduct* Find(std::string_view id) const;

    void InitiatePurchase(const std::string& id);
    // The game has granted the transaction: it is not delivered again.
    void ConfirmPendingPurchase(const std::string& transactionId);
    // Transactions bought and not yet confirmed, oldest first.
    std::vector<std::string> UnfinishedTransactions() const;
    bool Owns(std::string_view id) const;

    const PublicKey& StoreKey() const { return _publicKey; }
    // Checks an Ed25519 signature (Base64) of a store key over the text.
    static bool Verify(const PublicKey& key, std::string_view text, std::string_view signatureBase64);

    void SetDialog(IStorePurchaseDialog* dialog) { _dialog = dialog; }
    StoreScript& Script() { return _script; }
    // True while a purchase waits for its answer.
    bool PurchaseInProgress() const { return _inProgress.has_value(); }

    void Update();

private:
    struct Transaction {
        std::string transactionId;
        std::string productId;
        std::string receipt;
    };
    void LoadKey();
    void LoadLedger();
    bool SaveLedger() const;
    void Answer(const std::string& id, StoreOutcome outcome);
    Transaction MakeTransaction(const std::string& id);
    void Deliver(const Transaction& t);
    StoreProduct* FindMutable(std::string_view id);

    StoreCatalogue _catalogue;
    std::filesystem::path _directory;
    std::string _locale;
    StoreScript _script;
    IStoreListener* _listener = nullptr;
    IStorePurchaseDialog* _dialog = nullptr;
    bool _initialized = false;
    std::optional<std::vector<std::pair<std::string, StoreProductType>>> _initRequest;
    std::vector<StoreProduct> _products;
    std::vector<Transaction> _unfinished;
    std::vector<std::string> _owned;
    std::optional<std::string> _inProgress;
    std::deque<std::function<void()>> _queue;
    PublicKey _publicKey{};
    std::array<unsigned char, 64> _secretKey{};
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Base64 (standard alphabet, padded) of bytes, and back; nullopt for text that is not Base64.
std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace Engine
