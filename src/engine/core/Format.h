#pragma once
// Composite format strings as the game's texts use them, with invariant culture:
//   "{0}"  "{1:0}"  "{0:00}"  "{0:F1}"  "{0:N0}"  "{0:D2}"  "{0:0.0}"  "{0:0.##}"  "{0:hh\:mm}"
// "{{" and "}}" are literal braces; "{0,5}" / "{0,-5}" pad right / left aligned.
// Numbers round half away from zero on the digits the value prints as
// (shortest round-trip form), so 2.675 with F2 gives "2.68".
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

// A duration in seconds, formatted with the time-span patterns.
struct TimeSpan {
    double seconds = 0;
};

using FormatArg = std::variant<std::int64_t, double, std::string, TimeSpan>;

class Format {
public:
    static std::string Composite(std::string_view pattern, std::initializer_list<FormatArg> args);
    template <class... A>
    static std::string Apply(std::string_view pattern, const A&... args) {
        return Composite(pattern, {ToArg(args)...});
    }

    // One value with one format ("F1", "0.0", "hh\:mm", ...).
    static std::string Number(double value, std::string_view format);
    static std::string Integer(std::int64_t value, std::string_view format);
    static std::string Span(TimeSpan span, std::string_view format);

    // Decimal rounding on the printed digits.
    static double RoundHalfAwayFromZero(double value, int digits);
    static double RoundHalfEven(double value, int digits);
    // Fixed-point text with the given number of decimals, '.' as separator.
    static std::string Fixed(double value, int decimals);

private:
    template <class T>
    static FormatArg ToArg(const T& v) {
        if constexpr (std::is_same_v<T, TimeSpan>) return v;
        else if constexpr (std::is_same_v<T, bool>) return std::string(v ? "True" : "False");
        else if constexpr (std::is_integral_v<T>) return static_cast<std::int64_t>(v);
        else if constexpr (std::is_floating_point_v<T>) return static_cast<double>(v);
        else return std::string(v);
    }
};

}  // namespace Engine
