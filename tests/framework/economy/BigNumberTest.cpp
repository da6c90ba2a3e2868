/*
 * Checks an economy number held as a float mantissa and an index, worth mantissa times 1000 to the
 * power of the index, plus a display text. Values come in from a float, from scientific text or
 * from JSON; normalising then moves the mantissa into range, adjusts the index and rebuilds the
 * text. JSON loading skips that step, so the tests use loaded values to see whether an operation
 * normalises. The later tests cover arithmetic, comparison and the extremes of the range. The
 * tests share two builders and no state.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <limits>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "framework/Economy/Base/BigNumber.h"

namespace {

using TQ::Gameplay::Base::BigNumber;

// Goes through the text constructor: At(1.25f, 1) parses "1.250000E+3". std::to_string keeps six
// decimals, and a negative index would give "E+-3", which the parser rejects.
BigNumber At(float mantissa, int index) { return BigNumber(std::to_string(mantissa) + "E+" + std::to_string(index * 3)); }

// A value as data or a save record holds it: not normalised, with its stored text.
BigNumber Stored(float number, int index, const std::string& text) {
    // JSON loading takes the fields as they are, so Stored(1500, 0, "raw") stays at index 0 and
    // shows "raw" until something normalises it.
    return nlohmann::json{{"number", number}, {"prefixIndex", index}, {"textFormat", text}}.get<BigNumber>();
}

struct FromFloatCase {
    float input;
    float mantissa;
    int index;
    const char* text;
};

// Rounding affects the text and not the stored value: 999960 becomes 999.96 at index 1 and shows
// "1000.0K" without moving on to index 2. At index 0 the text has no decimals and 2.5 shows "3".
// Negative input and 0.005 become zero.
TEST(BigNumber, FromFloatNormalisesAndFormats) {
    const FromFloatCase cases[] = {
        {1500, 1.5f, 1, "1.5K"},      {999, 999, 0, "999"},          {1000000, 1, 2, "1.0M"},
        {1234567, 1.234567f, 2, "1.2M"}, {-3, 0, 0, "0"},            {0.005f, 0, 0, "0"},
        {0, 0, 0, "0"},               {12.6f, 12.6f, 0, "13"},       {2.5f, 2.5f, 0, "3"},
        {1250, 1.25f, 1, "1.3K"},     {1150, 1.15f, 1, "1.2K"},      {999960, 999.96f, 1, "1000.0K"},
        {8e9f, 8, 3, "8.0B"},
    };
    for (const auto& c : cases) {
        BigNumber b(c.input);
        SCOPED_TRACE(c.input);
        EXPECT_NEAR(b.Number(), c.mantissa, 1e-4f);
        EXPECT_EQ(b.PrefixIndex(), c.index);
        EXPECT_EQ(b.ToString(), c.text);
    }
}

// Letters start at index 5. One letter covers 5 to 30, two cover the next 26 * 26 = 676 indices up
// to 706, and three cover 17576 more up to 18282.
TEST(BigNumber, SuffixesRunThroughLettersWithoutLimit) {
    const std::pair<int, const char*> cases[] = {
        {0, ""},   {1, "K"},   {2, "M"},    {3, "B"},    {4, "T"},      {5, "a"},       {30, "z"},
        {31, "aa"}, {32, "ab"}, {56, "az"}, {57, "ba"},  {706, "zz"},   {707, "aaa"},   {18282, "zzz"},
        {18283, "aaaa"},
    };
    for (const auto& [index, suffix] : cases) EXPECT_EQ(BigNumber::GetPrefix(index), suffix) << index;
    EXPECT_EQ(At(2, 31).ToString(), "2.0aa");
    EXPECT_EQ(At(4, 707).ToString(), "4.0aaa");
}

struct ParseCase {
    const char* text;
    float mantissa;
    int index;
    const char* display;
};

// The remainder of the exponent divided by three goes into the mantissa: 12.3e+7 is 123 at index
// 2, and 2147483647 = 3 * 715827882 + 1 gives mantissa 10. A mantissa below 1 shifts down, so
// +.5E+3 ends as 500 at index 0.
TEST(BigNumber, ParsesTheScientificForm) {
    const ParseCase cases[] = {
        {"1.5E+3", 1.5f, 1, "1.5K"},   {"12.3e+7", 123, 2, "123.0M"}, {"7", 7, 0, "7"},
        {"2.5E+4", 25, 1, "25.0K"},    {"2.5E-4", 0.00025f, 0, "0"},  {"1.5E-1", 0.15f, 0, "0"},
        {"4.2E+0", 4.2f, 0, "4"},      {"1.5E3", 1.5f, 1, "1.5K"},    {"  8.5E+6 ", 8.5f, 2, "8.5M"},
        {"1E+30", 1, 10, "1.0f"},      {"-2.5E+0", 0, 0, "0"},        {"+.5E+3", 500, 0, "500"},
        // The exponent's whole int range reads without overflow.
        {"1E+2147483647", 10, 715827882, nullptr}, {"1E-2147483648", 0, 0, "0"}, {"3E-0", 3, 0, "3"},
    };
    for (const auto& c : cases) {
        BigNumber b{std::string(c.text)};
        SCOPED_TRACE(c.text);
        // The tolerance scales with the expected mantissa, so rows that expect 0 must match
        // exactly.
        EXPECT_NEAR(b.Number(), c.mantissa, std::fabs(c.mantissa) * 1e-5f);
        EXPECT_EQ(b.PrefixIndex(), c.index);
        if (c.display) {
            EXPECT_EQ(b.ToString(), c.display);
        }
    }
}

// Bad text throws instead of reading as zero, so callers that parse outside data must be ready for
// it. Spaces are accepted around the number but not inside it.
TEST(BigNumber, RejectsTextOutsideTheScientificForm) {
    const char* const cases[] = {
        "", "abc", "1.5E+", "1.5E+x", "E+3", "1,5", "--2", "+-2", "1.5E",
        // Doubled or empty signs in the exponent.
        "1.5E--3", "1.5E++3", "1.5E+-3", "1.5E-", "1.5E-+", "1E--9223372036854775808",
        // Words the float parsers know.
        "inf", "-inf", "+inf", "nan", "-nan", "infinity", "Infinity", "NaN", "infE+3", "1E+inf",
        // Exponents beyond the int range.
        "1E+2147483648", "1E-2147483649", "1E-9223372036854775807", "1E+99999999999999999999",
        // Other stray characters.
        "1.5 E+3", "1.5E+ 3", "1.5E+3x", "0x10", "1..5", "1.5E+3E+3", "1.5E3.0",
    };
    for (const char* text : cases) EXPECT_THROW(BigNumber{std::string(text)}, std::invalid_argument) << text;
}

// A copy as the economy makes it: from the fields and the accurate flag, normalised.
struct CopyCase {
    BigNumber source;
    bool accurate;
    float mantissa;
    int index;
    const char* text;
};

// Copy shifts both ways: 2500000 at index 1 is divided by 1000 twice and ends as 2.5 at index 3,
// while 0.000005 at index 1 becomes 0.005 at index 0. The accurate flag is carried over.
TEST(BigNumber, CopyNormalisesWhatItCopies) {
    const CopyCase cases[] = {
        {Stored(1500, 0, "stored"), false, 1.5f, 1, "1.5K"},
        {Stored(0.4f, 0, "stored"), true, 0.4f, 0, "<1"},
        {Stored(0.75f, 0, "stored"), true, 0.75f, 0, "<1"},
        {Stored(0.4f, 0, "stored"), false, 0.4f, 0, "0"},
        {Stored(0.000005f, 1, "stored"), false, 0.005f, 0, "0"},
        {Stored(2500000, 1, "stored"), false, 2.5f, 3, "2.5B"},
        {Stored(-3, 0, "stored"), false, 0, 0, "0"},
        {BigNumber(1500.0f), false, 1.5f, 1, "1.5K"},
    };
    for (const auto& c : cases) {
        BigNumber source = c.source;
        if (c.accurate) source.SetAccurate();
        SCOPED_TRACE(std::to_string(source.Number()) + " at " + std::to_string(source.PrefixIndex()));
        BigNumber copy = BigNumber::Copy(source);
        EXPECT_NEAR(copy.Number(), c.mantissa, 1e-6f);
        EXPECT_EQ(copy.PrefixIndex(), c.index);
        EXPECT_EQ(copy.Accurate(), c.accurate);
        EXPECT_EQ(copy.ToString(), c.text);
    }
    // The plain copy keeps the value as it stands, like the shortcuts.
    BigNumber raw = Stored(1500, 0, "stored");
    BigNumber plain = raw;
    EXPECT_EQ(plain.ToString(), "stored");
    EXPECT_EQ(plain.PrefixIndex(), 0);
    EXPECT_EQ(raw.ToString(), "stored");  // Copy leaves its source
    BigNumber::Copy(raw);
    EXPECT_EQ(raw.ToString(), "stored");
}

// The written exponent is three times the index. One decimal is kept, so 12.34 becomes 12.3; 456
// at index 6 loses nothing and reads back the same.
TEST(BigNumber, ScientificTextKeepsOneDecimalAndReadsBack) {
    EXPECT_EQ(At(12.34f, 2).GetString(), "12.3E+6");
    EXPECT_EQ(BigNumber(1500.0f).GetString(), "1.5E+3");
    EXPECT_EQ(BigNumber(7.0f).GetString(), "7.0E+0");
    BigNumber back{BigNumber(4.56e20f).GetString()};
    EXPECT_EQ(back.PrefixIndex(), 6);
    EXPECT_FLOAT_EQ(back.Number(), 456.0f);
}

TEST(BigNumber, StartStringUsesTheShortestMantissa) {
    EXPECT_EQ(At(1.25f, 1).GetStartString(), "1.25K");
    EXPECT_EQ(BigNumber::GetAsString(3, 2), "3M");
    EXPECT_EQ(BigNumber::GetAsString(0.5f, 0), "0.5");
}

// 5 - 10 is negative at index 0 and is zeroed. 1.5K - 2.0K is -0.5 at index 1, passes the zero
// test and is then shifted down to -500. Code that must not hold a negative has to clamp the
// difference itself.
TEST(BigNumber, SubtractionBelowZero) {
    BigNumber r = BigNumber(1500.0f) - BigNumber(2000.0f);
    EXPECT_EQ(r.PrefixIndex(), 0);
    EXPECT_FLOAT_EQ(r.Number(), -500);
    EXPECT_EQ(r.ToString(), "-500");
    BigNumber z = BigNumber(5.0f) - BigNumber(10.0f);
    EXPECT_EQ(z.Number(), 0);
    EXPECT_EQ(z.ToString(), "0");
}

// A negative mantissa is multiplied by 1000 for each index it gives up: -0.5 at index 2 becomes
// -500, then -500000.
TEST(BigNumber, NegativeDifferencesEndAtIndexZero) {
    BigNumber m = BigNumber(1e6f) - BigNumber(1.5e6f);
    EXPECT_EQ(m.PrefixIndex(), 0);
    EXPECT_FLOAT_EQ(m.Number(), -500000);
    EXPECT_EQ(m.ToString(), "-500000");
    // Too large for a float at index 0: the lowest float, where the steps would end.
    for (int index : {13, 20, 100000}) {
        // The difference is -1 at the given index. At 13 that is -1e39, already past the float
        // limit of about 3.4e38.
        BigNumber deep = At(1, index) - At(2, index);
        EXPECT_EQ(deep.PrefixIndex(), 0) << index;
        EXPECT_EQ(deep.Number(), -std::numeric_limits<float>::max()) << index;
    }
    BigNumber fits = At(1, 12) - At(1.25f, 12);
    EXPECT_EQ(fits.PrefixIndex(), 0);
    EXPECT_FLOAT_EQ(fits.Number(), -2.5e35f);
}

// Small amounts are dropped by rule, not by float precision: a mantissa could tell 1.000001 from
// 1, yet a million plus 1 stays a million. Negative and NaN amounts are ignored too, so adding -5
// does not subtract 5.
TEST(BigNumber, FloatAdditionIgnoresWhatCannotShow) {
    BigNumber million(1e6f);
    EXPECT_TRUE((million + 1.0f).Equals(million));
    BigNumber k = BigNumber(1000.0f) + 2.0f;
    EXPECT_FLOAT_EQ(k.Number(), 1.002f);
    EXPECT_EQ(k.ToString(), "1.0K");
    BigNumber x(42.0f);
    EXPECT_TRUE((x + -5.0f).Equals(x));
    EXPECT_TRUE((x - -5.0f).Equals(x));
    EXPECT_TRUE((x + std::nanf("")).Equals(x));
    EXPECT_FLOAT_EQ((x + 8).Number(), 50);
    EXPECT_FLOAT_EQ((x - 2).Number(), 40);
}

TEST(BigNumber, ShortcutsHandBackTheOperandAsItIs) {
    // Shown by a value read from data: only a real operation normalises it.
    BigNumber raw = Stored(1500, 0, "raw");
    // A zero amount or a factor of one keeps the old text, so callers that need a fresh one must
    // use Update or Copy.
    EXPECT_EQ((raw + 0.0f).ToString(), "raw");
    EXPECT_EQ((raw - 0).ToString(), "raw");
    EXPECT_EQ((raw * 1.0f).ToString(), "raw");
    EXPECT_EQ((raw / 1).ToString(), "raw");
    EXPECT_EQ((raw * 2.0f).ToString(), "3.0K");
    EXPECT_EQ((raw + -1.0f).ToString(), "1.5K");  // an ignored amount still gives a normalised copy
}

// Multiplying adds the indices and dividing subtracts them: 2K * 3M is 6 at index 3, and 3M / 2K
// is 1.5 at index 1.
TEST(BigNumber, OperatorsLeaveTheirOperands) {
    BigNumber a(2000.0f), b(3e6f);
    BigNumber product = a * b, quotient = b / a, sum = a + b, scaled = a * 0.5f;
    EXPECT_EQ(product.ToString(), "6.0B");
    EXPECT_EQ(quotient.ToString(), "1.5K");
    EXPECT_EQ(sum.ToString(), "3.0M");
    EXPECT_EQ(scaled.ToString(), "1.0K");
    EXPECT_EQ((b / 4.0f).ToString(), "750.0K");
    EXPECT_EQ(a.ToString(), "2.0K");
    EXPECT_EQ(b.ToString(), "3.0M");
}

// NormalizeTo gives the second number's mantissa as it would stand at the first number's index: 2K
// read at index 0 is 2000, and 5 read at index 1 is 0.005.
TEST(BigNumber, AlignsAcrossIndices) {
    EXPECT_FLOAT_EQ(BigNumber::NormalizeTo(BigNumber(5.0f), At(2, 1)), 2000);
    EXPECT_FLOAT_EQ(BigNumber::NormalizeTo(At(2, 1), BigNumber(5.0f)), 0.005f);
    BigNumber sum = At(1, 2) + BigNumber(500.0f);
    EXPECT_EQ(sum.PrefixIndex(), 2);
    EXPECT_FLOAT_EQ(sum.Number(), 1.0005f);
}

struct CompareCase {
    BigNumber a, b;
    bool lt, le, gt, ge, eq;
};

// The operators do not form one ordering at index 0. For 9.6 against 10 both < and >= hold, and
// for 2.5 against 2 both <= and > fail. Rewriting !(a < b) as a >= b can therefore change a
// result.
TEST(BigNumber, ComparisonsRoundOnlyWhereTheyShould) {
    const CompareCase cases[] = {
        // At index 0, > >= == != round half to even; < <= are raw.
        {BigNumber(9.6f), BigNumber(10.0f), true, true, false, true, true},
        {BigNumber(2.5f), BigNumber(2.0f), false, false, false, true, true},
        {BigNumber(3.5f), BigNumber(4.0f), true, true, false, true, true},
        {BigNumber(2.6f), BigNumber(2.0f), false, false, true, true, false},
        {BigNumber(2.4f), BigNumber(2.0f), false, false, false, true, true},
        // Above index 0 mantissas are raw.
        {At(1.5f, 1), At(1.6f, 1), true, true, false, false, false},
        {At(1.5f, 1), At(1.5f, 1), false, true, false, true, true},
        {At(999, 1), At(1, 2), true, true, false, false, false},
        {At(1, 2), BigNumber(999.0f), false, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " vs " + c.b.ToString());
        EXPECT_EQ(c.a < c.b, c.lt);
        EXPECT_EQ(c.a <= c.b, c.le);
        EXPECT_EQ(c.a > c.b, c.gt);
        EXPECT_EQ(c.a >= c.b, c.ge);
        EXPECT_EQ(c.a == c.b, c.eq);
        EXPECT_EQ(c.a != c.b, !c.eq);
    }
    // Equals does not round, unlike ==. Numbers that satisfy it must share a hash code, as hashed
    // containers rely on that.
    EXPECT_FALSE(BigNumber(2.4f).Equals(BigNumber(2.0f)));
    EXPECT_TRUE(BigNumber(2.4f).Equals(BigNumber(2.4f)));
    EXPECT_EQ(BigNumber(2.4f).GetHashCode(), BigNumber(2.4f).GetHashCode());
}

// A number above index 0 counts as greater than a float of whatever size, so 1000 > 1e30 holds and
// 1000 == 1000.0f does not.
TEST(BigNumber, FloatComparisonsTreatHigherIndicesAsGreater) {
    BigNumber k(1000.0f), small(9.6f);
    EXPECT_TRUE(k > 1e30f);
    EXPECT_TRUE(k >= 1e30f);
    EXPECT_FALSE(k < 1e30f);
    EXPECT_FALSE(k == 1000.0f);
    EXPECT_TRUE(k != 1000.0f);
    EXPECT_TRUE(small < 10.0f);
    EXPECT_FALSE(small >= 10.0f);  // no rounding against a float
    EXPECT_TRUE(BigNumber() == 0.0f);
    EXPECT_TRUE(BigNumber() <= 0.0f);
}

// The flag passes from an operand into the sum, so 0 + 0.4 shows "<1" where a plain 0.4 shows "0".
TEST(BigNumber, AccurateValuesBelowOneShowLessThanOne) {
    BigNumber zero;
    zero.SetAccurate();
    EXPECT_EQ(zero.ToString(), "0");
    EXPECT_EQ((zero + 0.4f).ToString(), "<1");
    EXPECT_EQ((zero + 1.4f).ToString(), "1");
    EXPECT_EQ(BigNumber(0.4f).ToString(), "0");
    BigNumber k = At(1.25f, 1);
    k.SetAccurate();
    EXPECT_EQ(k.ToString(), "1.25K");  // rebuilt with the shortest mantissa
    k.Update();
    EXPECT_EQ(k.ToString(), "1.3K");
}

TEST(BigNumber, ToZeroResetsInPlace) {
    BigNumber b(5e9f);
    b.ToZero();
    EXPECT_EQ(b.Number(), 0);
    EXPECT_EQ(b.PrefixIndex(), 0);
    EXPECT_EQ(b.ToString(), "0");
}

// The float constructor turns 0.005 into zero, but the same value reached by a shift is kept. Both
// show "0".
TEST(BigNumber, UpdateShiftsLowIndicesUpWithoutZeroing) {
    // The zero test runs before the shift, so 0.000005 at index 1 survives as 0.005.
    BigNumber b = Stored(0.000005f, 1, "stored");
    EXPECT_EQ(b.ToString(), "stored");
    b.Update();
    EXPECT_EQ(b.PrefixIndex(), 0);
    EXPECT_NEAR(b.Number(), 0.005f, 1e-7f);
    EXPECT_EQ(b.ToString(), "0");
}

// A NaN left in a mantissa would make later ordered comparisons false, so these results become
// zero. Addition differs: there a NaN amount leaves the number unchanged.
TEST(BigNumber, NotANumberBecomesZero) {
    for (BigNumber r : {BigNumber(5.0f) * std::nanf(""), BigNumber() / BigNumber(), BigNumber(5.0f) / std::nanf("")}) {
        EXPECT_EQ(r.Number(), 0);
        EXPECT_EQ(r.PrefixIndex(), 0);
        EXPECT_EQ(r.ToString(), "0");
    }
}

// The saturated value has index INT_MAX and a finite mantissa just under 1000. Being finite, it
// gives 0 for top - top, where infinity minus infinity would be NaN.
TEST(BigNumber, InfinitySaturatesAtTheLargestValue) {
    BigNumber top = BigNumber(5.0f) / BigNumber();
    EXPECT_EQ(top.PrefixIndex(), INT_MAX);
    EXPECT_TRUE(std::isfinite(top.Number()));
    EXPECT_LT(top.Number(), 1000);
    EXPECT_GT(top.Number(), 999.9f);
    EXPECT_TRUE((BigNumber(5.0f) / 0.0f).Equals(top));
    EXPECT_TRUE((BigNumber(5.0f) * std::numeric_limits<float>::infinity()).Equals(top));
    // Arithmetic on the saturated value terminates and stays in range.
    EXPECT_TRUE((top * top).Equals(top));
    EXPECT_TRUE((top + top).Equals(top));
    EXPECT_TRUE((top * 1e30f).Equals(top));
    BigNumber none = top - top;
    EXPECT_EQ(none.Number(), 0);
    EXPECT_EQ(none.PrefixIndex(), 0);
    EXPECT_GT(top, At(999, 1000000));
    EXPECT_FALSE(top.ToString().empty());
    BigNumber tiny = BigNumber(1.0f) / top;
    EXPECT_EQ(tiny.ToString(), "0");
}

TEST(BigNumber, FloatRangeOverflowMovesIntoTheIndex) {
    // 999 * 1e38 leaves the float range but not the number's.
    BigNumber big = BigNumber(999.0f) * 1e38f;
    // 9.99e40 is 99.9 * 1000^13, so the product cannot be formed in a float and normalised
    // afterwards.
    EXPECT_EQ(big.PrefixIndex(), 13);
    EXPECT_NEAR(big.Number(), 99.9f, 0.01f);
    // A value far above the other is added at its own scale instead of overflowing.
    BigNumber sum = BigNumber(5.0f) + At(1, 20);
    EXPECT_EQ(sum.PrefixIndex(), 20);
    EXPECT_FLOAT_EQ(sum.Number(), 1);
    BigNumber diff = At(3, 40) - At(1, 20);
    EXPECT_TRUE(diff.Equals(At(3, 40)));
}

TEST(BigNumber, RandomRangeStaysInsideItsEnds) {
    // Both generators share a seed and draw once per pass; an extra draw from one would put them
    // out of step.
    Engine::Random a(11), b(11);
    BigNumber lo(500.0f), hi = At(2, 1);
    bool below = false, above = false;
    for (int i = 0; i < 2000; ++i) {
        BigNumber r = BigNumber::RandomRange(lo, hi, a);
        ASSERT_GE(r, lo);
        ASSERT_LE(r, hi);
        below |= r < At(1, 1);
        above |= r > At(1.5f, 1);
        ASSERT_TRUE(r.Equals(BigNumber::RandomRange(lo, hi, b)));  // same seed, same draws
    }
    EXPECT_TRUE(below);
    EXPECT_TRUE(above);
}

TEST(BigNumber, LerpClampsItsWeight) {
    BigNumber a(2.0f), b(4.0f);
    EXPECT_FLOAT_EQ(BigNumber::Lerp(a, b, 0.5f).Number(), 3);
    EXPECT_FLOAT_EQ(BigNumber::Lerp(a, b, 2.0f).Number(), 4);
    EXPECT_FLOAT_EQ(BigNumber::Lerp(a, b, -1.0f).Number(), 2);
    // The float end is read as a mantissa at the first number's index, so 1K and 3.0f meet at 2K,
    // not near 501.5.
    EXPECT_FLOAT_EQ(BigNumber::Lerp(At(1, 1), 3.0f, 0.5f).Number(), 2);
    EXPECT_EQ(BigNumber::Lerp(At(1, 1), 3.0f, 0.5f).PrefixIndex(), 1);
}

// The accurate flag is not saved, so a loaded number comes back without it.
TEST(BigNumber, SavedFieldsAreNumberPrefixIndexAndText) {
    nlohmann::json j = At(1.5f, 3);
    EXPECT_EQ(j, (nlohmann::json{{"number", 1.5f}, {"prefixIndex", 3}, {"textFormat", "1.5B"}}));
    BigNumber back = j.get<BigNumber>();
    EXPECT_TRUE(back.Equals(At(1.5f, 3)));
    EXPECT_FALSE(back.Accurate());
    // Loading keeps the stored text until the value is normalised.
    BigNumber loaded = Stored(2500, 0, "old");
    EXPECT_EQ(loaded.ToString(), "old");
    EXPECT_EQ(loaded.Number(), 2500);
    loaded.Update();
    EXPECT_EQ(loaded.ToString(), "2.5K");
    EXPECT_EQ(nlohmann::json::object().get<BigNumber>().ToString(), "0");
}

}  // namespace
