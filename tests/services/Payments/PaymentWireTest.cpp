// The payment wire types (JSON and log texts) and the contact helpers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/Vostrand/PayDeskCloudTypeDefs.h"

using nlohmann::json;
using namespace PayDeskCloudTypeDefs;

namespace {

// Members that are not set must be sent as null and not left out, so the receiver sees the same
// six members each time. Objects compare without regard to member order. Reading the text back
// turns null into an unset member again.
TEST(PaymentWireTest, ARequestSendsEveryMemberWithNullsAndZeros) {
    ProductPurchaseRequest r;
    r.UserUid = "device-1";
    r.SKU = "tq.skips_pack_1";
    json j = ToJson(r);
    EXPECT_EQ(j, json::parse(R"({"BundleId": null, "UserUid": "device-1", "Payload": null,
                                 "SKU": "tq.skips_pack_1", "PurchaseId": null, "PurchaseStatus": 0})"));
    auto back = ReadProductPurchaseRequest(j);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->UserUid, "device-1");
    EXPECT_FALSE(back->BundleId);
}

// A missing list stays unset, which differs from a list that is present but empty. A value of the
// wrong type anywhere refuses the whole response, even if only one entry in a list is bad, so a
// caller never gets a half-read answer.
TEST(PaymentWireTest, AResponseReadsItsListsAndRefusesWrongShapes) {
    auto ok = ReadProductPurchaseResponse(json::parse(R"({"StatusCode": 200, "StatusMessage": null, "Payload": null,
        "Products": [], "Purchases": [{"Id": "p1", "Uid": "0f8fad5b-d9cb-469f-a165-70867728950e",
        "CreatedAt": "2026-12-28T08:00:00Z", "SKU": "tq.hard_pack_rub", "Price": 149, "Status": 1,
        "Url": "https://pay.example/p1"}]})"));
    ASSERT_TRUE(ok);
    ASSERT_TRUE(ok->Purchases);
    ASSERT_EQ(ok->Purchases->size(), 1u);
    EXPECT_EQ(ok->Purchases->front().Id, "p1");
    EXPECT_EQ(ok->Purchases->front().Status, 1);
    EXPECT_FLOAT_EQ(ok->Purchases->front().Price, 149.f);
    EXPECT_EQ(ToJson(*ok)["Purchases"][0]["Uid"], "0f8fad5b-d9cb-469f-a165-70867728950e");

    auto noList = ReadProductPurchaseResponse(json::parse(R"({"StatusCode": 500})"));
    ASSERT_TRUE(noList);
    EXPECT_FALSE(noList->Purchases);

    // The rows put the wrong type at each level: the whole document, a top member, the list
    // itself, a member of an entry, and an entry.
    for (const char* bad : {R"([1, 2])", R"("text")", R"({"StatusCode": "200"})", R"({"Purchases": {}})",
                            R"({"Purchases": [{"Status": "paid"}]})", R"({"Purchases": [{"Id": 5}]})",
                            R"({"Purchases": [3]})"})
        EXPECT_FALSE(ReadProductPurchaseResponse(json::parse(bad))) << bad;
}

// The texts are compared character by character, with their uneven spaces. An unset member prints
// as nothing but keeps its comma, so positions stay the same. A change in a format has to be made
// here as well.
TEST(PaymentWireTest, TheLogTextsFollowTheirFormats) {
    ProductPurchaseRequest r;
    r.BundleId = "b";
    r.UserUid = "u";
    r.Payload = "{}";
    r.SKU = "s";
    EXPECT_EQ(r.ToString(), "ProductPurchaseRequest: [ RequestBase: [b, u, {}], s ]");

    ProductPurchase p;
    p.Id = "p1";
    p.Uid = "U";
    p.CreatedAt = "T";
    p.SKU = "s";
    p.Price = 2.5f;
    p.IdempotenceKey = "K";
    p.Status = 1;
    EXPECT_EQ(p.ToString(), "ProductPurchase: [ BDEntryBase: [p1, U, T, ], , , s, 2.5, , K, 1, , ,  ]");

    ProductPurchaseResponse response;
    response.StatusCode = 200;
    EXPECT_EQ(response.ToString(), "ProductPurchaseResponse: [ ResponseBase: [200, , ], ,  ]");
    // Entries of a list are joined by a comma without a space, unlike the members of a type.
    response.Purchases = std::vector<ProductPurchase>{p, p};
    EXPECT_EQ(response.ToString(), "ProductPurchaseResponse: [ ResponseBase: [200, , ], , " + p.ToString() + "," +
                                       p.ToString() + " ]");

    // A product whose base members were never set prints a zero UUID and the year 1 as its
    // defaults. Prices print without needless decimals: 3 here, 2.5 above.
    Product product;
    product.SKU = "s";
    product.Price = 3;
    EXPECT_EQ(product.ToString(), "Product: [ BDEntryBase: [, 00000000-0000-0000-0000-000000000000, "
                                  "0001-01-01T00:00:00, ] , s, , 3, , ,  ]");

    // This text has no type name or outer brackets, and two spaces stand before the product.
    ProductRequest pr;
    pr.SKU = "s";
    EXPECT_EQ(pr.ToString(), "RequestBase: [, , ],  s, 0, , , ");
}

// The secret is replaced by stars in the log text. The database texts do name its column, but hold
// only column names and parameter placeholders, not values.
TEST(PaymentWireTest, AShopNeverShowsItsSecret) {
    Shop shop;
    shop.ShopId = "shop-7";
    shop.SecretKey = "live_secret_123";
    const std::string text = shop.ToString();
    EXPECT_EQ(text.find("live_secret_123"), std::string::npos);
    EXPECT_NE(text.find("shop-7, ***]"), std::string::npos);
    EXPECT_EQ(shop.DBColumns(), "(Id, Uid, CreatedAt, Payload, ShopId, SecretKey)");
    EXPECT_EQ(shop.DBValues(), "(@Id, @Uid, @CreatedAt, @Payload, @ShopId, @SecretKey)");
    EXPECT_EQ(ProductPurchase().DBValues(), "(@Id, @Uid, @CreatedAt, @Payload, @UserUid, @BundleId, @SKU, @Price, "
                                            "@Type, @IdempotenceKey, @Status, @Url, @Title, @Description)");
}

// Only the digits count. "8 (912) 345-67-89" leaves 89123456789, eleven digits, and the leading 8
// gives way to +7; ten digits get +7 put in front. Nine or twelve digits are refused, and so are
// eleven that begin with neither 7 nor 8.
TEST(ContactTest, RussianPhonesBecomePlusSevenAndTenDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"8 (912) 345-67-89", "+79123456789"}, {"+7 912 345 67 89", "+79123456789"}, {"9123456789", "+79123456789"},
        {"79123456789", "+79123456789"},       {"912345678", nullptr},              {"891234567890", nullptr},
        {"59123456789", nullptr},              {"   ", nullptr},                    {"", nullptr},
        {"abc", nullptr},
    };
    for (const auto& [input, expected] : cases) {
        // The old text shows that out is written on both paths: a refused input must leave it
        // empty, not unchanged.
        std::string out = "stale";
        EXPECT_EQ(Utils::TryNormalizeRussianPhone(input, out), expected != nullptr) << input;
        EXPECT_EQ(out, expected ? expected : "") << input;
    }
}

// An address counts only if parsing it gives back exactly the input. That refuses display names,
// angle brackets and outer spaces, although an address could be found inside them.
TEST(ContactTest, OnlyABareAddressIsAnEmail) {
    const std::pair<const char*, bool> cases[] = {
        {"a@b.c", true},
        {"first.last+tag@mail.example.org", true},
        {"\"odd name\"@example.com", true},
        {"user@[192.168.0.1]", true},
        {"Name <a@b.c>", false},
        {"<a@b.c>", false},
        {" a@b.c", false},
        {"a@b.c ", false},
        {"a.@b.c", false},
        {".a@b.c", false},
        {"a..b@c.d", false},
        {"a@", false},
        {"@b.c", false},
        {"ab.c", false},
        {"a b@c.d", false},
        {"a@b..c", false},
        {"", false},
        {"   ", false},
    };
    for (const auto& [input, valid] : cases) {
        std::string out = "stale";
        EXPECT_EQ(Utils::IsValidEmail(input, out), valid) << input;
        // For refused inputs out is not compared here, since it may still hold an address found in
        // the text, as the case below the loop shows.
        if (valid) {
            EXPECT_EQ(out, input);
        }
    }
    // A display name parses to the bare address, which then differs from the input.
    std::string out;
    EXPECT_FALSE(Utils::IsValidEmail("Name <a@b.c>", out));
    EXPECT_EQ(out, "a@b.c");
    // The same variable still holds the address from the call before, so this also checks that a
    // failed parse clears it.
    EXPECT_FALSE(Utils::IsValidEmail("not an address", out));
    EXPECT_EQ(out, "");
}

}  // namespace
