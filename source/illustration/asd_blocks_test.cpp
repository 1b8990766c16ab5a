/*
 * Builds binary files from bytes and checks that the client and policy blocks load into a record
 * or are refused with the record unchanged. policy_body() makes a body, asd_block() puts a header
 * on it, and file_of() places a client block in front, after which parse() runs the binary form of
 * the block reader. Damage is made by cutting a good file or by overwriting a length or count in
 * it. The final test needs no record and drives the block search on its own.
 */
#include "source/illustration/asd_blocks.h"

#include <gtest/gtest.h>

#include "source/fixtures/illustration_writers.h"
#include "source/fixtures/sample_case.h"
#include "source/illustration/byte_io.h"
#include "source/illustration/policy_blocks.h"

namespace qrv {
namespace {

using fixtures::asd_block;
using fixtures::Bytes;

// Repeated calls must give equal records: the tests parse into one and compare it with another.
PolicyIllustration marked() {
    return fixtures::marked_life("KEEP.ASD");
}

LoadResult parse(const Bytes& file, PolicyIllustration& p, Messages m = Messages::Show) {
    return ill_parse_policy_blocks(file, p, BlockForm::Binary, m);
}

Bytes client_block() {
    return asd_block("CLIENT1", fixtures::asd_client_body(fixtures::sample_life().Client));
}

// A POLICY body: head of `version`, the given rows, then the arrays (type, values...).
Bytes policy_body(std::int16_t version, const std::vector<PolicyRow18>& rows,
                  const std::vector<std::pair<std::int16_t, std::vector<std::int32_t>>>& arrays) {
    PolicyIllustration head;
    head.Version = version;
    // An easily recognised amount, which later shows that the head was decoded and not just
    // stepped over.
    head.FaceAmount = 100000;
    std::array<std::uint8_t, PolicyIllustration::kHeadSize> h{};
    encode_policy_head(head, h);
    Bytes out(h.begin(), h.end());
    // Writes 2 + 4 * 4 = 18 bytes per row in the order the reader expects. No closing row is
    // added: a caller with arrays must pass a row of year 0 itself, or the array headers would be
    // read as further rows.
    for (const PolicyRow18& r : rows) {
        append_i16(out, r.Year);
        append_i32(out, r.Premium);
        append_i32(out, r.SurrenderValue);
        append_i32(out, r.AccumulationValue);
        append_i32(out, r.DeathBenefit);
    }
    for (const auto& [type, values] : arrays) {
        append_i16(out, type);
        // The count is true to the values here. Tests that want a false one overwrite it
        // afterwards.
        append_i16(out, static_cast<std::int16_t>(values.size()));
        for (const std::int32_t v : values) {
            append_i32(out, v);
        }
    }
    return out;
}

Bytes file_of(const Bytes& policy) {
    Bytes f = client_block();
    fixtures::append(f, asd_block("POLICY", policy));
    return f;
}

TEST(AsdPolicy, ReadsTheWriterOutput) {
    PolicyIllustration life = fixtures::sample_life();
    life.Version = 1;
    life.Options = 3;
    life.Flags = 0x2480;
    life.OptionBits = 0x0400;
    life.EndOfYearAge = 0;
    life.Reserved118[3] = 0x5A; // carried with the head
    PolicyIllustration p = marked();
    ASSERT_TRUE(parse(fixtures::asd_policy_file(life), p));
    PolicyIllustration want = life;
    // The file carries neither the directory nor the file name, so both are taken from the loaded
    // record and drop out of the comparison.
    want.Directory = p.Directory;
    want.FileName = p.FileName;
    EXPECT_EQ(p, want);
}

TEST(AsdPolicy, ValueArraysFillTheTaxColumnsOnlyWhereTheyAreEmpty) {
    const std::vector<PolicyRow18> rows = {
        {1, 10, 20, 30, 40}, {2, 10, 20, 30, 40}, {0, 0, 0, 0, 0}};
    PolicyIllustration p;
    // Type 7 before type 1 keeps its own non-zero values; type 1 fills the rest.
    ASSERT_TRUE(parse(
        file_of(policy_body(
            1, rows,
            {{7, {55, 0}}, {1, {11, 22}}, {3, {0, 300}}, {8, {88, 0}}, {9, {1, 2}}, {2, {5}}})),
        p));
    EXPECT_EQ(p.Years[0].Withdrawals, 11);
    EXPECT_EQ(p.Years[1].Withdrawals, 22);
    EXPECT_EQ(p.SecondWithdrawals[0], 55);
    EXPECT_EQ(p.SecondWithdrawals[1], 22);
    EXPECT_EQ(p.Loans[0], 0);        // a zero value is dropped...
    EXPECT_EQ(p.SecondLoans[0], 88); // ...and type 8 still sets the loan for tax
    EXPECT_EQ(p.Loans[1], 300);
    EXPECT_EQ(p.SecondLoans[1], 300);
    // Type 2 stands behind the unknown type 9, so the 5 arrives only if the two values of type 9
    // were stepped over exactly.
    EXPECT_EQ(p.Dividends[0], 5);
    EXPECT_EQ(p.Years[2], PolicyYearRow{});
    EXPECT_EQ(p.Years[0].DeathBenefit, 40);
    EXPECT_EQ(p.Years[0].AccumulationValue, 30);
    EXPECT_EQ(p.FaceAmount, 100000);
}

TEST(AsdPolicy, ElementsBeyondAHundredYearsAreDropped) {
    // Fifty values more than the record has years. They must be consumed without being stored, and
    // the load still succeeds.
    std::vector<std::int32_t> many(150, 1);
    PolicyIllustration p;
    ASSERT_TRUE(parse(file_of(policy_body(0, {{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}}, {{2, many}})), p));
    EXPECT_EQ(p.Dividends[99], 1);
}

TEST(AsdPolicy, BlockOrderSizesAndVersions) {
    const Bytes policy = policy_body(1, {{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}}, {});
    Bytes long_client_body = fixtures::asd_client_body(fixtures::sample_life().Client);
    // The client record takes 76 bytes, so 14 are surplus. If they were not skipped, they would be
    // read as the next header and the policy block would be lost.
    long_client_body.resize(90, 0xEE);
    // The search for CLIENT1 passes over the policy block, and nothing after the client block is
    // left to find.
    Bytes reversed = asd_block("POLICY", policy);
    fixtures::append(reversed, client_block());
    Bytes long_client = asd_block("CLIENT1", long_client_body);
    fixtures::append(long_client, asd_block("POLICY", policy));
    Bytes other_first = asd_block("LTCARE", Bytes(136, 0));
    fixtures::append(other_first, file_of(policy));
    // With no rows, not even a closing one, the body ends with the head. That is accepted and
    // leaves the years empty.
    Bytes head_only = file_of(policy_body(1, {}, {}));
    const struct {
        const char* what;
        Bytes file;
        bool loads;
    } cases[] = {
        {"POLICY before CLIENT1", reversed, false},
        {"CLIENT1 body of 90 bytes", long_client, true},
        {"another block first", other_first, true},
        {"POLICY version 2", file_of(policy_body(2, {{1, 1, 1, 1, 1}}, {})), false},
        {"POLICY version 0", file_of(policy_body(0, {{1, 1, 1, 1, 1}}, {})), true},
        {"body ends after the head", head_only, true},
        {"CLIENT1 version 1",
         [] {
             ClientBlock c;
             // The client body allows version 0 at most, so this block is refused although its
             // size is right.
             c.Version = 1;
             Bytes f = asd_block("CLIENT1", fixtures::asd_client_body(c));
             fixtures::append(f, asd_block("POLICY", Bytes(132, 0)));
             return f;
         }(),
         false},
        {"CLIENT1 body of 75 bytes",
         [&] {
             // The zero bytes give a valid version 0, so the one missing byte is what makes the
             // load fail.
             Bytes f = asd_block("CLIENT1", Bytes(75, 0));
             fixtures::append(f, asd_block("POLICY", policy));
             return f;
         }(),
         false},
        {"CLIENT10 matches on seven bytes",
         [&] {
             Bytes f = asd_block("CLIENT10", fixtures::asd_client_body(ClientBlock{}));
             fixtures::append(f, asd_block("POLICY", policy));
             return f;
         }(),
         true},
        {"POLICYX does not match POLICY",
         [&] {
             Bytes f = client_block();
             fixtures::append(f, asd_block("POLICYX", policy));
             return f;
         }(),
         false},
    };
    for (const auto& c : cases) {
        PolicyIllustration p = marked();
        EXPECT_EQ(parse(c.file, p).loaded(), c.loads) << c.what;
        if (!c.loads) {
            EXPECT_EQ(p, marked()) << c.what;
        }
    }
    PolicyIllustration p;
    ASSERT_TRUE(parse(head_only, p));
    EXPECT_EQ(p.Years[0], PolicyYearRow{});
    EXPECT_EQ(p.FaceAmount, 100000);
}

TEST(AsdPolicy, EveryCutOfAGoodFileFailsWithoutChangingTheRecord) {
    const Bytes good = fixtures::asd_policy_file(fixtures::sample_life());
    // Stops one byte short of the full size, so each file tried is incomplete.
    for (std::size_t n = 0; n < good.size(); ++n) {
        const Bytes cut(good.begin(), good.begin() + static_cast<long>(n));
        PolicyIllustration p = marked();
        const LoadResult r = parse(cut, p);
        ASSERT_FALSE(r.loaded()) << n;
        EXPECT_EQ(p, marked()) << n;
        // Cut inside the POLICY body: the end-of-file box.
        if (n > client_block().size() + AsdBlockHeader::kSize) {
            ASSERT_TRUE(r.notice.has_value()) << n;
            EXPECT_EQ(r.notice->text, "Error reading Policy Data");
            EXPECT_EQ(r.notice->detail, "Unexpected End-of-file");
            // Running out of data asks for a key press, while a length that contradicts the body
            // does not. This tells the two notices apart.
            EXPECT_TRUE(r.notice->wait_for_key);
            EXPECT_FALSE(parse(cut, p, Messages::Silent).notice.has_value());
        }
    }
}

TEST(AsdPolicy, LengthsThatContradictTheFileAreDamaged) {
    // The body is 132 bytes of head, 54 of rows and 12 of array, 198 in all. Cutting the stated
    // length by 3 leaves 5 bytes for two values that need 8, so the array does not fit.
    const Bytes rows_body =
        policy_body(1, {{1, 1, 1, 1, 1}, {2, 1, 1, 1, 1}, {0, 0, 0, 0, 0}}, {{2, {1, 2}}});
    auto with_length = [&](std::int32_t length) {
        Bytes f = file_of(rows_body);
        // Changes just the length field, 8 bytes into the policy header. The body behind it stays
        // complete, so the header alone is at fault.
        put_i32(f, client_block().size() + 8, length);
        return f;
    };
    auto with_count = [&](std::int16_t count) {
        Bytes body = rows_body;
        // The last array ends with two values of 4 bytes, and its 2-byte count lies directly
        // before them, hence 10 from the end.
        put_i16(body, body.size() - 10, count);
        return file_of(body);
    };
    Bytes negative_client = asd_block("CLIENT1", fixtures::asd_client_body(ClientBlock{}));
    // The client reader reports only success or failure, so damage in its header comes out as a
    // missing block without a notice.
    put_i32(negative_client, 8, -12);
    const struct {
        const char* what;
        Bytes file;
        LoadStatus status;
    } cases[] = {
        {"negative POLICY length", with_length(-1), LoadStatus::Damaged},
        {"POLICY length inside a row", with_length(132 + 18 + 18 + 9), LoadStatus::Damaged},
        {"POLICY length inside an array",
         with_length(static_cast<std::int32_t>(rows_body.size()) - 3), LoadStatus::Damaged},
        {"POLICY length of one byte", with_length(1), LoadStatus::Damaged},
        {"huge POLICY length", with_length(0x7FFFFFFF), LoadStatus::Damaged},
        {"negative count", with_count(-1), LoadStatus::Damaged},
        {"count beyond the body", with_count(3), LoadStatus::Damaged},
        {"negative CLIENT1 length", negative_client, LoadStatus::Missing},
    };
    for (const auto& c : cases) {
        PolicyIllustration p = marked();
        const LoadResult r = parse(c.file, p);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(p, marked()) << c.what;
        if (c.status == LoadStatus::Damaged) {
            ASSERT_TRUE(r.notice.has_value()) << c.what;
            // The detail is left unchecked because it differs: the huge length runs into the end
            // of the file, the other damaged cases contradict themselves.
            EXPECT_EQ(r.notice->text, "Error reading Policy Data");
        }
    }
}

TEST(AsdBlocks, FindNeverGoesBackAndSkipsBodies) {
    Bytes f = asd_block("A", Bytes(5, 1));
    fixtures::append(f, asd_block("B", Bytes(3, 2)));
    fixtures::append(f, asd_block("A", Bytes(2, 3)));
    // The stream only refers to the bytes of the vector, so the file must be complete before this
    // line and must not grow afterwards.
    ByteStream s{f, 0};
    AsdBlockHeader h;
    ASSERT_EQ(ill_asd_find_block(s, "B", &h), BlockSearch::Found);
    EXPECT_EQ(h.Length, 3);
    // The first header, the 5 bytes of its body and the second header: the position is at the body
    // of B, not at its header.
    EXPECT_EQ(s.pos, 12u + 5 + 12);
    // Nothing of the body was read, so all 3 bytes are skipped. Without this the next search would
    // take them as part of a header.
    ill_asd_skip_rest(s, h, 0);
    ASSERT_EQ(ill_asd_find_block(s, "A", &h), BlockSearch::Found);
    EXPECT_EQ(h.Length, 2);
    // The only B lies behind the position, so it is not found again.
    EXPECT_EQ(ill_asd_find_block(s, "B", &h), BlockSearch::End);
}

} // namespace
} // namespace qrv
