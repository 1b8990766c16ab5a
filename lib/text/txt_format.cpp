#include "lib/text/txt_format.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace qrv {

namespace {

enum class Align { Right, Left, Centre };

// The settings of one directive.
struct Directive {
    bool dollar = false;
    bool commas = false;
    bool caret = false;
    Align align = Align::Right;
    char fill = ' ';
    unsigned width = 0;
    bool has_width = false;
    unsigned precision = 0;
    bool has_precision = false;
    bool is_long = false;
};

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads decimal digits at format[i...], clamping the value to `limit`.
unsigned read_count(std::string_view format, std::size_t& i, unsigned limit) {
    unsigned value = 0;
    while (i < format.size() && is_digit(format[i])) {
        value = std::min(limit, value * 10 + static_cast<unsigned>(format[i] - '0'));
        ++i;
    }
    return value;
}

std::string to_base(std::uint32_t value, int base, bool upper) {
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, value, base);
    std::string text(buf, res.ptr);
    if (upper)
        for (char& c : text)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool has_significant_digit(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '1' && c <= '9'; });
}

// Applies the `$`, `,` and `^` flags to a converted text and writes it with its fill.
int emit_text(const FmtPut& put, std::string text, const Directive& directive) {
    if (directive.dollar)
        txt_insert_char(text, '$');
    if (directive.commas) {
        txt_insert_commas(text);
        if (directive.width > 6 && text.size() > directive.width)
            txt_strip_commas(text);
    }
    if (directive.caret && !has_significant_digit(text))
        text.clear();
    if (text.size() > kFmtMaxText)
        text.resize(kFmtMaxText);

    const std::size_t n = text.size();
    std::size_t before = 0;
    std::size_t after = 0;
    if (directive.has_width && n < directive.width) {
        const std::size_t fill = directive.width - n;
        switch (directive.align) {
        case Align::Right:
            before = fill;
            break;
        case Align::Left:
            after = fill;
            break;
        case Align::Centre:
            before = fill / 2;
            after = fill - before;
            break;
        }
    }
    for (std::size_t k = 0; k < before; ++k)
        put(directive.fill);
    for (char c : text)
        put(c);
    for (std::size_t k = 0; k < after; ++k)
        put(directive.fill);
    return static_cast<int>(before + n + after);
}

} // namespace

std::string txt_ulong_decimals(std::uint32_t value, unsigned n) {
    std::string digits = std::to_string(value);
    if (n == 0)
        return digits;
    if (digits.size() < n + 1)
        digits.insert(0, n + 1 - digits.size(), '0');
    digits.insert(digits.size() - n, 1, '.');
    return digits;
}

std::string txt_long_decimals(std::int32_t value, unsigned n) {
    if (value >= 0)
        return txt_ulong_decimals(static_cast<std::uint32_t>(value), n);
    // The magnitude of the most negative value does not fit a signed 32-bit number.
    const std::uint32_t magnitude = 0u - static_cast<std::uint32_t>(value);
    return "-" + txt_ulong_decimals(magnitude, n);
}

void txt_insert_commas(std::string& text) {
    std::size_t end = text.find('.');
    if (end == std::string::npos)
        end = text.size();
    std::size_t run = 0;
    for (std::size_t pos = end; pos > 0; --pos) {
        if (!is_digit(text[pos - 1]))
            break;
        // A comma goes before a digit that has a full group of three to its right.
        if (run == 3) {
            text.insert(pos, 1, ',');
            run = 0;
        }
        ++run;
    }
}

void txt_strip_commas(std::string& text) {
    std::erase(text, ',');
}

void txt_insert_char(std::string& text, char ch) {
    text.insert(text.begin(), ch);
}

std::string txt_float(double value, unsigned precision, char conversion) {
    char pattern[] = "%.*?";
    switch (conversion) {
    case 'e':
    case 'E':
    case 'f':
    case 'g':
        pattern[3] = conversion;
        break;
    default:
        return std::string();
    }
    precision = std::min(precision, kFmtMaxPrecision);
    const int prec = static_cast<int>(precision);
    const int len = std::snprintf(nullptr, 0, pattern, prec, value);
    if (len <= 0)
        return std::string();
    std::string text(static_cast<std::size_t>(len) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, prec, value);
    text.resize(static_cast<std::size_t>(len));
    if (conversion == 'e' || conversion == 'E') {
        // The exponent is written as a plain signed integer: no "+", no leading zeros.
        const std::size_t e = text.find(conversion);
        if (e != std::string::npos) {
            int exponent = 0;
            std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0),
                            text.data() + text.size(), exponent);
            text.resize(e + 1);
            text += std::to_string(exponent);
        }
    }
    return text;
}

namespace {

// The arguments in order; a missing one reads as nothing (0 or "").
class ArgCursor {
public:
    explicit ArgCursor(std::span<const FmtArg> args) : args_(args) {}
    const FmtArg* take() { return next_ < args_.size() ? &args_[next_++] : nullptr; }
    std::int64_t take_int() {
        const FmtArg* a = take();
        return a ? a->as_int() : 0;
    }
    std::size_t position() const { return next_; }
    void rewind(std::size_t to) { next_ = to; }

private:
    std::span<const FmtArg> args_;
    std::size_t next_ = 0;
};

enum class FlagsEnd {
    directive, // the flags are read; width, precision and conversion follow
    percent,   // a "%" flag wrote "%" and ended the directive
    format,    // the format ended inside the flags
};

// Reads the flags at format[i...].
FlagsEnd read_flags(const FmtPut& put, std::string_view format, std::size_t& i,
                    Directive& directive) {
    for (; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '$') {
            directive.dollar = true;
        } else if (c == ',') {
            directive.commas = true;
        } else if (c == '-') {
            directive.align = Align::Left;
        } else if (c == '=') {
            directive.align = Align::Centre;
        } else if (c == '0') {
            directive.fill = '0';
        } else if (c == '^') {
            directive.caret = true;
        } else if (c == 'p') {
            // The fill is the next format character, even the terminator, which ends the format.
            if (i + 1 >= format.size())
                return FlagsEnd::format;
            directive.fill = format[++i];
        } else if (c == '%') {
            put('%');
            ++i;
            return FlagsEnd::percent;
        } else {
            break;
        }
    }
    return FlagsEnd::directive;
}

// Reads the width, the precision (either may be "*", taken from the arguments) and the length.
void read_sizes(std::string_view format, std::size_t& i, Directive& directive, ArgCursor& args) {
    if (i < format.size() && format[i] == '*') {
        directive.width =
            std::min<unsigned>(kFmtMaxWidth, static_cast<std::uint16_t>(args.take_int()));
        directive.has_width = true;
        ++i;
    } else if (i < format.size() && is_digit(format[i])) {
        directive.width = read_count(format, i, kFmtMaxWidth);
        directive.has_width = true;
    }

    if (i < format.size() && format[i] == '.') {
        ++i;
        directive.has_precision = true;
        if (i < format.size() && format[i] == '*') {
            directive.precision =
                std::min<unsigned>(kFmtMaxPrecision, static_cast<std::uint16_t>(args.take_int()));
            ++i;
        } else {
            directive.precision = read_count(format, i, kFmtMaxPrecision);
        }
    }

    while (i < format.size() && format[i] == 'l') {
        directive.is_long = true;
        ++i;
    }
}

// The text of a string conversion: up to its first NUL, cut to the precision, upper case for S.
std::string string_text(const FmtArg* arg, const Directive& directive, bool upper) {
    std::string_view sv = arg ? arg->as_text() : std::string_view();
    sv = sv.substr(0, std::min(sv.size(), sv.find('\0')));
    if (directive.has_precision)
        sv = sv.substr(0, std::min<std::size_t>(sv.size(), directive.precision));
    std::string text(sv.substr(0, std::min(sv.size(), kFmtMaxText)));
    if (upper)
        for (char& ch : text)
            if (ch >= 'a' && ch <= 'z')
                ch = static_cast<char>(ch - 'a' + 'A');
    return text;
}

enum class ConversionEnd {
    done,    // the directive is written
    format,  // the format ended inside it ("%p" at the end)
    unknown, // not a conversion character
};

// Writes the conversion `conv` of a read directive; format[i] is the character after it.
ConversionEnd convert(const FmtPut& put, char conv, std::string_view format, std::size_t& i,
                      const Directive& directive, ArgCursor& args, int& count) {
    const unsigned prec = directive.has_precision ? directive.precision : 0;
    switch (conv) {
    case 'd': {
        const std::int64_t v = args.take_int();
        const std::int32_t value =
            directive.is_long ? static_cast<std::int32_t>(v) : static_cast<std::int16_t>(v);
        count += emit_text(put, txt_long_decimals(value, prec), directive);
        return ConversionEnd::done;
    }
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
        const std::int64_t v = args.take_int();
        const std::uint32_t value =
            directive.is_long ? static_cast<std::uint32_t>(v) : static_cast<std::uint16_t>(v);
        std::string text = conv == 'u' ? txt_ulong_decimals(value, prec)
                                       : to_base(value, conv == 'o' ? 8 : 16, conv == 'X');
        count += emit_text(put, std::move(text), directive);
        return ConversionEnd::done;
    }
    case 'c': {
        const char ch = static_cast<char>(static_cast<std::uint8_t>(args.take_int()));
        // A NUL character ends the work text at once: nothing but fill is written.
        count += emit_text(put, ch ? std::string(1, ch) : std::string(), directive);
        return ConversionEnd::done;
    }
    case 's':
    case 'S':
        count += emit_text(put, string_text(args.take(), directive, conv == 'S'), directive);
        return ConversionEnd::done;
    case 'e':
    case 'E':
    case 'f':
    case 'g': {
        const FmtArg* a = args.take();
        const double value = a ? a->as_double() : 0.0;
        count += emit_text(
            put, txt_float(value, directive.has_precision ? directive.precision : 6, conv),
            directive);
        return ConversionEnd::done;
    }
    case 'p': {
        // The next format character, written width times; the terminator ends the format.
        const char ch = i < format.size() ? format[i] : '\0';
        const unsigned times = directive.has_width ? directive.width : 0;
        for (unsigned k = 0; k < times; ++k)
            put(ch);
        count += static_cast<int>(times);
        if (i >= format.size())
            return ConversionEnd::format;
        ++i;
        return ConversionEnd::done;
    }
    case '!':
        if (const FmtArg* a = args.take())
            a->call();
        return ConversionEnd::done;
    default:
        return ConversionEnd::unknown;
    }
}

} // namespace

int txt_vformat(const FmtPut& put, std::string_view format, std::span<const FmtArg> args) {
    // The format ends at its first NUL, as a C text would.
    format = format.substr(0, std::min(format.size(), format.find('\0')));
    ArgCursor cursor(args);
    int count = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            put(format[i++]);
            ++count;
            continue;
        }
        ++i;
        const std::size_t first_arg = cursor.position();
        Directive directive;
        switch (read_flags(put, format, i, directive)) {
        case FlagsEnd::format:
            return count;
        case FlagsEnd::percent:
            ++count;
            continue;
        case FlagsEnd::directive:
            break;
        }
        read_sizes(format, i, directive, cursor);
        if (i >= format.size())
            break; // an unfinished directive at the end writes nothing
        const char conv = format[i++];
        switch (convert(put, conv, format, i, directive, cursor, count)) {
        case ConversionEnd::done:
            break;
        case ConversionEnd::format:
            return count;
        case ConversionEnd::unknown:
            // Not a conversion: drop the directive, give back what `*` took, and read the
            // character again as format text.
            cursor.rewind(first_arg);
            --i;
            break;
        }
    }
    return count;
}

namespace {

// The sink of txt_sprintf: each character appended to the text.
FmtPut txt_sprintf_putc(std::string& out) {
    return [&out](char c) { out.push_back(c); };
}

} // namespace

int txt_vsprintf(std::string& out, std::string_view format, std::span<const FmtArg> args) {
    out.clear();
    return txt_vformat(txt_sprintf_putc(out), format, args);
}

int txt_vsnprintf(char* buf, std::size_t size, std::string_view format,
                  std::span<const FmtArg> args) {
    std::size_t pos = 0;
    const int count = txt_vformat(
        [&](char c) {
            if (buf && pos + 1 < size)
                buf[pos++] = c;
        },
        format, args);
    if (buf && size > 0)
        buf[pos] = '\0';
    return count;
}

} // namespace qrv
