/*
 * Loads old block files into the fixed 3364-byte record, first from byte buffers built in memory
 * and last through a file on disk. The buffer tests parse over a record prepared by marked(), so
 * bytes the parser left alone can be told from bytes it wrote. They cover block order, bodies
 * longer than their areas, absent arrays and rejected input. The last test goes through the
 * record's own directory and file name.
 */
#include "source/old_asd/disability_illustration.h"

#include <gtest/gtest.h>

#include "platform/bytes/le_bytes.h"
#include "source/fixtures/illustration_writers.h"
#include "source/fixtures/sample_case.h"
#include "source/fixtures/temp_dir.h"
#include "source/illustration/ilx_format.h"

namespace qrv {
namespace {

using fixtures::Bytes;
using fixtures::old_asd_block;

// The fill comes first because both text fields lie inside the same bytes and would be overwritten
// by it. Two calls give equal records, which BadFilesChangeNothing needs for its comparison.
DisabilityIllustration marked() {
    DisabilityIllustration d;
    d.bytes.fill(0x5A);
    d.set_directory("C:\\DI\\");
    d.set_file_name("OLDNAME");
    return d;
}

// 400 bytes is the full width of either array area, 100 four-byte values: 2914 - 2514 for
// dividends, 3314 - 2914 for loans. The same body therefore serves ILXDIVI as well as ILXLOAN.
Bytes loans_body(std::int32_t first) {
    Bytes b;
    append_i32(b, first);
    b.resize(400, 0);
    return b;
}

TEST(Disability, ReadsTheFourBlocks) {
    const PolicyIllustration life = fixtures::sample_life(45);
    DisabilityIllustration d = marked();
    ASSERT_TRUE(ill_parse_disability(
        fixtures::old_asd_disability_file(life, fixtures::sample_disability()), d));
    EXPECT_EQ(d.directory(), "C:\\DI\\");
    EXPECT_EQ(d.file_name(), "");
    EXPECT_EQ(d.insured_name(), "John Q. Sample");
    EXPECT_EQ(d.issue_age(), 45);
    EXPECT_EQ(d.sex(), "Male");
    EXPECT_EQ(d.risk_class(), "Preferred");
    EXPECT_EQ(d.life_face_amount(), 250000);
    EXPECT_EQ(d.first_year_premium(), 4200);
    EXPECT_EQ(d.loan(2), 2000);
    EXPECT_EQ(d.dividend(3), life.Dividends[3]);
    EXPECT_EQ(d.block(), fixtures::sample_disability());
}

TEST(Disability, BlocksLoadInAnyOrderAndLongBodiesAreCut) {
    const Bytes image = ill_encode_ilx(fixtures::sample_life(45), false);
    Bytes long_image = image;
    long_image.resize(3300, 0x11);
    Bytes disabil = fixtures::disability_block_body(fixtures::sample_disability());
    // Ten bytes more than the block holds. Its area is the last of the record (3314 + 50 = 3364),
    // so an uncut body would run past the end.
    disabil.resize(60, 0x22);
    // ILXDIVI stands ahead of ILXFILE here, yet the long image also covers the array areas from
    // byte 2514 on. The entries 7 and 9 survive only if the arrays are read after the image,
    // whatever the order in the file.
    Bytes f = old_asd_block("DISABIL", disabil);
    fixtures::append(f, old_asd_block("ILXDIVI", loans_body(7)));
    fixtures::append(f, old_asd_block("ILXFILE", long_image));
    fixtures::append(f, old_asd_block("ILXLOAN", loans_body(9)));
    DisabilityIllustration d = marked();
    ASSERT_TRUE(ill_parse_disability(f, d));
    EXPECT_EQ(d.issue_age(), 45);
    EXPECT_EQ(d.loan(0), 9);
    EXPECT_EQ(d.dividend(0), 7);
    // The ILXFILE body is cut to 3237 bytes: it fills the image area (and would reach over the
    // array areas, which ILXLOAN and ILXDIVI then fill), never the DISABIL body behind them.
    EXPECT_EQ(d.bytes[DisabilityIllustration::kDividendsAt - 1], 0x11);
    EXPECT_EQ(d.block(), fixtures::sample_disability());
}

TEST(Disability, MissingArraysKeepWhatWasThere) {
    // A 200-byte image fills record bytes 77 to 276, so byte 277 and both array areas must still
    // show the fill.
    Bytes f = old_asd_block("ILXFILE", Bytes(200, 1));
    fixtures::append(f, old_asd_block("DISABIL", fixtures::disability_block_body(
                                                     fixtures::sample_disability())));
    DisabilityIllustration d = marked();
    ASSERT_TRUE(ill_parse_disability(f, d));
    EXPECT_EQ(d.bytes[DisabilityIllustration::kLoansAt], 0x5A);
    EXPECT_EQ(d.bytes[DisabilityIllustration::kDividendsAt + 399], 0x5A);
    EXPECT_EQ(d.bytes[DisabilityIllustration::kImageAt + 199], 1);
    EXPECT_EQ(d.bytes[DisabilityIllustration::kImageAt + 200], 0x5A);
}

TEST(Disability, BadFilesChangeNothing) {
    const Bytes good =
        fixtures::old_asd_disability_file(fixtures::sample_life(45), fixtures::sample_disability());
    Bytes negative = good;
    // The length follows the 7-byte name, low byte first, so index 10 is its top byte and 0x80
    // sets the sign bit.
    negative[7 + 3] = 0x80; // ILXFILE length negative
    Bytes huge = good;
    // The length stays positive but is now at least 2,130,706,432, far beyond the end of the file.
    huge[7 + 3] = 0x7F;
    // DISABIL comes last, 11 header bytes and a 50-byte body, so dropping 61 bytes removes it
    // whole. No block is left cut, which is why the result is Missing and not Damaged.
    const Bytes no_disabil(good.begin(), good.begin() + static_cast<long>(good.size() - 61));
    // A header with length zero counts as a missing block, even when the other required block is
    // there.
    Bytes empty_image = old_asd_block("ILXFILE", Bytes{});
    fixtures::append(empty_image, old_asd_block("DISABIL", Bytes(50, 1)));
    Bytes empty_disabil = old_asd_block("ILXFILE", Bytes(10, 1));
    fixtures::append(empty_disabil, old_asd_block("DISABIL", Bytes{}));
    const struct {
        const char* what;
        Bytes file;
        LoadStatus status;
    } cases[] = {
        {"empty", Bytes{}, LoadStatus::Missing},
        {"negative length", negative, LoadStatus::Damaged},
        {"huge length", huge, LoadStatus::Damaged},
        {"no DISABIL", no_disabil, LoadStatus::Missing},
        {"empty ILXFILE", empty_image, LoadStatus::Missing},
        {"empty DISABIL", empty_disabil, LoadStatus::Missing},
        {"cut inside DISABIL", Bytes(good.begin(), good.end() - 1), LoadStatus::Damaged},
        {"cut inside a header", Bytes(good.begin(), good.begin() + 5), LoadStatus::Damaged},
    };
    for (const auto& c : cases) {
        DisabilityIllustration d = marked();
        EXPECT_EQ(ill_parse_disability(c.file, d).status, c.status) << c.what;
        // Compares all 3364 bytes, so a block copied before the failure was noticed, or a file
        // name cleared too early, shows up here.
        EXPECT_EQ(d, marked()) << c.what;
    }
}

TEST(Disability, TheNamedLoaderAddsTheExtension) {
    fixtures::TempDir dir;
    dir.write("2B3C4D5E.ASD", fixtures::old_asd_disability_file(fixtures::sample_life(45),
                                                                fixtures::sample_disability()));
    // The longer spelling takes 12 of the 13 bytes of the name field. Both must open the same
    // file, and the name must come back as given, although a plain parse clears it.
    for (const char* name : {"2B3C4D5E", "2B3C4D5E.ASD"}) {
        DisabilityIllustration d;
        d.set_directory(dir.dir());
        d.set_file_name(name);
        EXPECT_TRUE(ill_load_disability_named(d)) << name;
        EXPECT_EQ(d.issue_age(), 45);
        EXPECT_EQ(d.directory(), dir.dir());
        EXPECT_EQ(d.file_name(), name);
    }
    DisabilityIllustration d;
    d.set_directory(dir.dir());
    d.set_file_name("OTHER");
    // A file that is not there gives CannotOpen; Missing is the status for a file that lacks a
    // required block.
    EXPECT_EQ(ill_load_disability_named(d).status, LoadStatus::CannotOpen);
    EXPECT_EQ(d.file_name(), "OTHER");
}

} // namespace
} // namespace qrv
