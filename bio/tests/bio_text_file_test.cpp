// The biography text file: the bytes written, the round trip, and damaged files.
#include "bio/bio_text_file.h"

#include <gtest/gtest.h>

namespace qrv::bio {
namespace {

// One entry for each section kind: 0 name, 1 designations, 2 heading, 3 detail. A rectangle is
// held as top, left, bottom, right, but the file prints left, top, right, bottom, so {6, 330, 54,
// 631} comes out as "330 6 631 54" in the expected bytes.
const std::array<KindLayout, 4> kVga = {{
    {"ROMABV24.GFT", {6, 330, 54, 631}},
    {"ROMABV16.GFT", {55, 330, 71, 631}},
    {"ROMABV24.GFT", {83, 330, 131, 631}},
    {"ROMABV18.GFT", {132, 350, 474, 631}},
}};

std::vector<std::uint8_t> bytes_of(const std::string& s) {
    return {s.begin(), s.end()};
}
std::string text_of(const std::vector<std::uint8_t>& b) {
    return {b.begin(), b.end()};
}

// Six 0xAE lines come first, then each written section has a 0xAF header, its text and a closing
// CR LF with "~". The empty designations still get a header and an empty body, because the reader
// numbers sections by the order of their headers alone. The 0xFF in the detail turns into CR LF
// and ".".
TEST(BioTextFile, WritesSectionsInTheirFileLayout) {
    BioSectionStore doc;
    doc.text[0] = "Pat Agent";
    doc.text[2] = "Career";
    doc.text[3] = "Twenty years\xFF"
                  "in the field";
    const std::string expected = "\xAE Pat Agent\r\n"
                                 "\xAE VGA  VERSION 3\r\n"
                                 "\xAE ROMABV24.GFT 330 6 631 54\r\n"
                                 "\xAE ROMABV16.GFT 330 55 631 71\r\n"
                                 "\xAE ROMABV24.GFT 330 83 631 131\r\n"
                                 "\xAE ROMABV18.GFT 350 132 631 474\r\n"
                                 "\xAF ROMABV24.GFT 330 6 631 54\r\n"
                                 "Pat Agent\r\n~"
                                 "\xAF ROMABV16.GFT 330 55 631 71\r\n"
                                 "\r\n~"
                                 "\xAF ROMABV24.GFT 330 83 631 131\r\n"
                                 "Career\r\n~"
                                 "\xAF ROMABV18.GFT 350 132 631 474\r\n"
                                 "Twenty years\r\n.in the field\r\n~";
    EXPECT_EQ(text_of(bio_format_file(doc, "VGA", kVga)), expected);
}

TEST(BioTextFile, BreakMarkersAndPagesWritten) {
    BioSectionStore doc;
    doc.text[3] = "A\r\rB";
    doc.text[7] = "Word\xFE"
                  "split";
    const std::string out = text_of(bio_format_file(doc, "CGA", kVga));
    EXPECT_NE(out.find("\xAE CGA  VERSION 3\r\n"), std::string::npos);
    // Each hard break writes its own CR LF and "!", so two in a row leave a line that holds only
    // the marker. A 0xFE is written with "~", the same marker that closes a section.
    EXPECT_NE(out.find("A\r\n!\r\n!B\r\n~"), std::string::npos);
    EXPECT_NE(out.find("Word\r\n~split\r\n~"), std::string::npos);
    // Name, designations, pair 2-3 and pair 6-7: six section headers.
    std::size_t headers = 0;
    // The blank pair 4-5 gets no headers, while the empty headings 2 and 6 are written because
    // their details hold text: 2 + 2 + 2 = 6.
    for (char c : out) {
        headers += c == '\xAF' ? 1 : 0;
    }
    EXPECT_EQ(headers, 6u);
}

TEST(BioTextFile, RoundTripGivesTheTextsBackWithSoftBreaksUndone) {
    BioSectionStore doc;
    doc.text[0] = "Pat\rAgent";
    doc.text[1] = "CLU, ChFC";
    doc.text[2] = "Career";
    // The literals are split after a hex escape because the escape would swallow a following hex
    // digit, such as the "f" of "five". The text "!.~" right after a break checks that only the
    // first character after a line end is read as a marker.
    doc.text[3] = "one two\xFF"
                  "three\rfour\xFE"
                  "five\r\r!.~ marks";
    doc.text[4] = "Education";
    doc.text[5] = "";
    BioSectionStore back;
    bio_parse_file(bio_format_file(doc, "VGA", kVga), back);
    EXPECT_EQ(back.text[0], "Pat\rAgent");
    EXPECT_EQ(back.text[1], "CLU, ChFC");
    EXPECT_EQ(back.text[2], "Career");
    EXPECT_EQ(back.text[3], "one two three\rfourfive\r\r!.~ marks");
    EXPECT_EQ(back.text[4], "Education");
    EXPECT_EQ(back.text[5], "");
    for (int k = 6; k < kSectionCount; ++k) {
        EXPECT_EQ(back.text[k], "") << k;
    }
}

TEST(BioTextFile, DamagedAndForeignFiles) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::pair<int, std::string>> sections; // the non-empty ones
    };
    // Eleven headers with the same layout line, so only their order can decide which section each
    // text lands in; S10 has no section left.
    std::string eleven;
    for (int i = 0; i < 11; ++i) {
        eleven += "\xAF F 0 0 0 0\r\nS" + std::to_string(i) + "\r\n~";
    }
    const std::string long_line(300, 'x');
    // Worked numbers: the two long lines join to 300 + 1 + 300 = 601 characters, of which 511
    // stay, that is 210 of the second line. The NUL case passes its length of 19, since a plain
    // literal would end at the NUL.
    const Case cases[] = {
        {"empty file", "", {}},
        {"stray text before the first header is ignored",
         "stray\r\n!more\r\n~\xAF F 0 0 0 0\r\nName\r\n~",
         {{0, "Name"}}},
        {"from the eleventh header on everything is ignored",
         eleven,
         {{0, "S0"},
          {1, "S1"},
          {2, "S2"},
          {3, "S3"},
          {4, "S4"},
          {5, "S5"},
          {6, "S6"},
          {7, "S7"},
          {8, "S8"},
          {9, "S9"}}},
        {"a file cut inside a section keeps what was there",
         "\xAF F 0 0 0 0\r\nName\r\n~\xAF F 0 0 0 0\r\nCLU\r\n!Chf",
         {{0, "Name"}, {1, "CLU\rChf"}}},
        {"a line end at the very end of the file has no marker",
         "\xAF F 0 0 0 0\r\nName\r\n",
         {{0, "Name"}}},
        {"a line longer than 255 characters is kept whole",
         "\xAF F 0 0 0 0\r\n" + long_line + "\r\n.y\r\n~",
         {{0, long_line + " y"}}},
        {"a section stops at 511 characters",
         "\xAF F 0 0 0 0\r\n" + long_line + "\r\n." + long_line + "\r\n~",
         {{0, (long_line + " " + long_line).substr(0, 511)}}},
        {"bare LF line ends read like CR LF", "\xAF F 0 0 0 0\nA\n!B\n~", {{0, "A\rB"}}},
        {"an unknown marker drops the break", "\xAF F 0 0 0 0\r\nA\r\nzB\r\n~", {{0, "AB"}}},
        {"NUL bytes are left out", std::string("\xAF F 0 0 0 0\r\nA\0B\r\n~", 19), {{0, "AB"}}},
        {"a heading with an empty detail",
         "\xAF F\r\nN\r\n~\xAF F\r\n\r\n~\xAF F\r\nCareer\r\n~"
         "\xAF F\r\n\r\n~",
         {{0, "N"}, {2, "Career"}}},
    };
    for (const Case& c : cases) {
        BioSectionStore doc;
        // Old content in a section the file does not mention must be gone after parsing.
        doc.text[9] = "left over";
        bio_parse_file(bytes_of(c.file), doc);
        BioSectionStore expected;
        // Sections the case does not list stay empty in the expected store, so the loop below also
        // checks that nothing landed in a wrong section.
        for (const auto& [k, s] : c.sections) {
            expected.text[k] = s;
        }
        for (int k = 0; k < kSectionCount; ++k) {
            EXPECT_EQ(doc.text[k], expected.text[k]) << c.what << ", section " << k;
        }
    }
}

} // namespace
} // namespace qrv::bio
