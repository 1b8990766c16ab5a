/*
 * Converts long-term-care records to and from their fixed byte layout and reads them out of binary
 * or text block files. A load goes from the extension to the block form, then to the file's bytes,
 * and then to a client block and an LTCARE block read in that order from one shared stream. Both
 * results are collected in local objects, and the caller's record is assigned only after both
 * reads succeed. Binary failures carry just a status, while text failures may also carry a notice
 * for the user.
 */
#include "source/illustration/ltc_illustration.h"

#include <algorithm>
#include <utility>

#include "source/illustration/ast_blocks.h"
#include "source/illustration/ast_fields.h"
#include "source/illustration/byte_io.h"
#include "source/illustration/host_files.h"
#include "source/illustration/text_utils.h"

namespace qrv {

// The offsets leave no gaps: the 74-byte name at 2 ends at 76, and the 16 reserved bytes at 120
// end at 136, which is kSize. Multi-byte fields such as the one at 78 are not 4-aligned, so the
// struct cannot simply be copied as memory. Any change here must be mirrored in decode_ltc_block.
void encode_ltc_block(const LtcBlock& b, std::span<std::uint8_t, LtcBlock::kSize> out) {
    put_i16(out, 0, b.Version);
    b.PlanName.store(out.subspan(2, 74));
    put_i16(out, 76, b.Field76);
    put_i32(out, 78, b.DailyBenefit);
    put_i32(out, 82, b.MaximumBenefit);
    put_i16(out, 86, b.WaitingDays);
    b.Text88.store(out.subspan(88, 20));
    put_i16(out, 108, b.PremiumMode);
    put_i32(out, 110, b.PremiumCents);
    put_i16(out, 114, b.Options);
    put_i32(out, 116, b.Field116);
    std::copy(b.Reserved120.begin(), b.Reserved120.end(), out.begin() + 120);
}

LtcBlock decode_ltc_block(std::span<const std::uint8_t, LtcBlock::kSize> in) {
    LtcBlock b;
    b.Version = get_i16(in, 0);
    b.PlanName.load(in.subspan(2, 74));
    b.Field76 = get_i16(in, 76);
    b.DailyBenefit = get_i32(in, 78);
    b.MaximumBenefit = get_i32(in, 82);
    b.WaitingDays = get_i16(in, 86);
    b.Text88.load(in.subspan(88, 20));
    b.PremiumMode = get_i16(in, 108);
    b.PremiumCents = get_i32(in, 110);
    b.Options = get_i16(in, 114);
    b.Field116 = get_i32(in, 116);
    std::copy_n(in.begin() + 120, 16, b.Reserved120.begin());
    return b;
}

// The record is 12 reserved bytes, the 76-byte client at 12, 12 more reserved bytes at 88 and the
// 136-byte plan at 100, which makes 236.
std::array<std::uint8_t, LtcIllustration::kSize> encode_ltc(const LtcIllustration& l) {
    std::array<std::uint8_t, LtcIllustration::kSize> out{};
    std::span<std::uint8_t, LtcIllustration::kSize> b(out);
    std::copy(l.Reserved0.begin(), l.Reserved0.end(), out.begin());
    encode_client(l.Client, b.subspan<12, ClientBlock::kSize>());
    std::copy(l.Reserved88.begin(), l.Reserved88.end(), out.begin() + 88);
    encode_ltc_block(l.Block, b.subspan<100, LtcBlock::kSize>());
    return out;
}

LtcIllustration decode_ltc(std::span<const std::uint8_t, LtcIllustration::kSize> in) {
    LtcIllustration l;
    std::copy_n(in.begin(), 12, l.Reserved0.begin());
    l.Client = decode_client(in.subspan<12, ClientBlock::kSize>());
    std::copy_n(in.begin() + 88, 12, l.Reserved88.begin());
    l.Block = decode_ltc_block(in.subspan<100, LtcBlock::kSize>());
    return l;
}

// Decoding happens only after the fixed-size read succeeds, so a failed read leaves `block` as it
// was. The text reader differs: it resets its block first.
bool ltc_read_binary_block(ByteStream& s, LtcBlock& block, bool search, AsdBlockHeader* header) {
    std::array<std::uint8_t, LtcBlock::kSize> body{};
    if (!ill_asd_read_fixed_block(s, "LTCARE", body, search, header)) {
        return false;
    }
    block = decode_ltc_block(body);
    return true;
}

bool ltc_is_end_line(std::string_view line) {
    return ill_ast_is_end(line, "END LTCARE");
}

LoadResult ltc_message(LoadStatus status, Messages messages, Notice notice) {
    return LoadResult::fail(status, messages, std::move(notice));
}

// With `search` false the next line must already be the data line, because the block's heading is
// not looked for.
LoadResult ltc_read_text_block(TextLines& lines, LtcBlock& block, bool search, Messages messages) {
    constexpr std::string_view kWhat = "Long Term Care";
    block = LtcBlock{};
    if (search && !ill_ast_find_block(lines, "LTCARE")) {
        return LoadResult::fail(LoadStatus::Missing);
    }
    std::string line;
    if (lines.next(line) != TextLines::Got::Line) {
        return ltc_message(LoadStatus::BadFormat, messages, ast_invalid_block(kWhat));
    }
    AstFields f(line);
    LtcBlock b;
    b.Version = ill_ast_parse_short(f);
    if (!f.valid()) {
        return ltc_message(LoadStatus::BadFormat, messages, ast_invalid_block(kWhat));
    }
    // The version is judged before the remaining fields are parsed, so a line such as "1,Care"
    // reports an unsupported version rather than an incorrect format.
    if (b.Version != 0) {
        return ltc_message(LoadStatus::Unsupported, messages, ast_unsupported_version(kWhat));
    }
    b.PlanName.set(ill_ast_parse_string(f, 74));
    b.Field76 = ill_ast_parse_short(f);
    b.DailyBenefit = ill_ast_parse_long(f);
    b.MaximumBenefit = ill_ast_parse_long(f);
    b.WaitingDays = ill_ast_parse_short(f);
    b.Text88.set(ill_ast_parse_string(f, 20));
    b.PremiumMode = ill_ast_parse_short(f);
    b.PremiumCents = ill_ast_parse_decimal(f, 2);
    const std::int16_t first = ill_ast_parse_short(f);
    const std::int16_t second = ill_ast_parse_short(f);
    b.Field116 = ill_ast_parse_long(f);
    // One check covers the whole run of fields above, so nothing parsed there may be used before
    // it.
    if (!f.valid()) {
        return ltc_message(LoadStatus::BadFormat, messages, ast_incorrect_format(kWhat));
    }
    // Two separate flags in the text become one value: "1,0" gives 1, "0,1" gives 2 and "1,1"
    // gives 3. The sum is computed as int and then cut to 16 bits, so large inputs wrap.
    b.Options = static_cast<std::int16_t>(static_cast<std::uint16_t>(2 * second + first));
    // A block may simply stop after its data line, since the end of the input is accepted in place
    // of the end line. Another line, or one that is too long, counts as an extra record.
    const TextLines::Got after = lines.next(line);
    if (after == TextLines::Got::Overlong ||
        (after == TextLines::Got::Line && !ltc_is_end_line(line))) {
        return ltc_message(LoadStatus::BadFormat, messages, ast_too_many_records(kWhat));
    }
    block = b;
    return LoadResult::ok();
}

LoadResult ltc_parse_file(std::span<const std::uint8_t> file, LtcIllustration& ltc, BlockForm form,
                          Messages messages) {
    ClientBlock client;
    LtcBlock block;
    LoadResult client_result = LoadResult::ok();
    LoadResult block_result = LoadResult::ok();
    // Both blocks are always read, so that the messages of both are known.
    if (form == BlockForm::Binary) {
        ByteStream s{file, 0};
        if (!ill_asd_read_client(s, client, true, nullptr)) {
            client_result = LoadResult::fail(LoadStatus::Missing);
        }
        if (!ltc_read_binary_block(s, block, true, nullptr)) {
            block_result = LoadResult::fail(LoadStatus::Missing);
        }
    } else {
        TextLines lines(file);
        client_result = ill_ast_read_client(lines, client, true, messages);
        block_result = ltc_read_text_block(lines, block, true, messages);
    }
    // The client's failure wins when both blocks fail, so the caller gets one result and at most
    // one notice.
    if (!client_result) {
        return client_result;
    }
    if (!block_result) {
        return block_result;
    }
    // Neither block supplies the two reserved areas, so a successful load sets them to zero even
    // if `ltc` held other bytes there.
    LtcIllustration l;
    l.Client = client;
    l.Block = block;
    ltc = l;
    return LoadResult::ok();
}

LoadResult ltc_read_file(std::string_view path, LtcIllustration& ltc, BlockForm form,
                         Messages messages) {
    return parse_file_at(path, [&](std::span<const std::uint8_t> bytes) {
        return ltc_parse_file(bytes, ltc, form, messages);
    });
}

LoadResult ltc_load_by_extension(std::string_view path, LtcIllustration& ltc, Messages messages) {
    if (ends_with_ignore_case(path, ".ASD")) {
        return ltc_read_file(path, ltc, BlockForm::Binary, messages);
    }
    if (ends_with_ignore_case(path, ".AST")) {
        return ltc_read_file(path, ltc, BlockForm::Text, messages);
    }
    // The file is not opened on this path, so a missing file with another ending also gives
    // NotHandled.
    return LoadResult::fail(LoadStatus::NotHandled);
}

} // namespace qrv
