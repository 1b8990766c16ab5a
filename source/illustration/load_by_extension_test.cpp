/*
 * Checks that the loader picked by a path's last four characters yields the same life illustration
 * from four file formats, and that other endings change nothing. One sample is written to a
 * temporary directory in the four forms, each is read back into a record whose names are already
 * set, and the result is compared with the sample field by field.
 */
#include "source/illustration/load_by_extension.h"

#include <gtest/gtest.h>

#include "source/fixtures/illustration_writers.h"
#include "source/fixtures/sample_case.h"
#include "source/fixtures/temp_dir.h"
#include "source/illustration/ilx_format.h"

namespace qrv {
namespace {

TEST(LoadByExtension, EachFormatLoadsTheSameIllustration) {
    fixtures::TempDir dir;
    const PolicyIllustration life = fixtures::sample_life();
    dir.write("A.ilx", ill_encode_ilx(life, false));
    dir.write("A.Asd", fixtures::asd_policy_file(life));
    dir.write("A.AST", fixtures::ast_policy_file(life));
    dir.write("A.adt", fixtures::adt_file(life, 0));
    for (const char* name : {"A.ilx", "A.Asd", "A.AST", "A.adt"}) {
        PolicyIllustration p;
        // These names differ from the file being read, so a reader that replaced them would be
        // noticed.
        p.Directory.set("C:\\CASE\\");
        p.FileName.set("OLD.ILX");
        ASSERT_TRUE(ill_load_by_extension(dir.file(name), p, Messages::Show)) << name;
        EXPECT_EQ(p.Directory.view(), "C:\\CASE\\") << name;
        EXPECT_EQ(p.FileName.view(), "OLD.ILX") << name;
        EXPECT_EQ(p.Client.Name, life.Client.Name) << name;
        EXPECT_EQ(p.FaceAmount, life.FaceAmount) << name;
        for (std::size_t k = 0; k < kIllustrationYears; ++k) {
            EXPECT_EQ(p.Years[k], life.Years[k]) << name << " " << k;
            EXPECT_EQ(p.Loans[k], life.Loans[k]) << name << " " << k;
        }
        // Everything behind the illustrated years is zero.
        for (std::size_t k = 25; k < kIllustrationYears; ++k) {
            EXPECT_EQ(p.Dividends[k], 0);
            EXPECT_EQ(p.SecondLoans[k], 0);
            EXPECT_EQ(p.SecondWithdrawals[k], 0);
            EXPECT_EQ(p.Values4[k], 0);
        }
    }
}

TEST(LoadByExtension, OtherEndingsLoadNothing) {
    fixtures::TempDir dir;
    // The content is a valid ILX encoding, so only the ending can be the reason for the refusal.
    dir.write("A.TXT", ill_encode_ilx(fixtures::sample_life(), false));
    const PolicyIllustration before = fixtures::sample_life(20, 2);
    // The last three paths are shorter than the four characters compared, which covers the
    // short-path case.
    for (const std::string& path :
         {dir.file("A.TXT"), std::string("ILX"), std::string(""), std::string(".IL")}) {
        PolicyIllustration p = before;
        const LoadResult r = ill_load_by_extension(path, p, Messages::Show);
        EXPECT_EQ(r.status, LoadStatus::NotHandled) << path;
        EXPECT_EQ(p, before);
    }
}

} // namespace
} // namespace qrv
