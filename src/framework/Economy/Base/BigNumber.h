#pragma once
// The idle-game number: a float mantissa times 1000^prefixIndex, with a display
// text ("1.5K", "12.3M", "4.0ab"). Normalised: 0 <= index, mantissa < 1000 and
// >= 1 above index 0; a negative mantissa can only stand at index 0.
//
// Operators never change their operands and return a new normalised value; the
// shortcuts +0, -0, *1 and /1 return the left operand as it is (not normalised).
// That is the plain C++ copy: it keeps the fields and the text as they are. Copy()
// is the copy of a value that the economy hands on, and it normalises.
// At index 0, ==, !=, > and >= compare mantissas rounded half to even; < and <=
// compare them raw, so 9.6 >= 10 and 9.6 < 10 both hold.
//
// The display text is built on first use after a change and then kept; a value
// read from data keeps its stored text until it is normalised.
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {
class Random;
}

namespace TQ::Gameplay::Base {

class BigNumber {
public:
    // Zero, text "0".
    BigNumber() = default;
    // Negative gives zero.
    explicit BigNumber(float number);
    // The scientific text form: a mantissa with an optional sign and '.', then optionally
    // 'E' or 'e', one optional sign and the decimal exponent (within the int range):
    // "1.5E+3", "2.5E-4", "1.5E3", "7". Surrounding blanks are ignored. Anything else
    // ("inf", "nan", "1.5E--3", "1.5E-") throws std::invalid_argument.
    explicit BigNumber(std::string_view text);
    // A copy of b's mantissa, index and accurate flag, normalised (the text is rebuilt):
    // a loaded 1500 at index 0 copies as 1.5K.
    static BigNumber Copy(const BigNumber& b);

    // Queries
    float Number() const { return _number; }
    int PrefixIndex() const { return _prefixIndex; }
    bool Accurate() const { return _accurate; }
    // The display text ("1.5K"; "<1" for an accurate value between 0 and 1).
    const std::string& ToString() const;
    // Mantissa in shortest form followed by the suffix: 1.25 at index 1 gives "1.25K".
    std::string GetStartString() const;
    static std::string GetAsString(float number, int prefixIndex);
    // Scientific form, one decimal: 12.34 at index 2 gives "12.3E+6".
    std::string GetString() const;
    // "", "K", "M", "B", "T", then "a".."z", "aa", "ab", ... without limit.
    static std::string GetPrefix(int index);
    // b's mantissa expressed at a's index.
    static float NormalizeTo(const BigNumber& a, const BigNumber& b);
    // Exact field equality, no rounding (unlike ==).
    bool Equals(const BigNumber& other) const {
        return _number == other._number && _prefixIndex == other._prefixIndex;
    }
    std::size_t GetHashCode() const;

    // New values
    // Mantissa drawn from [a aligned to b's index, b] at b's index.
    static BigNumber RandomRange(const BigNumber& a, const BigNumber& b);
    static BigNumber RandomRange(const BigNumber& a, const BigNumber& b, Engine::Random& random);
    // Interpolates the mantissas as they stand (operands at the same index), t clamped to [0, 1].
    static BigNumber Lerp(const BigNumber& a, const BigNumber& b, float t);
    static BigNumber Lerp(const BigNumber& a, float b, float t);

    // Changes in place
    void ToZero();
    // Values between 0 and 1 show "<1" from the next normalisation on; the text is
    // rebuilt now with the mantissa in shortest form.
    void SetAccurate();
    // Normalises and rebuilds the text.
    void Update();

    // Arithmetic
    friend BigNumber operator+(const BigNumber& a, const BigNumber& b);
    friend BigNumber operator-(const BigNumber& a, const BigNumber& b);
    friend BigNumber operator*(const BigNumber& a, const BigNumber& b);
    friend BigNumber operator/(const BigNumber& a, const BigNumber& b);
    // Negative or too small to show at a's scale (<= 0.001 after scaling): unchanged copy.
    friend BigNumber operator+(const BigNumber& a, float f);
    friend BigNumber operator-(const BigNumber& a, float f);
    friend BigNumber operator*(const BigNumber& a, float f);
    friend BigNumber operator/(const BigNumber& a, float f);
    friend BigNumber operator+(const BigNumber& a, int f) { return a + static_cast<float>(f); }
    friend BigNumber operator-(const BigNumber& a, int f) { return a - static_cast<float>(f); }
    friend BigNumber operator*(const BigNumber& a, int f) { return a * static_cast<float>(f); }
    friend BigNumber operator/(const BigNumber& a, int f) { return a / static_cast<float>(f); }

    // Comparison
    friend bool operator<(const BigNumber& a, const BigNumber& b);
    friend bool operator<=(const BigNumber& a, const BigNumber& b);
    friend bool operator>(const BigNumber& a, const BigNumber& b);
    friend bool operator>=(const BigNumber& a, const BigNumber& b);
    friend bool operator==(const BigNumber& a, const BigNumber& b);
    friend bool operator!=(const BigNumber& a, const BigNumber& b) { return !(a == b); }
    // Any value above index 0 is greater than every float.
    friend bool operator<(const BigNumber& a, float f);
    friend bool operator<=(const BigNumber& a, float f);
    friend bool operator>(const BigNumber& a, float f);
    friend bool operator>=(const BigNumber& a, float f);
    friend bool operator==(const BigNumber& a, float f);
    friend bool operator!=(const BigNumber& a, float f);

    // Saved fields: "number", "prefixIndex", "textFormat".
    friend void to_json(nlohmann::json& j, const BigNumber& b);
    friend void from_json(const nlohmann::json& j, BigNumber& b);

private:
    BigNumber(float number, int prefixIndex, bool accurate)
        : _number(number), _prefixIndex(prefixIndex), _accurate(accurate) {}
    // a + sign * b, b aligned to a's index.
    static BigNumber AddAligned(const BigNumber& a, const BigNumber& b, float sign);
    void BuildText() const;

    float _number = 0;
    int _prefixIndex = 0;
    bool _accurate = false;
    // An empty text not marked ready is built on first use ("0" for a zero).
    mutable bool _textReady = false;
    mutable std::string _textFormat;
};

}  // namespace TQ::Gameplay::Base
