/*
 * Turns a text file into a PolicyIllustration: one header line, then up to 100 lines of one policy
 * year each. ill_read_adt fetches the bytes and ill_parse_adt does the rest, taking the header
 * first because its column mode decides where the second number of a year line goes. Everything is
 * gathered in a local record and committed at the end, so a rejected file leaves the caller's
 * record as it was. A year line that is short or holds a number out of range rejects the whole
 * file.
 */
#include "source/illustration/adt_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "source/illustration/host_files.h"
#include "source/illustration/text_lines.h"
#include "source/illustration/text_utils.h"

namespace qrv {

namespace {

constexpr const char* kCannotOpen = "Cannot open Illustration File";
constexpr const char* kUnknownFormat = "Unknown format in text file.";

bool is_separator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

// Splits the fields behind the header's quoted strings: separators are blanks and commas, and
// a run of them counts as one.
class FieldScanner {
public:
    explicit FieldScanner(std::string_view text) : text_(text) {}

    // Because runs of separators collapse, an empty field cannot be expressed: 12,,7 gives 12 and
    // then 7. The position never moves back, so once the line is used up each later call gives
    // nothing too.
    std::optional<std::string_view> next() {
        skip_separators();
        if (pos_ >= text_.size()) {
            return std::nullopt;
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !is_separator(text_[pos_])) {
            ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }
    // A field that ends only at a comma or the line end (leading blanks skipped).
    std::optional<std::string_view> next_to_comma() {
        skip_separators();
        if (pos_ >= text_.size()) {
            return std::nullopt;
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',') {
            ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }
    // A field that also ends at a double quote.
    std::optional<std::string_view> next_to_quote() {
        skip_separators();
        if (pos_ >= text_.size()) {
            return std::nullopt;
        }
        const std::size_t start = pos_;
        // Stops in front of the quote without consuming it, so a field that starts with one comes
        // back empty rather than missing.
        while (pos_ < text_.size() && !is_separator(text_[pos_]) && text_[pos_] != '"') {
            ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }

private:
    void skip_separators() {
        while (pos_ < text_.size() && is_separator(text_[pos_])) {
            ++pos_;
        }
    }
    // A view, not a copy: the scanned line must outlive the scanner and the fields it returned.
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Indexed by the sex code of the header, so the order matters; code 4 is the empty text.
constexpr std::array<const char*, 5> kSexTexts = {"Male", "Female", "Joint", "Unisex", ""};

// Checked before narrowing to 16 bits, where 40000 would otherwise turn into -25536.
bool fits16(std::int32_t v) {
    return v >= -32768 && v <= 32767;
}

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) {
        // The unsigned char step is needed because toupper is undefined for negative values, which
        // a plain char above 127 can have.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return u;
}

// The header line into `p`. False: the line does not follow the format.
bool parse_header(std::string_view line, PolicyIllustration& p, std::int32_t& column_mode) {
    QuotedTokens quoted(line);
    const auto product = quoted.next(73);
    const auto rate = quoted.next(64);
    const auto name = quoted.next(35);
    const auto fourth = quoted.next(0);
    // The fourth quoted string must be there although its text is not used.
    if (!product || !rate || !name || !fourth) {
        return false;
    }
    p.ProductName.set(trim_space(*product));
    // The rate is held in thousandths: a text of 5.25 is stored as 5250.
    const auto rate_value = round_in_range(leading_decimal(*rate) * 1000);
    if (!rate_value) {
        return false;
    }
    p.InterestRate = *rate_value;
    p.Client.Name.set(trim_space(*name));

    FieldScanner fields(quoted.rest());
    const auto age = fields.next();
    // The sex may be a text with blanks, so it runs up to its comma. Without a comma it takes the
    // rest of the line, and the check below then rejects the header.
    const auto sex = fields.next_to_comma();
    const auto ignored_c = fields.next();
    const auto face = fields.next();
    const auto mode = fields.next();
    const auto end_of_year = fields.next();
    const auto ignored_g = fields.next();
    // Testing the last field covers the six before it: had one of them been missing, the scanner
    // would already have been at the end of the line.
    if (!ignored_g) {
        return false;
    }
    (void)ignored_c;
    const auto age_value = leading_integer(*age);
    if (!age_value || !fits16(*age_value)) {
        return false;
    }
    p.Client.Age = static_cast<std::int16_t>(*age_value);

    std::string_view sex_text = trim_space(*sex);
    // A leading quote marks the sex as text; the closing quote may be absent, and at most 7
    // characters are kept.
    if (!sex_text.empty() && sex_text.front() == '"') {
        sex_text.remove_prefix(1);
        if (!sex_text.empty() && sex_text.back() == '"') {
            sex_text.remove_suffix(1);
        }
        p.Client.Sex.set(trim_space(sex_text).substr(0, 7));
    } else {
        // Any number, however large, only selects one of the five texts.
        const std::string_view digits = sex_text;
        const auto code = leading_integer(digits);
        // Without a usable number a leading minus selects 0 and anything else 4. With one, the
        // clamp decides: 1 gives Female, 9 gives the empty text and -5 gives Male.
        std::int32_t c = code ? *code : (digits.find('-') == 0 ? 0 : 4);
        c = std::clamp<std::int32_t>(c, 0, 4);
        p.Client.Sex.set(kSexTexts[static_cast<std::size_t>(c)]);
    }
    const auto face_value = round_in_range(leading_decimal(*face));
    const auto mode_value = leading_integer(*mode);
    const auto eoy_value = leading_integer(*end_of_year);
    if (!face_value || !mode_value || !eoy_value) {
        return false;
    }
    p.FaceAmount = *face_value;
    column_mode = *mode_value;
    // A product name containing TARGET, in any case, overrides the header field. Otherwise the
    // field is inverted: 0 sets EndOfYearAge to 1, any other number sets it to 0.
    if (upper(p.ProductName.view()).find("TARGET") != std::string::npos) {
        p.EndOfYearAge = 0;
    } else {
        p.EndOfYearAge = *eoy_value == 0 ? 1 : 0;
    }

    // The tail is optional, but a first flag demands a second; the plan kind after them may be
    // absent.
    const auto first_flag = fields.next();
    if (first_flag) {
        const auto second_flag = fields.next();
        if (!second_flag) {
            return false;
        }
        const auto k = leading_integer(*first_flag);
        const auto l = leading_integer(*second_flag);
        if (!k || !l) {
            return false;
        }
        // The two tests differ for a negative first flag: flags 1 and 1 set both bits, -1 and 1
        // set just the 2, and a first flag of 0 sets neither.
        if (*k > 0) {
            p.Options |= 1;
        }
        if (*k != 0 && *l != 0) {
            p.Options |= 2;
        }
        const auto plan_kind = fields.next_to_quote();
        if (plan_kind) {
            const auto v = leading_integer(*plan_kind);
            // Takes both the signed and the unsigned spelling of a 16-bit value, so -1 and 65535
            // store the same plan kind.
            if (!v || *v < -32768 || *v > 65535) {
                return false;
            }
            p.PlanKind = static_cast<std::uint16_t>(*v);
        }
    }
    return true;
}

} // namespace

AdtYearLine ill_adt_year_line(std::int16_t year, std::int32_t column_mode, std::string_view line,
                              PolicyYearRow& row, std::int32_t& dividend, std::int32_t& loan) {
    FieldScanner fields(line);
    // All six numbers are read before any is stored, so a failing line leaves the row, dividend
    // and loan untouched. Fields after the sixth are ignored.
    std::array<std::int32_t, 6> v{};
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto field = fields.next();
        if (!field) {
            return AdtYearLine::MissingBenefit;
        }
        const auto value = round_in_range(leading_decimal(*field));
        if (!value) {
            return AdtYearLine::OutOfRange;
        }
        v[i] = *value;
    }
    row.Year = year;
    row.Premium = v[0];
    // The second number is a withdrawal in mode 0 and a dividend in any other mode; the target not
    // chosen keeps its value.
    if (column_mode == 0) {
        row.Withdrawals = v[1];
    } else {
        dividend = v[1];
    }
    loan = v[2];
    row.SurrenderValue = v[3];
    row.AccumulationValue = v[4];
    row.DeathBenefit = v[5];
    return AdtYearLine::Complete;
}

LoadResult ill_parse_adt(std::span<const std::uint8_t> file, PolicyIllustration& ill,
                         Messages messages) {
    const auto bad_format = [&] {
        return LoadResult::fail(LoadStatus::BadFormat, messages, {kUnknownFormat, {}, false});
    };
    PolicyIllustration p;
    TextLines lines(file);
    std::string line;
    if (lines.next(line) != TextLines::Got::Line) {
        return bad_format();
    }
    std::int32_t column_mode = 0;
    if (!parse_header(line, p, column_mode)) {
        return bad_format();
    }
    bool any_surrender = false;
    // Fewer than 100 year lines are fine, even none, and lines after the hundredth are not read.
    for (std::int16_t n = 1; n <= 100; ++n) {
        const TextLines::Got got = lines.next(line);
        if (got == TextLines::Got::End) {
            break;
        }
        if (got == TextLines::Got::Overlong) {
            return bad_format();
        }
        const auto k = static_cast<std::size_t>(n - 1);
        if (ill_adt_year_line(n, column_mode, line, p.Years[k], p.Dividends[k], p.Loans[k]) !=
            AdtYearLine::Complete) {
            return bad_format();
        }
        p.SecondLoans[k] = p.Loans[k];
        p.SecondWithdrawals[k] = p.Years[k].Withdrawals;
        any_surrender = any_surrender || p.Years[k].SurrenderValue > 0;
    }
    // When no year has a surrender value above 0, the accumulation values stand in for them. One
    // positive value in any year is enough to keep the column as read, zeros included.
    if (!any_surrender) {
        for (auto& row : p.Years) {
            // Rows that were read carry years from 1 up, so the first one without a year ends the
            // filled part.
            if (row.Year <= 0) {
                break;
            }
            row.SurrenderValue = row.AccumulationValue;
        }
    }
    // Mirrors the header's result, so it has to follow parse_header: the bit is set exactly when
    // EndOfYearAge is 0.
    p.OptionBits = p.EndOfYearAge == 0 ? kOptionNoEndOfYearAge : 0;
    p.InitialPremium = p.Years[0].Premium;
    p.PremiumMode = 1;
    // The first write to the caller's record; each failure has returned before this point.
    commit_keeping_names(ill, p);
    return LoadResult::ok();
}

LoadResult ill_read_adt(std::string_view path, PolicyIllustration& ill, Messages messages) {
    const FileBytes file = read_whole_file(host_path(path));
    if (!file.ok) {
        // A file that cannot be read is reported apart from one with bad contents, and carries the
        // error text of the read.
        return LoadResult::fail(LoadStatus::CannotOpen, messages,
                                {kCannotOpen, file.error_text, false});
    }
    return ill_parse_adt(file.bytes, ill, messages);
}

} // namespace qrv
