/*
 * Reads named blocks from a binary file in memory by moving one shared read position forward. A
 * search leaves the position at a body, the body reader checks the version and copies what fits,
 * and the skip moves on to the next header. The header and the count of bytes read must be handed
 * from step to step, because the stream holds nothing but the data and the position. Bodies of
 * fixed size share one helper, while the policy body is walked in pieces: head, year rows, then
 * typed value arrays.
 */
#include "source/illustration/asd_blocks.h"

#include <algorithm>
#include <cstring>

#include "source/illustration/byte_io.h"

namespace qrv {

namespace {

constexpr const char* kPolicyReadError = "Error reading Policy Data";

// The eighth byte is not compared, so a stored CLIENT10 matches CLIENT1. A shorter name must also
// match its NUL: POLICYX fails against POLICY at the seventh byte.
bool name_matches(const std::array<std::uint8_t, 8>& stored, std::string_view name) {
    for (std::size_t i = 0; i < 7; ++i) {
        const std::uint8_t want = i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0;
        if (stored[i] != want) {
            return false;
        }
        if (want == 0) {
            return true;
        }
    }
    return true;
}

YearValues* values_of(PolicyDataBlock& b, std::int16_t type) {
    switch (type) {
    case kValueWithdrawals:
        return &b.Type1;
    case kValueDividends:
        return &b.Type2;
    case kValueLoans:
        return &b.Type3;
    case kValueType4:
        return &b.Type4;
    case kValueType5:
        return &b.Type5;
    case kValueRepayments:
        return &b.Type6;
    case kValueTaxWithdrawals:
        return &b.Type7;
    case kValueTaxLoans:
        return &b.Type8;
    default:
        // An unknown type is not an error. The null result makes store_value drop the value while
        // the caller still steps over it.
        return nullptr;
    }
}

void store_value(PolicyDataBlock& b, std::int16_t type, std::size_t i, std::int32_t v) {
    YearValues* target = values_of(b, type);
    // Dropping zeros keeps a later array from erasing a value already stored. The index test is
    // needed because the count comes from the file and may exceed the array.
    if (target == nullptr || v == 0 || i >= kIllustrationYears) {
        return;
    }
    (*target)[i] = v;
    // The tax column takes the plain value only while it is empty, so the order of the arrays does
    // not matter. Type 7 with 55, 0 and type 1 with 11, 22 give 55, 22 either way round.
    if (type == kValueWithdrawals && b.Type7[i] == 0) {
        b.Type7[i] = v;
    }
    if (type == kValueLoans && b.Type8[i] == 0) {
        b.Type8[i] = v;
    }
}

} // namespace

BlockSearch ill_asd_find_block(ByteStream& s, std::string_view name, AsdBlockHeader* header) {
    for (;;) {
        if (s.remaining() < AsdBlockHeader::kSize) {
            s.pos = s.data.size();
            return BlockSearch::End;
        }
        AsdBlockHeader h;
        std::copy_n(s.data.begin() + static_cast<std::ptrdiff_t>(s.pos), 8, h.Name.begin());
        h.Length = get_i32(s.data, s.pos + 8);
        s.pos += AsdBlockHeader::kSize;
        // Must come before the cast below, which would turn a negative length into a huge unsigned
        // one. It applies to unwanted blocks too.
        if (h.Length < 0) {
            return BlockSearch::Damaged;
        }
        // The match is tested before the length is compared with the file, so Found does not
        // promise a complete body. The readers have to check that themselves.
        if (name_matches(h.Name, name)) {
            if (header != nullptr) {
                *header = h;
            }
            return BlockSearch::Found;
        }
        const auto length = static_cast<std::size_t>(h.Length);
        if (length > s.remaining()) {
            s.pos = s.data.size();
            return BlockSearch::End;
        }
        s.pos += length;
    }
}

std::int32_t ill_asd_read_body(ByteStream& s, const AsdBlockHeader& header,
                               std::span<std::uint8_t> record, std::int16_t highest_version) {
    if (header.Length < 2 || s.remaining() < 2 || record.size() < 2) {
        return 0;
    }
    // The version is only looked at here, without moving the position, and is copied again as the
    // first two bytes of the record.
    const std::int16_t version = get_i16(s.data, s.pos);
    if (version > highest_version) {
        return 0;
    }
    // With a length of 90 and a record of 76 bytes, 76 are wanted and 14 are left for
    // ill_asd_skip_rest. If the file holds just 40 more, the count is 40.
    const std::size_t wanted = std::min(static_cast<std::size_t>(header.Length), record.size());
    const std::size_t got = std::min(wanted, s.remaining());
    std::copy_n(s.data.begin() + static_cast<std::ptrdiff_t>(s.pos), got, record.begin());
    s.pos += got;
    return static_cast<std::int32_t>(got);
}

void ill_asd_skip_rest(ByteStream& s, const AsdBlockHeader& header, std::int32_t read) {
    const auto rest = static_cast<std::size_t>(std::max(0, header.Length - read));
    // The position must not pass the end of the data, since remaining() subtracts it without a
    // sign.
    s.pos += std::min(rest, s.remaining());
}

bool ill_asd_read_fixed_block(ByteStream& s, std::string_view name, std::span<std::uint8_t> body,
                              bool search, AsdBlockHeader* header) {
    // The header argument is an output when searching and an input otherwise. Without either
    // source the body length is unknown, so the call fails.
    AsdBlockHeader h;
    if (search) {
        if (ill_asd_find_block(s, name, &h) != BlockSearch::Found) {
            return false;
        }
        if (header != nullptr) {
            *header = h;
        }
    } else if (header != nullptr) {
        h = *header;
    } else {
        return false;
    }
    const std::int32_t n = ill_asd_read_body(s, h, body, 0);
    // A short body fails here, and the bytes already read are not given back.
    if (n != static_cast<std::int32_t>(body.size())) {
        return false;
    }
    ill_asd_skip_rest(s, h, n);
    return true;
}

bool ill_asd_read_client(ByteStream& s, ClientBlock& client, bool search, AsdBlockHeader* header) {
    std::array<std::uint8_t, ClientBlock::kSize> body{};
    if (!ill_asd_read_fixed_block(s, "CLIENT1", body, search, header)) {
        return false;
    }
    client = decode_client(body);
    return true;
}

LoadResult ill_asd_read_policy(ByteStream& s, PolicyDataBlock& block, bool search,
                               Messages messages) {
    // Needed because store_value writes no zeros and fills the tax columns only where they are
    // empty. The caller's old block is therefore lost even when the read fails.
    block = PolicyDataBlock{};
    AsdBlockHeader h;
    if (search) {
        const BlockSearch found = ill_asd_find_block(s, "POLICY", &h);
        if (found == BlockSearch::Damaged) {
            return LoadResult::fail(LoadStatus::Damaged, messages,
                                    {kPolicyReadError, kDamagedFileText, false});
        }
        if (found != BlockSearch::Found) {
            return LoadResult::fail(LoadStatus::Missing);
        }
    } else {
        return LoadResult::fail(LoadStatus::Missing);
    }
    const auto end_of_file = [&] {
        return LoadResult::fail(LoadStatus::Damaged, messages,
                                {kPolicyReadError, "Unexpected End-of-file", true});
    };
    const auto inconsistent = [&] {
        return LoadResult::fail(LoadStatus::Damaged, messages,
                                {kPolicyReadError, kDamagedFileText, false});
    };
    if (h.Length < 2) {
        return inconsistent();
    }
    const std::int32_t head = ill_asd_read_body(s, h, block.Head, 1);
    if (head == 0) {
        // A length below 2 is already ruled out, so 0 means either a missing version word or a
        // version above 1. The position has not moved, so the remaining bytes tell the two apart.
        return s.remaining() < 2 ? end_of_file() : LoadResult::fail(LoadStatus::Unsupported);
    }
    const auto length = static_cast<std::size_t>(h.Length);
    std::size_t n = static_cast<std::size_t>(head);
    if (n < std::min(length, PolicyIllustration::kHeadSize)) {
        return end_of_file();
    }
    // Each piece must lie inside the body (else the lengths contradict each other) and inside
    // the file (else the file was cut short).
    const auto take = [&](std::size_t bytes) -> LoadResult {
        // The subtraction cannot wrap, because n grows only by sizes that passed this test.
        if (bytes > length - n) {
            return inconsistent();
        }
        if (bytes > s.remaining()) {
            return end_of_file();
        }
        return LoadResult::ok();
    };
    for (std::size_t i = 0; i < kIllustrationYears && n < length; ++i) {
        if (LoadResult r = take(PolicyRow18::kSize); !r) {
            return r;
        }
        PolicyRow18& row = block.Rows[i];
        row.Year = get_i16(s.data, s.pos);
        row.Premium = get_i32(s.data, s.pos + 2);
        row.SurrenderValue = get_i32(s.data, s.pos + 6);
        row.AccumulationValue = get_i32(s.data, s.pos + 10);
        row.DeathBenefit = get_i32(s.data, s.pos + 14);
        s.pos += PolicyRow18::kSize;
        n += PolicyRow18::kSize;
        // The row with year 0 is consumed and counted before the loop ends, so the arrays start
        // right behind it. After a full table no such row is expected.
        if (row.Year == 0) {
            break;
        }
    }
    while (n < length) {
        if (LoadResult r = take(4); !r) {
            return r;
        }
        const std::int16_t type = get_i16(s.data, s.pos);
        const std::int16_t count = get_i16(s.data, s.pos + 2);
        s.pos += 4;
        n += 4;
        if (count < 0) {
            return inconsistent();
        }
        const auto values = static_cast<std::size_t>(count);
        // The whole array is checked before its first value is stored, so the loop below needs no
        // end test.
        if (LoadResult r = take(4 * values); !r) {
            return r;
        }
        for (std::size_t i = 0; i < values; ++i) {
            store_value(block, type, i, get_i32(s.data, s.pos));
            s.pos += 4;
        }
        n += 4 * values;
    }
    return LoadResult::ok();
}

} // namespace qrv
