/*
 * Reads the text form of the client and policy blocks from one shared sequence of lines. A search
 * takes name lines and passes over other blocks up to their END line, after which a reader takes
 * the data lines of the block it wants. Fields are parsed in a run and checked once afterwards
 * through valid(), so each parse call must stay in the order of the file. Failures become a status
 * with a notice built by the small helpers. The policy ends up in the same block structure that
 * the binary reader fills.
 */
#include "source/illustration/ast_blocks.h"

#include <array>

#include "source/illustration/ast_fields.h"

namespace qrv {

namespace {

Notice block_notice(std::string_view lead, std::string_view what) {
    // The lead brings its own blank at the end: "Invalid data block: " and "Client" give "Invalid
    // data block: Client data".
    return {std::string(lead) + std::string(what) + " data", {}, false};
}

} // namespace

Notice ast_invalid_block(std::string_view what) {
    return block_notice("Invalid data block: ", what);
}
Notice ast_unsupported_version(std::string_view what) {
    return block_notice("Unsupported version: ", what);
}
// Used once the version has been accepted and a later field cannot be read. An unreadable version
// counts as an invalid block instead.
Notice ast_incorrect_format(std::string_view what) {
    return block_notice("Incorrect data format: ", what);
}
Notice ast_too_many_records(std::string_view what) {
    return block_notice("Too many records in data block: ", what);
}

std::optional<std::string> ill_ast_block_name(std::string_view line) {
    std::string_view name = line;
    if (!line.empty() && (line[0] == '[' || line[0] == '"')) {
        const char close = line[0] == '[' ? ']' : '"';
        // The search starts behind the opening sign, so a quote is not taken for its own partner.
        // The position found is at least 1, which keeps the length below from wrapping; [] gives
        // an empty name and is refused. Text behind the closing sign is ignored.
        const std::size_t end = line.find(close, 1);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        name = line.substr(1, end - 1);
    }
    if (name.empty() || name.size() > 7) {
        return std::nullopt;
    }
    return std::string(name);
}

bool ill_ast_is_end(std::string_view line, std::string_view end_text) {
    if (line == end_text) {
        return true;
    }
    // Exactly one more character on each side is allowed, and the two must belong together: [END
    // POLICY] passes, [END POLICY" does not.
    if (line.size() == end_text.size() + 2 && line.substr(1, end_text.size()) == end_text) {
        return (line.front() == '[' && line.back() == ']') ||
               (line.front() == '"' && line.back() == '"');
    }
    return false;
}

bool ill_ast_skip_block(TextLines& lines, std::string_view name) {
    const std::string end_text = "END " + std::string(name);
    std::string line;
    for (;;) {
        const TextLines::Got got = lines.next(line);
        if (got == TextLines::Got::End) {
            return false;
        }
        // An overlong line inside an unwanted block is passed over and does not end the search.
        if (got == TextLines::Got::Line && ill_ast_is_end(line, end_text)) {
            return true;
        }
    }
}

bool ill_ast_find_block(TextLines& lines, std::string_view name) {
    std::string line;
    for (;;) {
        // Between blocks the rule is stricter than inside them: an overlong line or one that
        // yields no name ends the search.
        if (lines.next(line) != TextLines::Got::Line) {
            return false;
        }
        const auto found = ill_ast_block_name(line);
        if (!found) {
            return false;
        }
        if (*found == name) {
            return true;
        }
        if (!ill_ast_skip_block(lines, *found)) {
            return false;
        }
    }
}

LoadResult ill_ast_read_client(TextLines& lines, ClientBlock& client, bool search,
                               Messages messages) {
    constexpr std::string_view kWhat = "Client";
    if (search && !ill_ast_find_block(lines, "CLIENT1")) {
        return LoadResult::fail(LoadStatus::Missing);
    }
    LoadResult result = LoadResult::ok();
    // Filled separately and copied out at the end, so a failed read leaves the caller's client as
    // it was.
    ClientBlock c;
    std::string line;
    const TextLines::Got got = lines.next(line);
    if (got == TextLines::Got::Overlong) {
        result = LoadResult::fail(LoadStatus::BadFormat, messages, ast_invalid_block(kWhat));
    } else if (got == TextLines::Got::Line) {
        AstFields f(line);
        const std::int16_t version = ill_ast_parse_short(f);
        // Checked before the version is compared, so that an unreadable version is not reported as
        // an unsupported one.
        if (!f.valid()) {
            result = LoadResult::fail(LoadStatus::BadFormat, messages, ast_invalid_block(kWhat));
        } else if (version != 0) {
            result =
                LoadResult::fail(LoadStatus::Unsupported, messages, ast_unsupported_version(kWhat));
        } else {
            c.Version = version;
            c.Name.set(ill_ast_parse_string(f, 36));
            c.Age = ill_ast_parse_short(f);
            c.Sex.set(ill_ast_parse_string(f, 8));
            c.RiskClass.set(ill_ast_parse_string(f, 12));
            if (!f.valid()) {
                result =
                    LoadResult::fail(LoadStatus::BadFormat, messages, ast_incorrect_format(kWhat));
            }
        }
    }
    // The line after the data is read even when the data was bad. The first error is kept, because
    // a new one is set only while the result is still good. The end of the file may stand in for
    // the END line.
    if (got != TextLines::Got::End) {
        const TextLines::Got after = lines.next(line);
        if (after != TextLines::Got::End &&
            (after == TextLines::Got::Overlong || !ill_ast_is_end(line, "END CLIENT1")) && result) {
            result = LoadResult::fail(LoadStatus::BadFormat, messages, ast_too_many_records(kWhat));
        }
    }
    if (result) {
        client = c;
    }
    return result;
}

bool ill_ast_year_line(std::string_view line, std::size_t row_index, PolicyDataBlock& block) {
    AstFields f(line);
    const std::int16_t year = ill_ast_parse_short(f);
    std::array<std::int32_t, 7> v{};
    for (auto& x : v) {
        x = ill_ast_parse_decimal(f, 0);
    }
    if (!f.valid()) {
        return false;
    }
    // These stay zero on a short line, which makes the tax columns below fall back to the plain
    // loan and withdrawal.
    std::array<std::int32_t, 5> extra{};
    if (!f.at_end()) {
        for (auto& x : extra) {
            x = ill_ast_parse_decimal(f, 0);
        }
        if (!f.valid()) {
            return false;
        }
    }
    // All tests come before the first store, so a refused line leaves the block unchanged.
    if (row_index >= kIllustrationYears) {
        return false;
    }
    PolicyRow18& row = block.Rows[row_index];
    row.Year = year;
    row.Premium = v[0];
    row.SurrenderValue = v[4];
    row.AccumulationValue = v[5];
    row.DeathBenefit = v[6];
    // Rows go by line position but the arrays go by year: a third line for year 7 fills Rows[2]
    // and element 6 of the arrays. A year outside 1 to 100 stores its row alone.
    if (year >= 1 && year <= 100) {
        const auto k = static_cast<std::size_t>(year - 1);
        block.Type1[k] = v[1];
        block.Type2[k] = v[2];
        block.Type3[k] = v[3];
        block.Type4[k] = extra[0];
        block.Type5[k] = extra[1];
        block.Type6[k] = extra[2];
        // Only a positive value replaces the plain one: a loan of 300 with an extra value of 0
        // gives 300, with 88 it gives 88. The fourth extra value belongs to type 8 and the fifth
        // to type 7.
        block.Type8[k] = extra[3] > 0 ? extra[3] : v[3];
        block.Type7[k] = extra[4] > 0 ? extra[4] : v[1];
    }
    return true;
}

LoadResult ill_ast_read_policy(TextLines& lines, PolicyDataBlock& block, bool search,
                               Messages messages) {
    constexpr std::string_view kWhat = "Policy";
    block = PolicyDataBlock{};
    if (search && !ill_ast_find_block(lines, "POLICY")) {
        return LoadResult::fail(LoadStatus::Missing);
    }
    const auto invalid = [&] {
        return LoadResult::fail(LoadStatus::BadFormat, messages, ast_invalid_block(kWhat));
    };
    std::string line;
    if (lines.next(line) != TextLines::Got::Line) {
        return invalid();
    }
    AstFields f(line);
    const std::int16_t version = ill_ast_parse_short(f);
    if (!f.valid()) {
        return invalid();
    }
    // Stricter than the binary form, which also accepts version 0.
    if (version != 1) {
        return LoadResult::fail(LoadStatus::Unsupported, messages, ast_unsupported_version(kWhat));
    }
    // Collected in an illustration first so that encode_policy_head can lay out the bytes. Each
    // parse below consumes the next field, so these statements cannot be reordered.
    PolicyIllustration head;
    head.Version = version;
    head.Flags = static_cast<std::uint16_t>(ill_ast_parse_short(f));
    head.ProductName.set(ill_ast_parse_string(f, 74));
    head.PlanKind = static_cast<std::uint16_t>(ill_ast_parse_short(f));
    head.FaceAmount = ill_ast_parse_long(f);
    head.InterestRate = ill_ast_parse_decimal(f, 3);
    head.InitialPremium = ill_ast_parse_decimal(f, 2);
    head.PremiumMode = ill_ast_parse_short(f);
    head.PremiumModeText.set(ill_ast_parse_string(f, 20));
    head.Options = ill_ast_parse_short(f) != 0 ? 1 : 0;
    head.Reserved5 = 0;
    if (ill_ast_parse_short(f) != 0) {
        head.Options |= 0x02;
    }
    std::uint8_t kinds = 0;
    if (ill_ast_parse_short(f) != 0) {
        kinds |= 0x01;
    }
    // One field drives two bits, so at most one of them is set, and values other than 1 and 2 set
    // neither.
    const std::int16_t kind13 = ill_ast_parse_short(f);
    if (kind13 == 1) {
        kinds |= 0x02;
    } else if (kind13 == 2) {
        kinds |= 0x04;
    }
    if (ill_ast_parse_short(f) != 0) {
        kinds |= 0x10;
    }
    if (ill_ast_parse_short(f) != 0) {
        kinds |= 0x20;
    }
    if (!f.valid()) {
        return LoadResult::fail(LoadStatus::BadFormat, messages, ast_incorrect_format(kWhat));
    }
    // Moves the collected bits to the high byte: 0x01 and 0x04 together become 0x0500. The flags
    // read from the file are kept.
    head.Flags = static_cast<std::uint16_t>(head.Flags | (kinds << 8));
    // From here on the fields are optional. A letter field that cannot be read is ignored and
    // leaves the option bits at their default.
    if (!f.at_end()) {
        const std::string letters = ill_ast_parse_string(f, 12);
        if (f.valid()) {
            constexpr std::string_view kDefaults = "BEEEBBBBBBE";
            for (std::size_t i = 0; i < letters.size() && i < kDefaults.size(); ++i) {
                // Bit i is set where letter i differs from the default. "BBEE" differs at index 1
                // alone and gives 0x0002. Letters that are not there set no bit, and a twelfth one
                // is not looked at.
                if (letters[i] != kDefaults[i]) {
                    head.OptionBits = static_cast<std::uint16_t>(head.OptionBits | (1u << i));
                }
            }
            if (!f.at_end()) {
                const std::int16_t flag = ill_ast_parse_short(f);
                if (f.valid() && flag != 0) {
                    head.Flags |= 0x0080;
                }
            }
        }
    }
    // Must follow the last change to the head, since the block receives a copy in bytes.
    encode_policy_head(head, block.Head);

    std::size_t read = 0;
    // After 100 year lines the loop ends without reading further, so an END line is then still
    // waiting in the input.
    for (std::size_t k = 0; k < kIllustrationYears; ++k) {
        const TextLines::Got got = lines.next(line);
        if (got == TextLines::Got::End) {
            break;
        }
        if (got == TextLines::Got::Line && ill_ast_year_line(line, k, block)) {
            ++read;
            continue;
        }
        // Tested only after the line failed as a year line. An overlong line matches neither case
        // and makes the block invalid.
        if (got == TextLines::Got::Line && ill_ast_is_end(line, "END POLICY")) {
            break;
        }
        return invalid();
    }
    // At least one year is required, unlike in the binary form, where a head alone loads.
    if (read == 0) {
        return invalid();
    }
    return LoadResult::ok();
}

} // namespace qrv
