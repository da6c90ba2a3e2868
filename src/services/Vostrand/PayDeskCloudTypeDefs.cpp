/*
 * Turns purchase requests, responses and stored entries into JSON, printable text and column
 * lists, and checks e-mail addresses and phone numbers. Reading is all or nothing: a Read overload
 * accepts a missing or null member but fails on a wrong type, and one failure travels up through
 * ReadPurchase or ReadProduct and ReadList until the whole response is nullopt. Writing mirrors
 * this with explicit nulls for unset strings and lists. The validators at the end share nothing
 * with the JSON part and keep no state.
 */
#include "services/Vostrand/PayDeskCloudTypeDefs.h"

#include <fmt/format.h>

#include <cctype>
#include <cstring>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

std::string Text(const std::optional<std::string>& s) { return s.value_or(std::string()); }
std::string Text(float v) { return fmt::format("{}", v); }

// An unset string is written as JSON null, not left out; Read takes both forms back as nullopt.
json Nullable(const std::optional<std::string>& s) { return s ? json(*s) : json(); }

// Reads an optional string member: absent or null keeps nullopt; another type fails.
bool Read(const json& j, const char* name, std::optional<std::string>& out) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}
// Goes through the optional overload, so an absent or null member leaves the value that out
// already holds.
bool Read(const json& j, const char* name, std::string& out) {
    std::optional<std::string> v;
    if (!Read(j, name, v)) return false;
    if (v) out = *v;
    return true;
}
// Takes integer tokens only: 3 passes, while 3.0 is a float to the JSON library and fails.
bool Read(const json& j, const char* name, int& out) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_number_integer()) return false;
    out = it->get<int>();
    return true;
}
// Accepts integer tokens as well, so a price of 5 reads just like 5.5.
bool Read(const json& j, const char* name, float& out) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_number()) return false;
    out = it->get<float>();
    return true;
}

// j may still be null here: the first indexing by name turns it into an object.
void WriteBase(json& j, const PLUMCloudTypeDefs::DBEntryBase& e) {
    j["Id"] = Nullable(e.Id);
    j["Uid"] = e.Uid;
    j["CreatedAt"] = e.CreatedAt;
    j["Payload"] = Nullable(e.Payload);
}
// The chain stops at the first wrong type with the earlier fields already filled, so callers drop
// the entry on false.
bool ReadBase(const json& j, PLUMCloudTypeDefs::DBEntryBase& e) {
    return Read(j, "Id", e.Id) && Read(j, "Uid", e.Uid) && Read(j, "CreatedAt", e.CreatedAt) &&
           Read(j, "Payload", e.Payload);
}

// An entry without an Id still reads, since absent members are accepted; whoever compares ids has
// to test p.Id first, as the status poller does.
std::optional<PayDeskCloudTypeDefs::ProductPurchase> ReadPurchase(const json& j) {
    if (!j.is_object()) return std::nullopt;
    PayDeskCloudTypeDefs::ProductPurchase p;
    if (ReadBase(j, p) && Read(j, "UserUid", p.UserUid) && Read(j, "BundleId", p.BundleId) && Read(j, "SKU", p.SKU) &&
        Read(j, "Price", p.Price) && Read(j, "Type", p.Type) && Read(j, "IdempotenceKey", p.IdempotenceKey) &&
        Read(j, "Status", p.Status) && Read(j, "Url", p.Url) && Read(j, "Title", p.Title) &&
        Read(j, "Description", p.Description))
        return p;
    return std::nullopt;
}
std::optional<PayDeskCloudTypeDefs::Product> ReadProduct(const json& j) {
    if (!j.is_object()) return std::nullopt;
    PayDeskCloudTypeDefs::Product p;
    if (ReadBase(j, p) && Read(j, "SKU", p.SKU) && Read(j, "BundleId", p.BundleId) && Read(j, "Price", p.Price) &&
        Read(j, "Type", p.Type) && Read(j, "Title", p.Title) && Read(j, "Description", p.Description))
        return p;
    return std::nullopt;
}

// One entry refused by reader fails the whole list, and out is assigned only after the last entry,
// so it never holds a partial list. An empty array gives a present but empty list, while null
// leaves out untouched.
template <class T, class Reader>
bool ReadList(const json& j, const char* name, std::optional<std::vector<T>>& out, Reader reader) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_array()) return false;
    std::vector<T> list;
    for (const json& e : *it) {
        auto v = reader(e);
        if (!v) return false;
        list.push_back(std::move(*v));
    }
    out = std::move(list);
    return true;
}

// An unset list and an empty one both give an empty string; entries are separated by a bare comma.
template <class T>
std::string Joined(const std::optional<std::vector<T>>& list) {
    std::string out;
    if (!list) return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (i) out += ",";
        out += (*list)[i].ToString();
    }
    return out;
}

std::string Columns(const char* own) { return fmt::format("(Id, Uid, CreatedAt, Payload, {})", own); }
// Builds the placeholders from the same list that Columns prints, which keeps names and values in
// step. "ShopId, SecretKey" gives "(@Id, @Uid, @CreatedAt, @Payload, @ShopId, @SecretKey)".
std::string Values(const char* own) {
    std::string out = "(@Id, @Uid, @CreatedAt, @Payload";
    std::string names = own;
    std::size_t start = 0;
    while (start < names.size()) {
        std::size_t comma = names.find(", ", start);
        std::string name = names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        out += ", @" + name;
        if (comma == std::string::npos) break;
        // Skips the comma and its space: in "ShopId, SecretKey" the comma is at 6, so the next
        // name starts at 8.
        start = comma + 2;
    }
    return out + ")";
}

// Values splits these lists at a comma plus one space, so a different separator would merge two
// names into one placeholder.
constexpr const char* PurchaseColumns = "UserUid, BundleId, SKU, Price, Type, IdempotenceKey, Status, Url, Title, Description";
constexpr const char* ProductColumns = "SKU, BundleId, Price, Type, Title, Description";
constexpr const char* ShopColumns = "ShopId, SecretKey";

}  // namespace

namespace PLUMCloudTypeDefs {

std::string RequestBase::ToString() const {
    return "RequestBase: [" + Text(BundleId) + ", " + Text(UserUid) + ", " + Text(Payload) + "]";
}
std::string ResponseBase::ToString() const {
    return fmt::format("ResponseBase: [{0}, {1}, {2}]", StatusCode, Text(StatusMessage), Text(Payload));
}
std::string DBEntryBase::ToString() const {
    return fmt::format("BDEntryBase: [{0}, {1}, {2}, {3}]", Text(Id), Uid, CreatedAt, Text(Payload));
}
// Has no parentheses, unlike Columns and Values, which spell out the same four names again; a
// change to the base columns must reach all of them.
std::string DBEntryBase::DBColumns() const { return "Id, Uid, CreatedAt, Payload"; }
std::string DBEntryBase::DBValues() const { return "@Id, @Uid, @CreatedAt, @Payload"; }

}  // namespace PLUMCloudTypeDefs

namespace PayDeskCloudTypeDefs {

// PurchaseId and PurchaseStatus are not part of this text.
std::string ProductPurchaseRequest::ToString() const {
    return "ProductPurchaseRequest: [ " + RequestBase::ToString() + ", " + Text(SKU) + " ]";
}
std::string ProductRequest::ToString() const {
    return fmt::format("{0},  {1}, {2}, {3}, {4}, {5}", RequestBase::ToString(), Text(SKU), Text(Price), Text(Type),
                       Text(Title), Text(Description));
}
std::string Product::ToString() const {
    return fmt::format("Product: [ {0} , {1}, {2}, {3}, {4}, {5}, {6} ]", DBEntryBase::ToString(), Text(SKU),
                       Text(BundleId), Text(Price), Text(Type), Text(Title), Text(Description));
}
std::string Product::DBColumns() const { return Columns(ProductColumns); }
std::string Product::DBValues() const { return Values(ProductColumns); }
std::string ProductPurchase::ToString() const {
    return fmt::format("ProductPurchase: [ {0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10} ]",
                       DBEntryBase::ToString(), Text(UserUid), Text(BundleId), Text(SKU), Text(Price), Text(Type),
                       IdempotenceKey, Status, Text(Url), Text(Title), Text(Description));
}
std::string ProductPurchase::DBColumns() const { return Columns(PurchaseColumns); }
std::string ProductPurchase::DBValues() const { return Values(PurchaseColumns); }
// SecretKey shows as *** when set and as nothing when unset, so the text reveals its presence but
// not its value.
std::string Shop::ToString() const {
    return "Shop: [" + DBEntryBase::ToString() + ", " + Text(ShopId) + ", " + (SecretKey ? "***" : "") + "]";
}
std::string Shop::DBColumns() const { return Columns(ShopColumns); }
std::string Shop::DBValues() const { return Values(ShopColumns); }
std::string ProductPurchaseResponse::ToString() const {
    return "ProductPurchaseResponse: [ " + ResponseBase::ToString() + ", " + Joined(Products) + ", " +
           Joined(Purchases) + " ]";
}

// Each inner pair starts with a string, which makes the JSON library build an object and not an
// array. PurchaseStatus is always written, even when the caller never set it.
json ToJson(const ProductPurchaseRequest& r) {
    return {{"BundleId", Nullable(r.BundleId)}, {"UserUid", Nullable(r.UserUid)},     {"Payload", Nullable(r.Payload)},
            {"SKU", Nullable(r.SKU)},           {"PurchaseId", Nullable(r.PurchaseId)}, {"PurchaseStatus", r.PurchaseStatus}};
}

json ToJson(const ProductPurchase& p) {
    json j;
    WriteBase(j, p);
    j["UserUid"] = Nullable(p.UserUid);
    j["BundleId"] = Nullable(p.BundleId);
    j["SKU"] = Nullable(p.SKU);
    j["Price"] = p.Price;
    j["Type"] = Nullable(p.Type);
    j["IdempotenceKey"] = p.IdempotenceKey;
    j["Status"] = p.Status;
    j["Url"] = Nullable(p.Url);
    j["Title"] = Nullable(p.Title);
    j["Description"] = Nullable(p.Description);
    return j;
}

json ToJson(const ProductPurchaseResponse& r) {
    json j = {{"StatusCode", r.StatusCode}, {"StatusMessage", Nullable(r.StatusMessage)}, {"Payload", Nullable(r.Payload)}};
    json products = json::array();
    if (r.Products)
        for (const auto& p : *r.Products) {
            json e;
            WriteBase(e, p);
            e["SKU"] = Nullable(p.SKU);
            e["BundleId"] = Nullable(p.BundleId);
            e["Price"] = p.Price;
            e["Type"] = Nullable(p.Type);
            e["Title"] = Nullable(p.Title);
            e["Description"] = Nullable(p.Description);
            products.push_back(e);
        }
    json purchases = json::array();
    if (r.Purchases)
        for (const auto& p : *r.Purchases) purchases.push_back(ToJson(p));
    // An unset list goes out as null and an empty one as [], the same distinction ReadList
    // restores.
    j["Products"] = r.Products ? products : json();
    j["Purchases"] = r.Purchases ? purchases : json();
    return j;
}

// Unknown members are ignored and absent ones keep their defaults, so {} reads as a default
// request; only a non-object or a wrongly typed member gives nullopt.
std::optional<ProductPurchaseRequest> ReadProductPurchaseRequest(const json& j) {
    if (!j.is_object()) return std::nullopt;
    ProductPurchaseRequest r;
    if (Read(j, "BundleId", r.BundleId) && Read(j, "UserUid", r.UserUid) && Read(j, "Payload", r.Payload) &&
        Read(j, "SKU", r.SKU) && Read(j, "PurchaseId", r.PurchaseId) && Read(j, "PurchaseStatus", r.PurchaseStatus))
        return r;
    return std::nullopt;
}

// Success here speaks only for the shape of the answer: StatusCode may hold an error or its
// default, and the caller has to judge it.
std::optional<ProductPurchaseResponse> ReadProductPurchaseResponse(const json& j) {
    if (!j.is_object()) return std::nullopt;
    ProductPurchaseResponse r;
    if (Read(j, "StatusCode", r.StatusCode) && Read(j, "StatusMessage", r.StatusMessage) &&
        Read(j, "Payload", r.Payload) && ReadList(j, "Products", r.Products, ReadProduct) &&
        ReadList(j, "Purchases", r.Purchases, ReadPurchase))
        return r;
    return std::nullopt;
}

namespace {

// The cast matters where char is signed: a byte above 0x7f would reach isalnum as a negative
// value, which is undefined.
bool IsAtext(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr;
}

// dot-atom: atext runs joined by single dots.
bool IsDotAtom(const std::string& s) {
    if (s.empty() || s.front() == '.' || s.back() == '.') return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '.') {
            // Reading i + 1 stays in range because the last character is already known not to be a
            // dot.
            if (s[i + 1] == '.') return false;
        } else if (!IsAtext(s[i])) {
            return false;
        }
    }
    return true;
}

// quoted-string: printable ASCII between quotes, backslash escapes one character.
bool IsQuoted(const std::string& s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\\') {
            // Steps onto the escaped character and fails if that is the closing quote: in a
            // backslash between two quotes, i becomes 2 and 2 + 1 reaches the size of 3.
            if (++i + 1 >= s.size()) return false;
            continue;
        }
        if (c == '"' || c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

// Looks at the characters between the brackets only; they are not parsed as an IP address.
bool IsDomainLiteral(const std::string& s) {
    if (s.size() < 2 || s.front() != '[' || s.back() != ']') return false;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '[' || c == ']' || c == '\\' || c <= 0x20 || c > 0x7e) return false;
    }
    return true;
}

// local "@" domain; the local part may be quoted, so the split is the last "@".
std::optional<std::string> ParseBareAddress(const std::string& s) {
    // For "a@b"@c.d the last "@" is at 5, which leaves the quoted "a@b" as the local part and c.d
    // as the domain.
    std::size_t at = s.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == s.size()) return std::nullopt;
    std::string local = s.substr(0, at), domain = s.substr(at + 1);
    if (!(IsDotAtom(local) || IsQuoted(local))) return std::nullopt;
    // A domain needs no dot, so user@localhost passes.
    if (!(IsDotAtom(domain) || IsDomainLiteral(domain))) return std::nullopt;
    return local + "@" + domain;
}

std::string Trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    // A blank string has no first character to keep, so it is handled before the length e - b + 1
    // is used.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// An address as a mail header writes it: a bare local@domain, or a display name and
// that address in angle brackets. The bare address, or nullopt.
std::optional<std::string> ParseMailAddress(const std::string& input) {
    std::string s = Trim(input);
    if (s.empty()) return std::nullopt;
    if (s.back() == '>') {
        std::size_t open = s.rfind('<');
        if (open == std::string::npos) return std::nullopt;
        std::string display = Trim(s.substr(0, open));
        // An unquoted display name may not hold "<", ">" or "@": a@b <c@d> is refused, while the
        // same name in quotes passes.
        if (display.find_first_of("<>@") != std::string::npos && !IsQuoted(display)) return std::nullopt;
        return ParseBareAddress(s.substr(open + 1, s.size() - open - 2));
    }
    return ParseBareAddress(s);
}

}  // namespace

// True only when the input is exactly a bare address. With outer blanks or a display name the
// result is false, yet o_email still holds the extracted address, so a caller can offer it as a
// correction; it is empty when nothing parsed.
bool Utils::IsValidEmail(const std::string& a_email, std::string& o_email) {
    o_email.clear();
    if (Trim(a_email).empty()) return false;
    auto parsed = ParseMailAddress(a_email);
    if (!parsed) return false;
    o_email = *parsed;
    return *parsed == a_email;
}

// Everything but ASCII digits is dropped before counting, so spaces, brackets, dashes and a
// leading plus have no effect. On failure o_normalizedPhone is left empty.
bool Utils::TryNormalizeRussianPhone(const std::string& a_input, std::string& o_normalizedPhone) {
    o_normalizedPhone.clear();
    if (Trim(a_input).empty()) return false;
    std::string digits;
    for (char c : a_input)
        if (c >= '0' && c <= '9') digits += c;
    // Eleven digits must start with 8 or 7, which +7 replaces: 8 (900) 000-00-00 becomes
    // +79000000000. Ten digits are taken as lacking the prefix, so 9000000000 gives the same
    // result; any other count fails.
    if (digits.size() == 11 && (digits[0] == '8' || digits[0] == '7')) o_normalizedPhone = "+7" + digits.substr(1);
    else if (digits.size() == 10) o_normalizedPhone = "+7" + digits;
    else return false;
    return true;
}

}  // namespace PayDeskCloudTypeDefs
