// The biography text file (AGENTBIO.TXT, AGENTBIO.VGA): the name, a version line, the font and
// rectangle of each section kind, then each stored section as a header line and its text, with
// every line break written as a line end followed by a marker: "!" hard break, "." soft break at
// a space, "~" soft break inside a word; "~" on a line of its own ends the section.
//
// The file is in DOS text form: every line end is CR LF.
#pragma once

#include "bio/bio_document.h"
#include "bio/text_field.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qrv::bio {

// The font file and rectangle of one section kind, as the layout used them.
struct KindLayout {
    std::string font; // "ROMABV24.GFT"
    SectionRect rect;
};

// "VGA" or "CGA": the fonts the file was laid out with.
std::vector<std::uint8_t> bio_format_file(const BioSectionStore& doc, const std::string& display,
                                          const std::array<KindLayout, 4>& kinds);

// Appends one section (header, text with markers, end marker) in the file's text form.
void bio_format_section(std::vector<std::uint8_t>& out, const BioSectionStore& doc, int k,
                        const KindLayout& kind);

// Parses the file's bytes into the ten sections (all emptied first). Lines before the first
// section header and everything from an eleventh header on are ignored; each section keeps at
// most 511 characters.
void bio_parse_file(std::span<const std::uint8_t> bytes, BioSectionStore& doc);

} // namespace qrv::bio
