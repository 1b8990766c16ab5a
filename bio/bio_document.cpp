/*
 * Tidies the biography's section texts after loading and before saving. Pages are heading and
 * detail pairs in one array of strings, and the functions change that array in place. Restoring
 * puts the fixed headings back and sorts the loaded details under them; dropping blank pages does
 * the reverse, clearing unused headings and closing the gaps through bio_compact_pages. The name
 * section has its own path: trimming, a default, and flattening to one line.
 */
#include "bio/bio_document.h"

#include <algorithm>
#include <utility>

namespace qrv::bio {

// Each heading holds exactly one hard break and so takes two lines; bio_heading_matches skips the
// break when comparing.
const std::array<std::string_view, kPageCount> BIO_DEFAULT_HEADINGS = {
    "\rCareer", "\rEducation", "Civic and \rCommunity Activities", "What You Can\rExpect From Me"};

namespace {

// Taking an unsigned char makes the soft breaks arrive as 254 and 255 even where char is signed,
// so they fall outside the range.
bool visible(unsigned char c) {
    return c >= 33 && c <= 126;
}

bool blank_text(std::string_view s) {
    return std::none_of(s.begin(), s.end(), [](char c) { return visible(c); });
}

} // namespace

bool bio_section_is_blank(const BioSectionStore& doc, int k) {
    return blank_text(doc.text[k]);
}

bool bio_page_is_blank(const BioSectionStore& doc, int page) {
    return bio_section_is_blank(doc, heading_section(page)) &&
           bio_section_is_blank(doc, detail_section(page));
}

bool bio_heading_matches(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    // The byte at an index past the end is the text's terminator (0).
    auto at = [](std::string_view s, std::size_t k) -> int {
        return k < s.size() ? static_cast<unsigned char>(s[k]) : 0;
    };
    auto skip = [&](std::string_view s, std::size_t& k) {
        while (k < s.size() && !visible(s[k])) {
            ++k;
        }
    };
    for (;;) {
        skip(a, i);
        skip(b, j);
        const int ca = at(a, i);
        const int cb = at(b, j);
        // Stops at the first difference or at the last byte of either text, and the pair just
        // compared decides. For "Career" and "Careers" that pair is the final "r" of the first, so
        // they match.
        if (ca == 0 || cb == 0 || ca != cb || at(a, i + 1) == 0 || at(b, j + 1) == 0) {
            return ca == cb && ca != 0;
        }
        ++i;
        ++j;
    }
}

void bio_restore_headings(BioSectionStore& doc) {
    std::array<std::string, kPageCount> loaded_heading;
    std::array<std::string, kPageCount> loaded_detail;
    // All pages are taken out before any detail is put back, because a detail may belong to a page
    // with a different index.
    for (int i = 0; i < kPageCount; ++i) {
        loaded_heading[i] = std::move(doc.text[heading_section(i)]);
        loaded_detail[i] = std::move(doc.text[detail_section(i)]);
        doc.text[heading_section(i)] = std::string(BIO_DEFAULT_HEADINGS[i]);
        doc.text[detail_section(i)].clear();
    }
    for (int j = 0; j < kPageCount; ++j) {
        for (int i = 0; i < kPageCount; ++i) {
            if (bio_heading_matches(loaded_heading[i], BIO_DEFAULT_HEADINGS[j])) {
                // Copied, not moved, since one loaded heading can match several defaults: "C" fits
                // both "\rCareer" and the civic page.
                doc.text[detail_section(j)] = loaded_detail[i];
            }
        }
    }
}

int bio_compact_pages(BioSectionStore& doc, int current, int& count) {
    int free_slot = -1;
    // With pages 0 and 2 blank and current 3, page 1 moves to 0 and page 3 to 1; two blanks lay
    // before the current page, so 1 is returned and count is 2.
    int adjusted = current;
    count = 0;
    for (int page = 0; page < kPageCount; ++page) {
        if (bio_page_is_blank(doc, page)) {
            if (free_slot < 0) {
                free_slot = page;
            }
            if (page < current) {
                --adjusted;
            }
            continue;
        }
        ++count;
        if (free_slot >= 0) {
            doc.text[heading_section(free_slot)] = std::move(doc.text[heading_section(page)]);
            doc.text[detail_section(free_slot)] = std::move(doc.text[detail_section(page)]);
            // A moved-from string has an unspecified value, so it is cleared to make the old slot
            // truly blank for the next move.
            doc.text[heading_section(page)].clear();
            doc.text[detail_section(page)].clear();
            ++free_slot;
        }
    }
    count = std::max(count, 1);
    return adjusted;
}

void bio_drop_blank_pages(BioSectionStore& doc) {
    for (int page = 0; page < kPageCount; ++page) {
        if (bio_section_is_blank(doc, detail_section(page))) {
            doc.text[heading_section(page)].clear();
        }
    }
    int count = 0;
    bio_compact_pages(doc, 0, count);
}

void bio_trim_section(BioSectionStore& doc, int k) {
    std::string& s = doc.text[k];
    auto line_end = [&](std::size_t i) { return s[i] == kHardBreak || s[i] == kSoftSpace; };
    auto shows = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Wider than visible(): bytes 128 to 253 also count as text here, so a line of accented
        // letters is not trimmed away.
        return u > 32 && u != 127 && c != kSoftInWord;
    };
    std::size_t first_start = std::string::npos; // start of the first non-blank line
    std::size_t last_end = 0;                    // where the last non-blank line ends
    std::size_t line_start = 0;
    bool line_shows = false;
    // Running one step past the last character closes a final line that has no break. For
    // "\r\rAnn\r\r" the kept range is 2 to 5, which is "Ann".
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || line_end(i)) {
            if (line_shows) {
                if (first_start == std::string::npos) {
                    first_start = line_start;
                }
                last_end = i;
            }
            line_start = i + 1;
            line_shows = false;
        } else if (shows(s[i])) {
            line_shows = true;
        }
    }
    if (first_start == std::string::npos) {
        s.clear();
        return;
    }
    s = s.substr(first_start, last_end - first_start);
}

std::string bio_flatten_name(const BioSectionStore& doc) {
    std::string out;
    for (char c : doc.text[kind_name]) {
        if (c == kSoftSpace) {
            // A hard break leaves no space behind: "Ann\rLee" becomes "AnnLee".
            out += ' ';
        } else if (c != kHardBreak && c != kSoftInWord) {
            out += c;
        }
    }
    return out;
}

void bio_default_name(BioSectionStore& doc, std::string_view agent_name) {
    // Trimming first lets a name made only of blank lines count as empty and take the default.
    bio_trim_section(doc, kind_name);
    if (doc.text[kind_name].empty()) {
        doc.text[kind_name] = std::string(agent_name.substr(0, kSectionMax));
    }
}

} // namespace qrv::bio
