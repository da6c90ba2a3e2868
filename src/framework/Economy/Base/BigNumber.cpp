#include "framework/Economy/Base/BigNumber.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"

#include <nlohmann/json.hpp>

namespace TQ::Gameplay::Base {
namespace {

constexpr int kMaxIndex = std::numeric_limits<int>::max();
constexpr int kMinIndex = std::numeric_limits<int>::min();
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The largest mantissa a normalised value can hold.
const float kMaxMantissa = std::nextafter(1000.0f, 0.0f);

// 1000^k as a float (the double power rounded once), infinite from k = 13 on.
float Pow1000(std::int64_t k) {
    static const std::array<float, 13> table = [] {
        std::array<float, 13> t{};
        for (int i = 0; i < 13; ++i) t[i] = static_cast<float>(std::pow(1000.0, i));
        return t;
    }();
    return k < 13 ? table[static_cast<size_t>(k)] : kInfinity;
}

// Exact-enough powers of ten in double for the overflow estimate, up to 10^87.
const std::array<double, 88> kPow10 = [] {
    std::array<double, 88> t{};
    double v = 1;
    for (auto& p : t) {
        p = v;
        v *= 10;
    }
    return t;
}();

std::string Base26(std::int64_t i) {
    if (i <= 0) return {};
    return Base26((i - 1) / 26) + static_cast<char>('a' + (i - 1) % 26);
}

std::string MakePrefix(std::int64_t index) {
    static const char* const named[] = {"", "K", "M", "B", "T"};
    if (index <= 0) return {};
    if (index <= 4) return named[index];
    return Base26(index - 4);
}

const std::string& CachedPrefix(int index) {
    static const std::vector<std::string> table = [] {
        std::vector<std::string> t(1024);
        for (int i = 0; i < 1024; ++i) t[i] = MakePrefix(i);
        return t;
    }();
    static const std::string empty;
    if (index < 0) return empty;
    if (index < 1024) return table[static_cast<size_t>(index)];
    thread_local std::string scratch;
    scratch = MakePrefix(index);
    return scratch;
}

// Shortest round-trip text of a float ("1.25", "1000", "1e-05").
std::string ShortestText(float v) {
    char buf[48];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// Fixed-point text with `decimals` places, rounding half away from zero on the
// float's shortest digits (so 1.15f gives "1.2", as it prints). No "-0".
std::string FixedText(float v, int decimals) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[48];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    char digits[24];
    int nd = 0;
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.') digits[nd++] = *p;
    int exp = 0;
    if (p < res.ptr) {
        ++p;
        bool negative = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        for (; p < res.ptr; ++p) exp = exp * 10 + (*p - '0');
        if (negative) exp = -exp;
    }
    // The value is 0.d1d2d3... x 10^(exp + 1); keep the digits down to the last decimal.
    int keep = exp + 1 + decimals;
    char out[80];
    int no = 0;
    if (keep > 0) {
        for (; no < keep; ++no) out[no] = no < nd ? digits[no] : '0';
    }
    bool roundUp = keep >= 0 && keep < nd && digits[keep] >= '5';
    if (roundUp) {
        int i = no - 1;
        for (; i >= 0; --i) {
            if (out[i] == '9') {
                out[i] = '0';
            } else {
                ++out[i];
                break;
            }
        }
        if (i < 0) {
            for (int k = no; k > 0; --k) out[k] = out[k - 1];
            out[0] = '1';
            ++no;
        }
    }
    // out[0..no) is the kept integer in units of 10^-decimals; pad to one integer digit.
    std::string kept(out, out + no);
    if (static_cast<int>(kept.size()) < decimals + 1) kept.insert(0, decimals + 1 - kept.size(), '0');
    size_t intLen = kept.size() - decimals;
    size_t nz = kept.find_first_not_of('0');
    bool zero = nz == std::string::npos;
    size_t intStart = std::min(nz, intLen - 1);
    std::string text;
    text.reserve(kept.size() + 2);
    if (v < 0 && !zero) text += '-';
    text.append(kept, intStart, intLen - intStart);
    if (decimals > 0) {
        text += '.';
        text.append(kept, intLen, decimals);
    }
    return text;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

[[noreturn]] void NotANumber(std::string_view text) {
    throw std::invalid_argument("Input string was not in a correct format: \"" + std::string(text) + "\"");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A mantissa in invariant form: an optional sign, digits with at most one '.' and at
// least one digit. Words such as "inf" or "nan" and exponents are not numbers here.
float ParseMantissa(std::string_view s, std::string_view text) {
    size_t i = !s.empty() && (s.front() == '+' || s.front() == '-') ? 1 : 0;
    bool digit = false, point = false;
    for (size_t k = i; k < s.size(); ++k) {
        if (IsDigit(s[k])) digit = true;
        else if (s[k] == '.' && !point) point = true;
        else NotANumber(text);
    }
    if (!digit) NotANumber(text);
    if (s.front() == '+') s.remove_prefix(1);  // from_chars reads no '+'
    double d = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), d, std::chars_format::fixed);
    if (res.ptr != s.data() + s.size()) NotANumber(text);
    // Beyond the double range: strtod gives infinity or zero, as a float would.
    if (res.ec == std::errc::result_out_of_range) d = std::strtod(std::string(s).c_str(), nullptr);
    else if (res.ec != std::errc()) NotANumber(text);
    if (std::fabs(d) > kFloatMax) return d > 0 ? kInfinity : -kInfinity;
    return static_cast<float>(d);
}

// An exponent: one optional sign, then decimal digits only, within the int range.
int ParseExponent(std::string_view s, std::string_view text) {
    std::string_view digits = s;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) NotANumber(text);
    // from_chars reads the '-' itself, so the int's lowest value stays readable.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) NotANumber(text);
    return v;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int ClampIndex(std::int64_t index) {
    if (index > kMaxIndex) return kMaxIndex;
    if (index < kMinIndex) return kMinIndex;
    return static_cast<int>(index);
}

float RoundEven(float v) { return std::nearbyint(v); }

}  // namespace

BigNumber::BigNumber(float number) {
    if (number < 0) return;
    _number = number;
    Update();
}

BigNumber::BigNumber(std::string_view text) {
    std::string s(Trim(text));
    for (char& c : s)
        if (c == 'e') c = 'E';
    size_t e = s.find('E');
    if (e == std::string::npos || e == 0) {
        _number = ParseMantissa(s, text);
        _prefixIndex = 0;
    } else {
        float mantissa = ParseMantissa(std::string_view(s).substr(0, e), text);
        std::int64_t exponent = ParseExponent(std::string_view(s).substr(e + 1), text);
        // Floor division keeps the remainder non-negative, so 2.5E-4 is 250 at index -2.
        std::int64_t index = FloorDiv(exponent, 3);
        std::int64_t rem = exponent - index * 3;
        if (rem == 1) mantissa *= 10.0f;
        else if (rem == 2) mantissa *= 100.0f;
        _number = mantissa;
        _prefixIndex = static_cast<int>(index);
    }
    Update();
}

BigNumber BigNumber::Copy(const BigNumber& b) {
    BigNumber r(b._number, b._prefixIndex, b._accurate);
    r.Update();
    return r;
}

void BigNumber::Update() {
    if (std::isnan(_number)) {
        _number = 0;
        _prefixIndex = 0;
    }
    if (_number < 0.01f && _prefixIndex <= 0) {
        _number = 0;
        _prefixIndex = 0;
    }
    for (;;) {
        if (std::isinf(_number)) {
            // Beyond the float range: the largest value the type can hold (negative: the lowest
            // mantissa at index 0, where negatives live).
            if (_number > 0) {
                _number = kMaxMantissa;
                _prefixIndex = kMaxIndex;
            } else {
                _number = -kFloatMax;
                _prefixIndex = 0;
            }
            break;
        }
        if (_number >= 1000) {
            if (_prefixIndex == kMaxIndex) {
                _number = kMaxMantissa;
                break;
            }
            _number /= 1000;
            ++_prefixIndex;
        } else if (_number < 1 && _prefixIndex >= 1) {
            if (_number == 0) {  // would stay 0 all the way down
                _prefixIndex = 0;
                break;
            }
            // A negative mantissa is shifted down to index 0. When it must leave the float
            // range on the way (twice the limit leaves room for the steps' rounding), skip
            // the steps and end where they would.
            if (_number < 0 && (_prefixIndex >= 30 || -_number * kPow10[3 * _prefixIndex] > 2.0 * kFloatMax)) {
                _number = -kInfinity;
                continue;
            }
            _number *= 1000;
            --_prefixIndex;
        } else if (_prefixIndex < 0) {
            if (_number == 0) {
                _prefixIndex = 0;
                break;
            }
            _number /= 1000;
            ++_prefixIndex;
        } else {
            break;
        }
    }
    if (_number == 0) _number = 0;  // no negative zero
    _textReady = false;
}

void BigNumber::BuildText() const {
    if (_accurate && _prefixIndex == 0 && _number > 0 && _number < 1) {
        _textFormat = "<1";
    } else {
        _textFormat = FixedText(_number, _prefixIndex > 0 ? 1 : 0);
        _textFormat += CachedPrefix(_prefixIndex);
    }
    _textReady = true;
}

const std::string& BigNumber::ToString() const {
    if (!_textReady) BuildText();
    return _textFormat;
}

std::string BigNumber::GetStartString() const { return GetAsString(_number, _prefixIndex); }

std::string BigNumber::GetAsString(float number, int prefixIndex) {
    return ShortestText(number) + CachedPrefix(prefixIndex);
}

std::string BigNumber::GetString() const {
    std::string text = FixedText(_number, 1);
    for (char& c : text)
        if (c == ',') c = '.';
    text += "E+";
    text += std::to_string(3 * static_cast<std::int64_t>(_prefixIndex));
    return text;
}

std::string BigNumber::GetPrefix(int index) { return CachedPrefix(index); }

float BigNumber::NormalizeTo(const BigNumber& a, const BigNumber& b) {
    if (a._prefixIndex == b._prefixIndex) return b._number;
    std::int64_t diff = static_cast<std::int64_t>(b._prefixIndex) - a._prefixIndex;
    if (diff > 0) return b._number * Pow1000(diff);
    return b._number / Pow1000(-diff);
}

std::size_t BigNumber::GetHashCode() const {
    std::size_t h = std::hash<float>{}(_number);
    return h ^ (std::hash<int>{}(_prefixIndex) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

BigNumber BigNumber::RandomRange(const BigNumber& a, const BigNumber& b) {
    return RandomRange(a, b, Engine::Random::Global());
}

BigNumber BigNumber::RandomRange(const BigNumber& a, const BigNumber& b, Engine::Random& random) {
    BigNumber r(random.Range(NormalizeTo(b, a), b._number), b._prefixIndex, false);
    r.Update();
    return r;
}

BigNumber BigNumber::Lerp(const BigNumber& a, const BigNumber& b, float t) { return Lerp(a, b._number, t); }

BigNumber BigNumber::Lerp(const BigNumber& a, float b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    BigNumber r(a._number + t * (b - a._number), a._prefixIndex, a._accurate);
    r.Update();
    return r;
}

void BigNumber::ToZero() {
    _number = 0;
    _prefixIndex = 0;
    _textFormat = "0";
    _textReady = true;
}

void BigNumber::SetAccurate() {
    _accurate = true;
    if (_number == 0) {
        _textFormat = "0";
    } else {
        _textFormat = ShortestText(_number) + CachedPrefix(_prefixIndex);
    }
    _textReady = true;
}

namespace {

// Stores a double result computed from floats. Where the float result is finite this is
// exactly the float operation (double holds the product exactly and rounds sums and
// quotients innocuously); where only the float range is exceeded, the index takes the
// excess instead of the mantissa turning infinite.
void Store(float& number, int& prefixIndex, double value, std::int64_t index) {
    if (std::isfinite(value)) {
        while (std::fabs(value) > kFloatMax) {
            value /= 1000;
            ++index;
        }
    }
    if (index > kMaxIndex) {
        value = value > 0 ? std::numeric_limits<double>::infinity() : value;
        index = kMaxIndex;
    }
    number = static_cast<float>(value);
    prefixIndex = ClampIndex(index);
}

}  // namespace

BigNumber BigNumber::AddAligned(const BigNumber& a, const BigNumber& b, float sign) {
    BigNumber r = Copy(a);
    float aligned = NormalizeTo(r, b);
    if (std::isfinite(aligned) || !std::isfinite(b._number)) {
        Store(r._number, r._prefixIndex, static_cast<double>(r._number) + sign * static_cast<double>(aligned),
              r._prefixIndex);
    } else {
        // b is so far above a that its mantissa cannot be written at a's scale: add at b's scale.
        Store(r._number, r._prefixIndex, static_cast<double>(NormalizeTo(b, r)) + sign * static_cast<double>(b._number),
              b._prefixIndex);
    }
    r.Update();
    return r;
}

BigNumber operator+(const BigNumber& a, const BigNumber& b) { return BigNumber::AddAligned(a, b, 1); }
BigNumber operator-(const BigNumber& a, const BigNumber& b) { return BigNumber::AddAligned(a, b, -1); }

BigNumber operator*(const BigNumber& a, const BigNumber& b) {
    BigNumber r = BigNumber::Copy(a);
    Store(r._number, r._prefixIndex, static_cast<double>(r._number) * b._number,
          static_cast<std::int64_t>(r._prefixIndex) + b._prefixIndex);
    r.Update();
    return r;
}

BigNumber operator/(const BigNumber& a, const BigNumber& b) {
    BigNumber r = BigNumber::Copy(a);
    Store(r._number, r._prefixIndex, static_cast<double>(r._number) / b._number,
          static_cast<std::int64_t>(r._prefixIndex) - b._prefixIndex);
    r.Update();
    return r;
}

BigNumber operator+(const BigNumber& a, float f) {
    if (f == 0) return a;
    BigNumber r = BigNumber::Copy(a);
    if (r._prefixIndex >= 1) f /= Pow1000(r._prefixIndex);
    // Written as "not above" so that a NaN amount is ignored as well.
    if (!(static_cast<double>(f) > 0.001)) return r;
    Store(r._number, r._prefixIndex, static_cast<double>(r._number) + f, r._prefixIndex);
    r.Update();
    return r;
}

BigNumber operator-(const BigNumber& a, float f) {
    if (f == 0) return a;
    BigNumber r = BigNumber::Copy(a);
    if (r._prefixIndex >= 1) f /= Pow1000(r._prefixIndex);
    if (!(static_cast<double>(f) > 0.001)) return r;
    Store(r._number, r._prefixIndex, static_cast<double>(r._number) - f, r._prefixIndex);
    r.Update();
    return r;
}

BigNumber operator*(const BigNumber& a, float f) {
    if (f == 1) return a;
    BigNumber r = BigNumber::Copy(a);
    Store(r._number, r._prefixIndex, static_cast<double>(r._number) * f, r._prefixIndex);
    r.Update();
    return r;
}

BigNumber operator/(const BigNumber& a, float f) {
    if (f == 1) return a;
    BigNumber r = BigNumber::Copy(a);
    Store(r._number, r._prefixIndex, static_cast<double>(r._number) / f, r._prefixIndex);
    r.Update();
    return r;
}

bool operator<(const BigNumber& a, const BigNumber& b) {
    if (a._prefixIndex != b._prefixIndex) return a._prefixIndex < b._prefixIndex;
    return a._number < b._number;
}

bool operator<=(const BigNumber& a, const BigNumber& b) {
    if (a._prefixIndex != b._prefixIndex) return a._prefixIndex < b._prefixIndex;
    return a._number <= b._number;
}

bool operator>(const BigNumber& a, const BigNumber& b) {
    if (a._prefixIndex != b._prefixIndex) return a._prefixIndex > b._prefixIndex;
    if (a._prefixIndex == 0) return RoundEven(a._number) > RoundEven(b._number);
    return a._number > b._number;
}

bool operator>=(const BigNumber& a, const BigNumber& b) {
    if (a._prefixIndex != b._prefixIndex) return a._prefixIndex > b._prefixIndex;
    if (a._prefixIndex == 0) return RoundEven(a._number) >= RoundEven(b._number);
    return a._number >= b._number;
}

bool operator==(const BigNumber& a, const BigNumber& b) {
    if (a._prefixIndex != b._prefixIndex) return false;
    if (a._prefixIndex == 0) return RoundEven(a._number) == RoundEven(b._number);
    return a._number == b._number;
}

bool operator<(const BigNumber& a, float f) { return a._prefixIndex < 0 || (a._prefixIndex == 0 && a._number < f); }
bool operator<=(const BigNumber& a, float f) { return a._prefixIndex < 0 || (a._prefixIndex == 0 && a._number <= f); }
bool operator>(const BigNumber& a, float f) { return a._prefixIndex > 0 || (a._prefixIndex == 0 && a._number > f); }
bool operator>=(const BigNumber& a, float f) { return a._prefixIndex > 0 || (a._prefixIndex == 0 && a._number >= f); }
bool operator==(const BigNumber& a, float f) { return a._prefixIndex == 0 && a._number == f; }
bool operator!=(const BigNumber& a, float f) { return a._prefixIndex != 0 || a._number != f; }

void to_json(nlohmann::json& j, const BigNumber& b) {
    j = nlohmann::json{{"number", b._number}, {"prefixIndex", b._prefixIndex}, {"textFormat", b.ToString()}};
}

void from_json(const nlohmann::json& j, BigNumber& b) {
    // Read as stored, not normalised; only a mantissa outside the float range is repaired.
    b = BigNumber();
    b._number = j.value("number", 0.0f);
    b._prefixIndex = j.value("prefixIndex", 0);
    auto text = j.find("textFormat");
    if (text != j.end() && text->is_string()) {
        b._textFormat = text->get<std::string>();
        b._textReady = true;
    } else {
        b._textReady = false;
    }
    if (!std::isfinite(b._number)) b.Update();
}

}  // namespace TQ::Gameplay::Base
