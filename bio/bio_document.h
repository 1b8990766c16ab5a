// The biography document: ten sections (name, designations and four heading/detail pages) and
// the rules that tidy it after reading and before saving.
//
// Bytes inside a section text: 13 is a hard line break (typed Enter), 0xFF a soft break that
// stands in place of a space, 0xFE a soft break inserted inside a word (an extra byte, not in
// place of a character). Soft breaks are placed by the text field's layout.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace qrv::bio {

inline constexpr int kSectionCount = 10;
inline constexpr int kPageCount = 4;
// Characters a section holds at most (its 512-byte buffer less the terminator).
inline constexpr std::size_t kSectionMax = 511;

inline constexpr char kHardBreak = 13;
inline constexpr char kSoftSpace = static_cast<char>(0xFF);
inline constexpr char kSoftInWord = static_cast<char>(0xFE);

enum SectionKind : int { kind_name = 0, kind_designations = 1, kind_heading = 2, kind_detail = 3 };

// Section k of page p (p = 0..3): heading 2p + 2, detail 2p + 3.
constexpr int heading_section(int page) {
    return 2 * page + 2;
}
constexpr int detail_section(int page) {
    return 2 * page + 3;
}
constexpr int bio_section_kind(int k) {
    return k < 3 ? k : 2 + (k & 1);
}

// The fixed page headings ("\r" is the hard break).
extern const std::array<std::string_view, kPageCount> BIO_DEFAULT_HEADINGS;

struct BioSectionStore {
    std::array<std::string, kSectionCount> text;
};

// No character in "!".."~".
bool bio_section_is_blank(const BioSectionStore& doc, int k);
bool bio_page_is_blank(const BioSectionStore& doc, int page);

// The loaded heading a against the default heading b, skipping every byte outside 33..126; true
// also when one text is the other's prefix ("Career" matches "Careers"), never for an empty a.
bool bio_heading_matches(std::string_view a, std::string_view b);

// Sets the four fixed headings and re-attaches each loaded detail to the page whose heading
// matches its loaded heading (a later match overwrites an earlier one; no match drops it).
void bio_restore_headings(BioSectionStore& doc);

// Moves the non-blank pages up over the blank ones. Returns the current page adjusted for the
// blank pages that lay before it; count is the number of non-blank pages, at least 1.
int bio_compact_pages(BioSectionStore& doc, int current, int& count);

// Empties the heading of every page whose detail is blank, then compacts.
void bio_drop_blank_pages(BioSectionStore& doc);

// Removes the blank lines before the first and after the last non-blank line (lines end at 13
// or 0xFF; 0xFE does not end a line here). A section without a non-blank line becomes empty.
void bio_trim_section(BioSectionStore& doc, int k);

// Section 0 with 0xFF as a space and 13 and 0xFE dropped.
std::string bio_flatten_name(const BioSectionStore& doc);

// Trims the name; when it is then empty, puts the agent's name in.
void bio_default_name(BioSectionStore& doc, std::string_view agent_name);

} // namespace qrv::bio
