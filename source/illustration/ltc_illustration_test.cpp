/*
 * Tests the long-term-care record's byte layout, its binary and text readers, and the choice of
 * reader by extension. Most loads start from a record filled with recognizable old data: success
 * must replace it completely and failure must leave it equal to a fresh copy of the same data.
 * Text cases also compare the exact notice, whereas binary failures must carry none.
 */
#include "source/illustration/ltc_illustration.h"

#include <gtest/gtest.h>

#include "source/fixtures/illustration_writers.h"
#include "source/fixtures/sample_case.h"
#include "source/fixtures/temp_dir.h"

namespace qrv {
namespace {

using fixtures::Bytes;
using fixtures::to_bytes;

// The plan name "previous" sets this record apart from the samples being loaded. Repeated calls
// must give equal records, because the failure tests compare against a second call.
LtcIllustration marked() {
    LtcIllustration l = fixtures::sample_ltc(fixtures::sample_life(60).Client);
    l.Block.PlanName.set("previous");
    return l;
}

// A valid version 0 client block with age 50, placed before the LTCARE text so that a failure
// comes from the plan block.
const std::string kClient = "[CLIENT1]\r\n0,Ann,50,Female,Standard\r\n[END CLIENT1]\r\n";

// The temporary bytes live until the end of the full expression, which is long enough because the
// parser fills `l` before it returns.
LoadResult parse_text(const std::string& text, LtcIllustration& l) {
    return ltc_parse_file(to_bytes(text), l, BlockForm::Text, Messages::Show);
}

TEST(LtcIllustration, RecordLayout) {
    LtcIllustration l = fixtures::sample_ltc(fixtures::sample_life().Client);
    // A negative value checks the sign handling: -9 is stored as FFFFFFF7, so its lowest byte,
    // first in the file, is F7.
    l.Block.Field116 = -9;
    // A nonzero reserved byte proves that the round trip keeps these areas instead of clearing
    // them.
    l.Reserved88[0] = 4;
    const auto b = encode_ltc(l);
    EXPECT_EQ(b[12 + 38], 45); // the issue age sits at 50
    // The plan starts at 100 and its name 2 bytes later. Reading it as a C string also requires a
    // zero byte after the text.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[102])), "Long Term Care Plus");
    EXPECT_EQ(b[100 + 78], 150);
    EXPECT_EQ(b[100 + 108], 12);
    EXPECT_EQ(b[100 + 110], 0x39); // 12345 = 0x3039
    EXPECT_EQ(b[100 + 116], 0xF7);
    EXPECT_EQ(decode_ltc(b), l);
    EXPECT_EQ(l.Block.annual_premium_cents(), 12 * 12345);
}

TEST(LtcIllustration, BothFormsReadTheirWriterOutput) {
    const LtcIllustration want = fixtures::sample_ltc(fixtures::sample_life().Client);
    LtcIllustration a = marked();
    ASSERT_TRUE(ltc_parse_file(fixtures::asd_ltc_file(want), a, BlockForm::Binary, Messages::Show));
    EXPECT_EQ(a, want);
    LtcIllustration b = marked();
    ASSERT_TRUE(parse_text(fixtures::ast_ltc_file(want), b));
    EXPECT_EQ(b, want);
}

// The data lines have no end line, so these cases also show that the input may stop right after
// the data.
TEST(LtcIllustration, TextFieldsPremiumAndOptions) {
    const struct {
        std::string flags;
        std::int16_t options;
    } cases[] = {{"1,1", 3}, {"0,1", 2}, {"1,0", 1}, {"0,0", 0}};
    for (const auto& c : cases) {
        LtcIllustration l;
        ASSERT_TRUE(parse_text(kClient + "[LTCARE]\r\n0,Care,7,150,219000,90,\"x\",4,123.456," +
                                   c.flags + ",5\r\n",
                               l))
            << c.flags;
        // The premium is rounded to whole cents, not cut: 123.456 is 12345.6 cents and becomes
        // 12346.
        EXPECT_EQ(l.Block.PremiumCents, 12346);
        EXPECT_EQ(l.Block.Options, c.options) << c.flags;
        EXPECT_EQ(l.Block.Field76, 7);
        EXPECT_EQ(l.Block.Field116, 5);
        EXPECT_EQ(l.Block.PremiumMode, 4);
        EXPECT_EQ(l.Client.Age, 50);
    }
}

TEST(LtcIllustration, FailuresLeaveTheRecordUnchanged) {
    // Twelve fields make a complete line. The incorrect-format case below drops the last one, and
    // the too-many-records case adds a second line.
    const std::string data = "0,Care,7,150,219000,90,x,4,1.00,0,0,5\r\n";
    const struct {
        std::string text;
        std::optional<std::string> message;
    } cases[] = {
        {kClient, {}},
        {"[LTCARE]\r\n" + data + "[END LTCARE]\r\n", {}},
        {kClient + "[LTCARE]\r\n", "Invalid data block: Long Term Care data"},
        {kClient + "[LTCARE]\r\nv\r\n", "Invalid data block: Long Term Care data"},
        {kClient + "[LTCARE]\r\n1,Care\r\n", "Unsupported version: Long Term Care data"},
        {kClient + "[LTCARE]\r\n0,Care,7,150,219000,90,x,4,1.00,0,0\r\n",
         "Incorrect data format: Long Term Care data"},
        {kClient + "[LTCARE]\r\n" + data + "0,more\r\n",
         "Too many records in data block: Long Term Care data"},
        {"[CLIENT1]\r\n1,Ann,50,F,S\r\n[END CLIENT1]\r\n[LTCARE]\r\n" + data,
         "Unsupported version: Client data"},
    };
    for (const auto& c : cases) {
        LtcIllustration l = marked();
        const LoadResult r = parse_text(c.text, l);
        EXPECT_FALSE(r.loaded()) << c.text;
        EXPECT_EQ(l, marked()) << c.text;
        // This must be an ASSERT, because the notice is dereferenced below whenever a message is
        // expected.
        ASSERT_EQ(r.notice.has_value(), c.message.has_value()) << c.text;
        if (c.message) {
            EXPECT_EQ(r.notice->text, *c.message);
        }
    }
    // The binary form: a version-1 body, a short body, a missing block.
    const LtcIllustration good = fixtures::sample_ltc(fixtures::sample_life().Client);
    LtcIllustration v1 = good;
    v1.Block.Version = 1;
    Bytes short_body = fixtures::asd_block("CLIENT1", fixtures::asd_client_body(good.Client));
    // One byte less than the 136 a plan needs, so the block is found but cannot be read.
    fixtures::append(short_body, fixtures::asd_block("LTCARE", Bytes(135, 0)));
    Bytes long_body = fixtures::asd_block("CLIENT1", fixtures::asd_client_body(good.Client));
    Bytes body = fixtures::asd_ltc_body(good.Block);
    // The body grows from 136 to 200 bytes with a nonzero filler, which would show up in the
    // comparison if it were taken for plan data.
    body.resize(200, 0xCC);
    fixtures::append(long_body, fixtures::asd_block("LTCARE", body));
    for (const Bytes& file :
         {fixtures::asd_ltc_file(v1), short_body,
          fixtures::asd_block("CLIENT1", fixtures::asd_client_body(good.Client))}) {
        LtcIllustration l = marked();
        const LoadResult r = ltc_parse_file(file, l, BlockForm::Binary, Messages::Show);
        EXPECT_FALSE(r.loaded());
        EXPECT_FALSE(r.notice.has_value());
        EXPECT_EQ(l, marked());
    }
    LtcIllustration l;
    ASSERT_TRUE(ltc_parse_file(long_body, l, BlockForm::Binary, Messages::Show));
    EXPECT_EQ(l.Block, good.Block); // read up to 136 bytes, the rest skipped
}

TEST(LtcIllustration, LoadsByExtensionOnly) {
    fixtures::TempDir dir;
    const LtcIllustration want = fixtures::sample_ltc(fixtures::sample_life().Client);
    dir.write("CARE.asd", fixtures::asd_ltc_file(want));
    dir.write("CARE.AST", fixtures::ast_ltc_file(want));
    // The bytes are a valid binary file, so the name alone causes the refusal below.
    dir.write("CARE.ILX", fixtures::asd_ltc_file(want));
    for (const char* name : {"CARE.asd", "CARE.AST"}) {
        LtcIllustration l = marked();
        EXPECT_TRUE(ltc_load_by_extension(dir.file(name), l, Messages::Show)) << name;
        EXPECT_EQ(l, want);
    }
    LtcIllustration l = marked();
    EXPECT_EQ(ltc_load_by_extension(dir.file("CARE.ILX"), l, Messages::Show).status,
              LoadStatus::NotHandled);
    EXPECT_EQ(l, marked());
}

} // namespace
} // namespace qrv
