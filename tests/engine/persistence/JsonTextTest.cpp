/*
 * Holds the JSON text writer and scanner to nlohmann's behaviour: Write must print what dump()
 * prints, and documents nlohmann refuses must be refused by the scanner too. Members and
 * TypedEntries hand out the raw text of a value rather than a parsed one, so the tests compare
 * strings, inner spaces included. Failure shows as an empty result plus a message in the caller's
 * error string.
 */
#include "engine/savefile/JsonText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

using Engine::Json;
namespace JsonText = Engine::JsonText;

TEST(JsonTextTest, WriterMatchesNlohmannDump) {
    const Json values[] = {
        Json::parse(R"({"b":[1,-2,3.5,1e-7,12345678901234,true,false,null],"a":"tab\there \"q\" \\ \u0001 é"})"),
        Json(0.1f),
        Json(1.0),
        Json(-0.0),
        Json(std::uint64_t(18446744073709551615ull)),
        Json::object(),
        Json::array(),
        Json("\x7f/"),
    };
    for (const auto& v : values) EXPECT_EQ(JsonText::Write(v), v.dump()) << v.dump();
    // Non-finite numbers are written as null, as nlohmann does.
    EXPECT_EQ(JsonText::Write(Json(NAN)), "null");
}

TEST(JsonTextTest, MembersGiveRawValueText) {
    // Keys come back unescaped (b\"c is read as b"c) while values keep their quotes and inner
    // spaces; just the space around a value is dropped. An empty key is legal.
    std::string error;
    auto members = JsonText::Members(R"( { "a" : [1, {"x":2}] , "b\"c":"s", "":null } )", error);
    ASSERT_TRUE(members) << error;
    ASSERT_EQ(members->size(), 3u);
    EXPECT_EQ((*members)[0].first, "a");
    EXPECT_EQ((*members)[0].second, R"([1, {"x":2}])");
    EXPECT_EQ((*members)[1].first, "b\"c");
    EXPECT_EQ((*members)[1].second, R"("s")");
    EXPECT_EQ((*members)[2].first, "");
}

struct BadText {
    const char* name;
    std::string text;
};

class JsonTextRejectTest : public ::testing::TestWithParam<BadText> {};

// Whatever nlohmann refuses, the scanner refuses too.
TEST_P(JsonTextRejectTest, RejectsWhatIsNotJson) {
    // The case text becomes the value of "v", so 012 is scanned as {"v":012}. In the unterminated
    // case the added brace is swallowed by the open string.
    const std::string doc = R"({"v":)" + GetParam().text + "}";
    // With exceptions turned off, nlohmann marks bad input as discarded, so a case that is valid
    // JSON by mistake stops here.
    ASSERT_TRUE(Json::parse(doc, nullptr, false).is_discarded()) << "the case itself must be invalid";
    std::string error;
    EXPECT_FALSE(JsonText::Members(doc, error));
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonTextRejectTest,
    ::testing::Values(BadText{"TrailingComma", "[1,2,]"}, BadText{"LeadingZero", "012"},
                      BadText{"BareDot", "1."}, BadText{"NoExponentDigits", "1e+"},
                      BadText{"Plus", "+1"}, BadText{"SingleQuotes", "'a'"},
                      BadText{"ControlChar", "\"a\nb\""}, BadText{"BadEscape", R"("\x")"},
                      BadText{"ShortUnicode", R"("\u12")"}, BadText{"Overlong", "\"\xC0\xAF\""},
                      BadText{"Surrogate", "\"\xED\xA0\x80\""}, BadText{"Truncated", "\"\xE2\x82\""},
                      BadText{"Unterminated", "\"abc"}, BadText{"Literal", "nul"},
                      BadText{"MissingColon", R"({"a" 1})"}, BadText{"Empty", ""}),
    [](const auto& info) { return info.param.name; });

TEST(JsonTextTest, TextAfterTheDocumentIsRefused) {
    std::string error;
    EXPECT_FALSE(JsonText::Members(R"({"a":1} x)", error));
    EXPECT_FALSE(JsonText::TypedEntries(R"({"values":{}}{})", error));
}

TEST(JsonTextTest, TypedEntriesSplitTypeAndValue) {
    std::string error;
    // "k" has its value before its type and "n" the reverse: the order within an entry must not
    // matter.
    auto entries = JsonText::TypedEntries(
        R"({"format":"x","values":{"k":{"value":{"a":[1]},"type":"record"},"n":{"type":"int","value":5}}})", error);
    ASSERT_TRUE(entries) << error;
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].key, "k");
    EXPECT_EQ((*entries)[0].type, "record");
    EXPECT_EQ((*entries)[0].value, R"({"a":[1]})");
    EXPECT_FALSE(JsonText::TypedEntries(R"({"values":{"k":{"type":"int"}}})", error));
    // The exact match also shows that a new failure replaces the old message instead of adding to
    // it.
    EXPECT_EQ(error, "key k holds not a typed value");
    EXPECT_FALSE(JsonText::TypedEntries(R"({"other":{}})", error));
    EXPECT_EQ(error, "no values table");
}
