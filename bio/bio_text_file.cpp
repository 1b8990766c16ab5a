/*
 * Converts the ten sections of a biography to the bytes of its text file and back. Writing turns
 * each break code in a section into a line end plus a marker byte, and reading splits at line ends
 * and consumes that marker to decide how two lines join. The two directions are not symmetrical:
 * soft breaks are layout only and come back as a plain space or as nothing.
 */
#include "bio/bio_text_file.h"

#include <string_view>

namespace qrv::bio {

namespace {

constexpr std::uint8_t kNameMark = 0xAE;
constexpr std::uint8_t kSectionMark = 0xAF;

// Callers build their text with bare LF, and this is the one place that makes it CR LF.
void put(std::vector<std::uint8_t>& out, std::string_view s) {
    for (char c : s) {
        if (c == '\n') {
            out.push_back(13);
            out.push_back(10);
        } else {
            out.push_back(static_cast<std::uint8_t>(c));
        }
    }
}

std::string kind_line(char mark, const KindLayout& k) {
    std::string s(1, mark);
    s += " " + k.font + " " + std::to_string(k.rect.left) + " " + std::to_string(k.rect.top) + " " +
         std::to_string(k.rect.right) + " " + std::to_string(k.rect.bottom) + "\n";
    return s;
}

} // namespace

void bio_format_section(std::vector<std::uint8_t>& out, const BioSectionStore& doc, int k,
                        const KindLayout& kind) {
    put(out, kind_line(static_cast<char>(kSectionMark), kind));
    std::string body;
    for (char c : doc.text[k]) {
        if (c == kHardBreak) {
            body += "\n!";
        } else if (c == kSoftSpace) {
            body += "\n.";
        } else if (c == kSoftInWord) {
            body += "\n~";
        } else {
            body += c;
        }
    }
    // No line end follows this last marker, so the next section mark comes directly after "~". The
    // reader consumes the marker and then finds the mark at the start of its next line. "Hello", a
    // soft space and "world" give Hello CR LF .world CR LF ~, which reads back as "Hello world".
    body += "\n~";
    put(out, body);
}

std::vector<std::uint8_t> bio_format_file(const BioSectionStore& doc, const std::string& display,
                                          const std::array<KindLayout, 4>& kinds) {
    std::vector<std::uint8_t> out;
    const std::string mark(1, static_cast<char>(kNameMark));
    put(out, mark + " " + bio_flatten_name(doc) + "\n");
    put(out, mark + " " + display + "  VERSION 3\n");
    for (const KindLayout& k : kinds) {
        put(out, kind_line(static_cast<char>(kNameMark), k));
    }
    for (int first = 0; first < kSectionCount; first += 2) {
        // Sections go out in pairs, so one with text brings along its empty partner. The first
        // pair is written even when empty. Headers carry no section number; the reader just counts
        // them.
        if (first == 0 || !doc.text[first].empty() || !doc.text[first + 1].empty()) {
            bio_format_section(out, doc, first, kinds[bio_section_kind(first)]);
            bio_format_section(out, doc, first + 1, kinds[bio_section_kind(first + 1)]);
        }
    }
    return out;
}

void bio_parse_file(std::span<const std::uint8_t> bytes, BioSectionStore& doc) {
    for (auto& s : doc.text) {
        s.clear();
    }
    // Text form: CR LF reads as LF.
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR stays in the text.
        if (bytes[i] == 13 && i + 1 < bytes.size() && bytes[i + 1] == 10) {
            continue;
        }
        text += static_cast<char>(bytes[i]);
    }
    int index = -1;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t lf = text.find('\n', pos);
        const bool has_end = lf != std::string::npos;
        const std::string_view line =
            std::string_view(text).substr(pos, (has_end ? lf : text.size()) - pos);
        pos = has_end ? lf + 1 : text.size();
        const auto first = static_cast<std::uint8_t>(line.empty() ? '\n' : line[0]);
        // Header lines have no marker after their line end, so both header cases must continue
        // before the marker is consumed.
        if (first == kNameMark) {
            continue;
        }
        if (first == kSectionMark) {
            if (++index >= kSectionCount) {
                return;
            }
            continue;
        }
        // The byte after the line end tells what the break was.
        int marker = -1;
        if (has_end && pos < text.size()) {
            marker = static_cast<unsigned char>(text[pos]);
            ++pos;
        }
        // Tested after the marker is consumed, so that stray lines ahead of the first section
        // still advance past theirs.
        if (index < 0) {
            continue;
        }
        std::string piece;
        for (char c : line) {
            if (c != '\0') { // a NUL would end the section's text
                piece += c;
            }
        }
        // "~" and unknown markers add nothing, which joins the two halves of a split word.
        if (marker == '!') {
            piece += kHardBreak;
        } else if (marker == '.') {
            piece += ' ';
        }
        std::string& s = doc.text[index];
        // The inner min keeps the unsigned subtraction from wrapping. With 500 characters stored
        // and a piece of 20, only 11 are taken, which gives the limit of 511.
        s += piece.substr(0, kSectionMax - std::min(s.size(), kSectionMax));
    }
}

} // namespace qrv::bio
