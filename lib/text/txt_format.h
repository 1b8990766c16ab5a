// The suite's formatted-output engine.
//
// A format is printf-like: `%`, flags, an optional width, an optional `.` and precision, any
// number of `l`, and a conversion character. Flags: `$` (dollar sign before the text), `,`
// (thousands commas, dropped again when the width is above 6 and the text does not fit), `-`
// (left), `=` (centred), `0` (zero fill), `^` (a text without any digit 1-9 becomes empty), `p`
// followed by one character (that character is the fill), `%` (writes "%"). Conversions: `d` `u`
// (a precision gives implied decimals: "%.2d" of 5 is "0.05"), `x` `X` `o` `c` `s` `S` `e` `E`
// `f` `g`, `p` (the next format character written width times) and `!` (calls a function).
// Without `l` the integer conversions take the low 16 bits of their argument.
//
// Arguments are typed (`FmtArg`); an argument of the wrong kind, or one that is missing, reads as
// 0 or "". Widths and precisions are clamped to `kFmtMaxWidth` / `kFmtMaxPrecision`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qrv {

// Largest width and precision the engine honours; larger ones are clamped.
inline constexpr unsigned kFmtMaxWidth = 1024;
inline constexpr unsigned kFmtMaxPrecision = 255;
// Longest converted text (the work buffer); longer texts are cut.
inline constexpr std::size_t kFmtMaxText = 256;

// A function argument for `%!`.
struct FmtFn {
    std::function<void()> fn;
};

// One typed argument of the formatter.
class FmtArg {
public:
    enum class Kind { Int, Text, Double, Function };

    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) FmtArg(T v)
        : kind_(Kind::Int), int_(static_cast<std::int64_t>(v)) {}
    FmtArg(bool v) : kind_(Kind::Int), int_(v ? 1 : 0) {}
    FmtArg(double v) : kind_(Kind::Double), dbl_(v) {}
    FmtArg(float v) : kind_(Kind::Double), dbl_(v) {}
    FmtArg(const char* s)
        : kind_(Kind::Text), text_(s ? std::string_view(s) : std::string_view()) {}
    FmtArg(std::string_view s) : kind_(Kind::Text), text_(s) {}
    FmtArg(const std::string& s) : kind_(Kind::Text), text_(s) {}
    FmtArg(FmtFn f) : kind_(Kind::Function), fn_(std::move(f.fn)) {}

    Kind kind() const { return kind_; }
    std::int64_t as_int() const { return kind_ == Kind::Int ? int_ : 0; }
    double as_double() const { return kind_ == Kind::Double ? dbl_ : 0.0; }
    std::string_view as_text() const { return kind_ == Kind::Text ? text_ : std::string_view(); }
    void call() const {
        if (kind_ == Kind::Function && fn_)
            fn_();
    }

private:
    Kind kind_;
    std::int64_t int_ = 0;
    double dbl_ = 0.0;
    std::string_view text_;
    std::function<void()> fn_;
};

// The put-character callback.
using FmtPut = std::function<void(char)>;

// Formats `format` with `args`, writing every character through `put`. Returns the number of
// characters written, fill included.
int txt_vformat(const FmtPut& put, std::string_view format, std::span<const FmtArg> args);

// Formats into `out` (replacing its contents); returns the character count.
int txt_vsprintf(std::string& out, std::string_view format, std::span<const FmtArg> args);

template <typename... Args>
int txt_sprintf(std::string& out, std::string_view format, Args&&... args) {
    const FmtArg list[] = {FmtArg(std::forward<Args>(args))..., FmtArg(0)};
    return txt_vsprintf(out, format, std::span<const FmtArg>(list, sizeof...(Args)));
}

// Formats into a fixed buffer of `size` bytes: at most size - 1 characters are stored and the
// text is always terminated. Returns the full character count (as if the buffer were unbounded).
int txt_vsnprintf(char* buf, std::size_t size, std::string_view format,
                  std::span<const FmtArg> args);

template <typename... Args>
int txt_snprintf(char* buf, std::size_t size, std::string_view format, Args&&... args) {
    const FmtArg list[] = {FmtArg(std::forward<Args>(args))..., FmtArg(0)};
    return txt_vsnprintf(buf, size, format, std::span<const FmtArg>(list, sizeof...(Args)));
}

// The formatted text as a new string.
template <typename... Args>
std::string txt_format(std::string_view format, Args&&... args) {
    std::string out;
    txt_sprintf(out, format, std::forward<Args>(args)...);
    return out;
}

// Unsigned value in decimal with n implied decimal places (at least n + 1 digits, a point before
// the last n when n > 0).
std::string txt_ulong_decimals(std::uint32_t value, unsigned n);
// Signed: "-" before the digits of the magnitude.
std::string txt_long_decimals(std::int32_t value, unsigned n);
// Puts a comma before every third digit of the integer part, walking left from the point (or the
// end) and stopping at the first character that is not a digit.
void txt_insert_commas(std::string& text);
// Removes every comma.
void txt_strip_commas(std::string& text);
// Inserts ch before the first character.
void txt_insert_char(std::string& text, char ch);
// A double as text for the conversions 'e', 'E', 'f' and 'g' (any other letter gives "").
std::string txt_float(double value, unsigned precision, char conversion);

} // namespace qrv
