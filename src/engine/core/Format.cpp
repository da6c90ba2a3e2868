/*
 * Turns numbers and time spans into text by working on decimal digit strings instead of binary
 * arithmetic. PlainDigits writes out a magnitude, RoundDigits rounds that text, and the sign is
 * put back last. Number picks between standard letters and custom patterns, and shares the 'D'
 * format with Integer. Composite fills the items of a pattern by sending each argument to the
 * formatter for its type.
 */
#include "engine/core/Format.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// Digits of |value| as a decimal string "ddd.ddd" in shortest round-trip form.
std::string PlainDigits(double value) {
    // fmt's default form is the shortest text that reads back as the same double; very large or
    // small values come out with an exponent, which the rest of the function removes.
    std::string s = fmt::format("{}", std::fabs(value));
    auto e = s.find_first_of("eE");
    if (e == std::string::npos) return s;
    // Expand exponent notation.
    std::string mant = s.substr(0, e);
    int exp = std::atoi(s.c_str() + e + 1);
    std::string digits;
    int pointPos = 0;
    for (char c : mant) {
        if (c == '.') continue;
        digits += c;
    }
    auto dot = mant.find('.');
    // The exponent moves the decimal point: "1.5e+20" has its point at 1 + 20 = 21, so the digits
    // "15" get 19 zeros appended. "1e-07" gives 1 - 7 = -6, hence "0." with six zeros before the
    // 1.
    pointPos = static_cast<int>(dot == std::string::npos ? mant.size() : dot) + exp;
    if (pointPos <= 0) return "0." + std::string(-pointPos, '0') + digits;
    if (pointPos >= static_cast<int>(digits.size())) return digits + std::string(pointPos - digits.size(), '0');
    return digits.substr(0, pointPos) + "." + digits.substr(pointPos);
}

// Rounds the decimal string of |value| to `decimals` places. halfEven picks banker's rounding.
std::string RoundDigits(double value, int decimals, bool halfEven) {
    // Rounding the shortest text gives the result a reader expects: 1.005 to 2 places becomes
    // 1.01, although the stored double lies slightly below 1.005. `decimals` must be 0 or more,
    // since it is used as an index and a length.
    std::string s = PlainDigits(value);
    auto dot = s.find('.');
    std::string intPart = dot == std::string::npos ? s : s.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : s.substr(dot + 1);
    if (static_cast<int>(frac.size()) <= decimals) {
        frac.append(decimals - frac.size(), '0');
    } else {
        char next = frac[decimals];
        // Any nonzero digit after the 5 puts the value above the halfway point, so the tie rule no
        // longer applies.
        bool rest = frac.find_first_not_of('0', decimals + 1) != std::string::npos;
        frac.resize(decimals);
        bool up;
        if (next > '5') up = true;
        else if (next < '5') up = false;
        else if (rest || !halfEven) up = true;
        else {
            // On an exact tie the last kept digit decides, and with no decimals that is the last
            // integer digit: 2.5 stays 2, 3.5 becomes 4.
            char last = decimals > 0 ? frac.back() : intPart.back();
            up = ((last - '0') % 2) == 1;
        }
        if (up) {
            // Both parts are joined so that a carry can cross the decimal point: 9.995 to 2 places
            // starts as "999", turns into "000" and gains a leading 1, giving "10" and "00".
            std::string all = intPart + frac;
            int i = static_cast<int>(all.size()) - 1;
            while (i >= 0) {
                if (all[i] == '9') {
                    all[i] = '0';
                    --i;
                } else {
                    ++all[i];
                    break;
                }
            }
            if (i < 0) all.insert(all.begin(), '1');
            // Split by counting from the end, because the carry may have lengthened the integer
            // part.
            intPart = all.substr(0, all.size() - decimals);
            frac = all.substr(all.size() - decimals);
        }
    }
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    return decimals > 0 ? intPart + "." + frac : intPart;
}

bool IsZeroText(const std::string& s) { return s.find_first_not_of("0.") == std::string::npos; }

// Adds the minus only while a nonzero digit or other text is left, so -0.001 at two decimals reads
// "0.00" and not "-0.00".
std::string WithSign(double value, std::string body) {
    if (value < 0 && !IsZeroText(body)) return "-" + body;
    return body;
}

std::string Group(const std::string& intPart) {
    std::string out;
    int n = static_cast<int>(intPart.size());
    for (int i = 0; i < n; ++i) {
        out += intPart[i];
        // A comma follows a digit when the number of digits still to come is a multiple of three:
        // 1234567 gets one after the 1 and one after the 4.
        int left = n - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

// Custom numeric pattern: '0' forces a digit, '#' shows one when significant,
// '.' the decimal point, ',' inside the integer part groups thousands, other
// characters are literal.
std::string CustomNumber(double value, std::string_view pattern) {
    // Scans the pattern for digit counts and literals, rounds to the most decimals allowed, then
    // trims or pads to the fewest. With "#,##0.0#", 1234.5 rounds to "1234.50", loses one zero and
    // is grouped into "1,234.5".
    auto dot = pattern.find('.');
    std::string_view intPat = pattern.substr(0, dot);
    std::string_view fracPat = dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);
    int minInt = 0, minFrac = 0, maxFrac = 0;
    bool grouping = false;
    std::string prefix, suffix;
    bool seenDigit = false;
    for (char c : intPat) {
        if (c == '0') { ++minInt; seenDigit = true; }
        else if (c == '#') seenDigit = true;
        else if (c == ',') grouping = seenDigit;
        else (seenDigit ? suffix : prefix) += c;
    }
    for (char c : fracPat) {
        if (c == '0') { ++minFrac; ++maxFrac; }
        else if (c == '#') ++maxFrac;
        else suffix += c;
    }
    std::string r = RoundDigits(value, maxFrac, false);
    auto rd = r.find('.');
    std::string ip = rd == std::string::npos ? r : r.substr(0, rd);
    std::string fp = rd == std::string::npos ? "" : r.substr(rd + 1);
    while (static_cast<int>(fp.size()) > minFrac && !fp.empty() && fp.back() == '0') fp.pop_back();
    // Without a '0' in the integer part a lone zero is dropped, so "#.##" shows 0.5 as ".5". If
    // nothing at all is left, the body falls back to "0" below.
    if (ip == "0" && minInt == 0) ip = "";
    while (static_cast<int>(ip.size()) < minInt) ip = "0" + ip;
    // Grouping comes after the zero padding, so padded zeros are grouped as well: 12 with "0,000"
    // gives "0,012".
    if (grouping) ip = Group(ip);
    std::string body = fp.empty() ? ip : ip + "." + fp;
    if (body.empty()) body = "0";
    // The sign goes in front of the prefix: -5 with "$0" gives "-$5".
    return WithSign(value, prefix + body + suffix);
}

}  // namespace

double Format::RoundHalfAwayFromZero(double value, int digits) {
    // RoundDigits works on the magnitude, so the sign is multiplied back in and -2.5 rounds to -3.
    return (value < 0 ? -1 : 1) * std::strtod(RoundDigits(value, digits, false).c_str(), nullptr);
}

double Format::RoundHalfEven(double value, int digits) {
    return (value < 0 ? -1 : 1) * std::strtod(RoundDigits(value, digits, true).c_str(), nullptr);
}

std::string Format::Fixed(double value, int decimals) {
    // NaN and infinity have no digits to round, so they are answered before RoundDigits sees them.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return WithSign(value, RoundDigits(value, decimals, false));
}

std::string Format::Number(double value, std::string_view format) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (format.empty() || format == "G") return fmt::format("{}", value);
    char kind = format[0];
    // A standard format is one of these letters plus at most two more characters, as in "F2" or
    // "N0"; longer text is read as a custom pattern.
    bool standard = format.size() <= 3 && (kind == 'F' || kind == 'f' || kind == 'N' || kind == 'n' || kind == 'D' ||
                                           kind == 'd' || kind == 'P' || kind == 'p');
    if (standard) {
        // -1 marks a missing precision, which F, N and P replace with 2.
        int precision = format.size() > 1 ? std::atoi(std::string(format.substr(1)).c_str()) : -1;
        switch (kind) {
            case 'F': case 'f': return Fixed(value, precision < 0 ? 2 : precision);
            case 'N': case 'n': {
                std::string r = RoundDigits(value, precision < 0 ? 2 : precision, false);
                // Only the integer part is grouped; the point and decimals are appended unchanged,
                // so 1234.5 with "N" gives "1,234.50".
                auto d = r.find('.');
                std::string body = Group(d == std::string::npos ? r : r.substr(0, d)) +
                                   (d == std::string::npos ? "" : r.substr(d));
                return WithSign(value, body);
            }
            // The cast drops the fraction instead of rounding: 3.9 with "D3" gives "003".
            case 'D': case 'd': return Integer(static_cast<std::int64_t>(value), format);
            // Scaled to percent before rounding, so the precision applies to the percentage: 0.125
            // with "P1" gives "12.5 %".
            case 'P': case 'p': return Fixed(value * 100, precision < 0 ? 2 : precision) + " %";
        }
    }
    return CustomNumber(value, format);
}

std::string Format::Integer(std::int64_t value, std::string_view format) {
    if (!format.empty() && (format[0] == 'D' || format[0] == 'd')) {
        // The width counts digits without the sign: -5 with "D3" gives "-005".
        int width = format.size() > 1 ? std::atoi(std::string(format.substr(1)).c_str()) : 0;
        std::string digits = std::to_string(value < 0 ? -(value + 1) + 1ULL : static_cast<unsigned long long>(value));
        // Adding 1 before negating avoids overflow for the smallest int64, whose magnitude does
        // not fit in the signed type; the 1 is given back in unsigned arithmetic.
        if (value < 0) digits = std::to_string(static_cast<unsigned long long>(-(value + 1)) + 1ULL);
        while (static_cast<int>(digits.size()) < width) digits = "0" + digits;
        return value < 0 ? "-" + digits : digits;
    }
    if (format.empty() || format == "G") return std::to_string(value);
    // 'D' formats were answered above, so Number cannot hand this value back here.
    return Number(static_cast<double>(value), format);
}

std::string Format::Span(TimeSpan span, std::string_view format) {
    double total = span.seconds;
    bool negative = total < 0;
    // Fields come from the whole seconds of the magnitude, with any fraction dropped. 93784 s
    // splits into 1 day, 2 h, 3 min and 4 s, which the default form writes as "1.02:03:04".
    long long whole = static_cast<long long>(std::floor(std::fabs(total)));
    long long days = whole / 86400, hours = (whole / 3600) % 24, minutes = (whole / 60) % 60, seconds = whole % 60;
    if (format.empty() || format == "c" || format == "g") {
        std::string out = days ? fmt::format("{}.", days) : "";
        out += fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
        return negative ? "-" + out : out;
    }
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '\\' && i + 1 < format.size()) {
            out += format[++i];
            continue;
        }
        if (c == '\'' || c == '"') {
            // Text between matching quotes is copied as it stands; without a closing quote it runs
            // to the end of the format.
            size_t end = format.find(c, i + 1);
            if (end == std::string_view::npos) end = format.size();
            out += format.substr(i + 1, end - i - 1);
            i = end;
            continue;
        }
        if (c == '%') continue;
        // The length of a run of equal letters becomes the minimum width: for 5 hours "h" gives
        // "5" and "hh" gives "05".
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        long long v;
        switch (c) {
            case 'd': v = days; break;
            case 'h': v = hours; break;
            case 'm': v = minutes; break;
            case 's': v = seconds; break;
            // This continue belongs to the for loop, so just one character is consumed and
            // repeated literals are copied one at a time.
            default: out += c; continue;
        }
        out += fmt::format("{:0{}}", v, static_cast<int>(run));
        // The loop's own ++i accounts for the last letter of the run.
        i += run - 1;
    }
    return out;
}

std::string Format::Composite(std::string_view pattern, std::initializer_list<FormatArg> args) {
    std::vector<const FormatArg*> list;
    // Pointers avoid copying string arguments; they stay valid because the argument list outlives
    // this call.
    for (const auto& a : args) list.push_back(&a);
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '{') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            size_t end = pattern.find('}', i);
            if (end == std::string_view::npos) {
                Log::Error("Format string has an unclosed brace: {}", pattern);
                out += pattern.substr(i);
                break;
            }
            // An item is index, optional alignment, optional format. "{0,8:F2}" splits into index
            // 0, alignment 8 and format "F2", so 3.14159 becomes "3.14" with four spaces in front.
            std::string_view item = pattern.substr(i + 1, end - i - 1);
            // Time-span formats escape ':' with a backslash, so the first unescaped ':' splits.
            size_t colon = item.find(':');
            std::string_view head = item.substr(0, colon);
            std::string_view fmtPart = colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
            size_t comma = head.find(',');
            int index = std::atoi(std::string(head.substr(0, comma)).c_str());
            int align = comma == std::string_view::npos ? 0 : std::atoi(std::string(head.substr(comma + 1)).c_str());
            std::string text;
            // A bad index is logged and leaves the text empty, but the alignment below still pads
            // it.
            if (index < 0 || index >= static_cast<int>(list.size())) {
                Log::Error("Format index {} out of range in: {}", index, pattern);
            } else {
                const FormatArg& a = *list[index];
                // Strings ignore the format part. The last branch assumes a TimeSpan, and std::get
                // throws for anything else, so a new FormatArg alternative needs its own branch
                // here.
                if (auto* iv = std::get_if<std::int64_t>(&a)) text = Integer(*iv, fmtPart);
                else if (auto* dv = std::get_if<double>(&a)) text = Number(*dv, fmtPart);
                else if (auto* sv = std::get_if<std::string>(&a)) text = *sv;
                else text = Span(std::get<TimeSpan>(a), fmtPart);
            }
            // Positive alignment pads on the left, negative on the right; text already wide enough
            // is not cut.
            int pad = std::abs(align) - static_cast<int>(text.size());
            if (pad > 0) text = align > 0 ? std::string(pad, ' ') + text : text + std::string(pad, ' ');
            out += text;
            i = end;
        } else if (c == '}') {
            // A doubled brace gives one; a lone closing brace is copied as it is.
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') ++i;
            out += '}';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace Engine
