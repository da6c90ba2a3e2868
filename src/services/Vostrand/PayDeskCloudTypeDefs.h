#pragma once
// The payment functions' wire types: JSON with the member names below (every member sent,
// null strings as null, numbers 0 when unset), and their log texts. Guids travel in their
// 36-character text form and date-times as ISO 8601 text, both kept here as text.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace PLUMCloudTypeDefs {

// A string member that may be null on the wire.
using NullableString = std::optional<std::string>;

struct RequestBase {
    NullableString BundleId;
    NullableString UserUid;
    NullableString Payload;
    virtual ~RequestBase() = default;
    virtual std::string ToString() const;
};

struct ResponseBase {
    int StatusCode = 0;
    NullableString StatusMessage;
    NullableString Payload;
    virtual ~ResponseBase() = default;
    virtual std::string ToString() const;
};

struct DBEntryBase {
    NullableString Id;
    std::string Uid = "00000000-0000-0000-0000-000000000000";
    std::string CreatedAt = "0001-01-01T00:00:00";
    NullableString Payload;
    virtual ~DBEntryBase() = default;
    virtual std::string ToString() const;
    virtual std::string DBColumns() const;
    virtual std::string DBValues() const;
};

}  // namespace PLUMCloudTypeDefs

namespace PayDeskCloudTypeDefs {

using PLUMCloudTypeDefs::NullableString;

struct ProductPurchaseRequest : PLUMCloudTypeDefs::RequestBase {
    NullableString SKU;
    NullableString PurchaseId;
    int PurchaseStatus = 0;
    std::string ToString() const override;
};

struct ProductRequest : PLUMCloudTypeDefs::RequestBase {
    NullableString SKU;
    float Price = 0;
    NullableString Type;
    NullableString Title;
    NullableString Description;
    std::string ToString() const override;
};

struct Product : PLUMCloudTypeDefs::DBEntryBase {
    NullableString SKU;
    NullableString BundleId;
    float Price = 0;
    NullableString Type;
    NullableString Title;
    NullableString Description;
    std::string ToString() const override;
    std::string DBColumns() const override;
    std::string DBValues() const override;
};

struct ProductPurchase : PLUMCloudTypeDefs::DBEntryBase {
    NullableString UserUid;
    NullableString BundleId;
    NullableString SKU;
    float Price = 0;
    NullableString Type;
    std::string IdempotenceKey = "00000000-0000-0000-0000-000000000000";
    int Status = 0;
    NullableString Url;
    NullableString Title;
    NullableString Description;
    std::string ToString() const override;
    std::string DBColumns() const override;
    std::string DBValues() const override;
};

// The payment provider's shop credentials: a back-end record the client never fills or sends.
struct Shop : PLUMCloudTypeDefs::DBEntryBase {
    NullableString ShopId;
    NullableString SecretKey;
    // The secret shows as "***".
    std::string ToString() const override;
    std::string DBColumns() const override;
    std::string DBValues() const override;
};

struct ProductPurchaseResponse : PLUMCloudTypeDefs::ResponseBase {
    std::optional<std::vector<Product>> Products;
    std::optional<std::vector<ProductPurchase>> Purchases;
    std::string ToString() const override;
};

// JSON forms. The readers return nullopt for a value of the wrong shape (not an object, a
// member of the wrong type); missing members keep their defaults.
nlohmann::json ToJson(const ProductPurchaseRequest& r);
nlohmann::json ToJson(const ProductPurchase& p);
nlohmann::json ToJson(const ProductPurchaseResponse& r);
std::optional<ProductPurchaseRequest> ReadProductPurchaseRequest(const nlohmann::json& j);
std::optional<ProductPurchaseResponse> ReadProductPurchaseResponse(const nlohmann::json& j);

// Contact helpers: our own parser of a mail address (RFC 5322 local@domain, with an optional
// display name before it in angle brackets) and a Russian phone number's normal form.
struct Utils {
    // True only for a bare address: o_email gets the parsed address, which must equal the input.
    static bool IsValidEmail(const std::string& a_email, std::string& o_email);
    // "+7" and ten digits for 11 digits starting with 8 or 7, or exactly 10 digits.
    static bool TryNormalizeRussianPhone(const std::string& a_input, std::string& o_normalizedPhone);
};

}  // namespace PayDeskCloudTypeDefs
