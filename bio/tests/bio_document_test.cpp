// The document's rules: heading comparison, heading restore, page compaction, trimming and the
// flattened name.
#include "bio/bio_document.h"

#include <gtest/gtest.h>

namespace qrv::bio {
namespace {

TEST(BioDocument, SectionKinds) {
    const int kinds[kSectionCount] = {0, 1, 2, 3, 2, 3, 2, 3, 2, 3};
    for (int k = 0; k < kSectionCount; ++k) {
        EXPECT_EQ(bio_section_kind(k), kinds[k]) << k;
    }
}

TEST(BioDocument, HeadingComparison) {
    struct Case {
        const char* loaded;
        const char* fixed;
        bool match;
    };
    const Case cases[] = {
        {"Career", "\rCareer", true},
        {"\r\rCareer", "\rCareer", true},
        {"Careers", "\rCareer", true}, // nothing follows the shorter text's last letter
        {"Career ", "Careers", false},
        {"Caree", "\rCareer", true},
        {"Carter", "\rCareer", false},
        {"", "\rCareer", false},
        {"   ", "\rCareer", false},
        {"Civic and\xFF"
         "Community Activities",
         "Civic and \rCommunity Activities", true},
        {"What You Can Expect From Me", "What You Can\rExpect From Me", true},
        {"Education", "\rCareer", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bio_heading_matches(c.loaded, c.fixed), c.match) << c.loaded;
    }
}

TEST(BioDocument, RestoredHeadingsTakeTheDetailOfTheMatchingLoadedPage) {
    BioSectionStore doc;
    // A file holding only the education page, as its first pair.
    doc.text[2] = "\rEducation";
    doc.text[3] = "State University";
    // A pair whose heading is no fixed heading is dropped.
    doc.text[4] = "Hobbies";
    doc.text[5] = "Sailing";
    // Two pairs naming the same page: the later one wins.
    doc.text[6] = "Career";
    doc.text[7] = "first";
    doc.text[8] = "Career";
    doc.text[9] = "second";
    bio_restore_headings(doc);
    for (int p = 0; p < kPageCount; ++p) {
        EXPECT_EQ(doc.text[heading_section(p)], BIO_DEFAULT_HEADINGS[p]);
    }
    EXPECT_EQ(doc.text[3], "second");
    EXPECT_EQ(doc.text[5], "State University");
    EXPECT_EQ(doc.text[7], "");
    EXPECT_EQ(doc.text[9], "");
}

TEST(BioDocument, CompactionMovesPagesUpAndAdjustsTheCurrentPage) {
    BioSectionStore doc;
    doc.text[heading_section(1)] = "H2";
    doc.text[detail_section(1)] = "D2";
    doc.text[detail_section(3)] = "D4";
    int count = 0;
    EXPECT_EQ(bio_compact_pages(doc, 3, count), 1); // pages 1 and 3 were blank and before it
    EXPECT_EQ(count, 2);
    EXPECT_EQ(doc.text[heading_section(0)], "H2");
    EXPECT_EQ(doc.text[detail_section(0)], "D2");
    EXPECT_EQ(doc.text[heading_section(1)], "");
    EXPECT_EQ(doc.text[detail_section(1)], "D4");
    EXPECT_TRUE(bio_page_is_blank(doc, 2));
    EXPECT_TRUE(bio_page_is_blank(doc, 3));

    BioSectionStore empty;
    EXPECT_EQ(bio_compact_pages(empty, 0, count), 0);
    EXPECT_EQ(count, 1); // at least one page
}

TEST(BioDocument, DroppingBlankPagesKeepsOnlyPagesWithDetail) {
    BioSectionStore doc;
    for (int p = 0; p < kPageCount; ++p) {
        doc.text[heading_section(p)] = std::string(BIO_DEFAULT_HEADINGS[p]);
    }
    doc.text[detail_section(2)] = "Rotary Club";
    doc.text[detail_section(1)] = " \r ";
    bio_drop_blank_pages(doc);
    EXPECT_EQ(doc.text[heading_section(0)], BIO_DEFAULT_HEADINGS[2]);
    EXPECT_EQ(doc.text[detail_section(0)], "Rotary Club");
    for (int p = 1; p < kPageCount; ++p) {
        EXPECT_TRUE(bio_page_is_blank(doc, p)) << p;
        EXPECT_EQ(doc.text[heading_section(p)], "") << p;
    }
}

TEST(BioDocument, TrimmingRemovesBlankLinesAroundTheText) {
    struct Case {
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"\rCareer", "Career"},
        {"\r \r  Career\r\r", "  Career"},
        {"a\r\rb\r", "a\r\rb"}, // blank lines within stay
        {"  \xFF"
         "a b\xFF  ",
         "a b"}, // 0xFF ends a line too
        {"ab\xFE"
         "cd",
         "ab\xFE"
         "cd"},             // 0xFE does not end a line
        {" \r\x7F\r ", ""}, // nothing but blanks and DEL
        {"", ""},
    };
    for (const Case& c : cases) {
        BioSectionStore doc;
        doc.text[3] = c.before;
        bio_trim_section(doc, 3);
        EXPECT_EQ(doc.text[3], c.after) << c.before;
    }
}

TEST(BioDocument, FlattenedAndDefaultName) {
    BioSectionStore doc;
    doc.text[0] = "Jane\xFF"
                  "Q. Agent\rof Springfield";
    EXPECT_EQ(bio_flatten_name(doc), "Jane Q. Agentof Springfield");
    doc.text[0] = "Bartholo\xFE"
                  "mew";
    EXPECT_EQ(bio_flatten_name(doc), "Bartholomew");

    doc.text[0] = "\r  \r";
    bio_default_name(doc, "Pat Agent");
    EXPECT_EQ(doc.text[0], "Pat Agent");
    doc.text[0] = "\rKim Seller\r";
    bio_default_name(doc, "Pat Agent");
    EXPECT_EQ(doc.text[0], "Kim Seller");
}

} // namespace
} // namespace qrv::bio
