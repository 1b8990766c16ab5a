/*
 * Reads only the parts of a driver file that a list needs, and orders and searches such a list by
 * printer name. Reading goes in two steps: the fixed head at offset 0, then the description block
 * at the offset which the decoded head gives. The letter search depends on the order set by the
 * comparison, since it stops at the first initial that is high enough.
 */
#include "lib/printer/driver_files.h"

#include <cctype>
#include <cstdio>

#include "platform/dos/dos_file.h"

namespace qrv {

std::optional<DriverFileDescription> prn_read_description(std::string_view dos_path) {
    dos::File f = dos::open(dos_path, dos::Access::read);
    if (!f) {
        return std::nullopt;
    }
    std::uint8_t head[kImageHeadSize];
    if (f.read(head, sizeof head) != static_cast<long>(sizeof head) || head[0] != kImageFirstByte) {
        return std::nullopt;
    }
    DriverFileDescription d;
    d.descriptor = decode_descriptor(std::span(head).subspan<3>());
    const std::uint16_t offset = d.descriptor.description_offset;
    std::uint8_t block[kDescriptionSize];
    // An offset below 158 would place the block inside the head itself. A file that ends early
    // shows up as a short read.
    if (offset < kImageHeadSize || f.seek(offset, SEEK_SET) != offset ||
        f.read(block, sizeof block) != static_cast<long>(sizeof block)) {
        return std::nullopt;
    }
    auto texts = parse_description(block);
    if (!texts) {
        return std::nullopt;
    }
    d.texts = std::move(*texts);
    return d;
}

int prn_compare_names(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::toupper(static_cast<unsigned char>(a[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    // With one name a prefix of the other the shorter comes first: "Laser" against "LASER II"
    // gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::size_t prn_letter_index(const std::vector<std::string>& names, char letter) {
    if (names.empty()) {
        return 0;
    }
    const int wanted = std::toupper(static_cast<unsigned char>(letter));
    for (std::size_t i = 0; i < names.size(); ++i) {
        // An empty name counts as 0, below each letter, which fits its place at the front of the
        // sorted list. With initials A, E, E, P the letter H selects index 3, and so does Z.
        const int initial =
            names[i].empty() ? 0 : std::toupper(static_cast<unsigned char>(names[i][0]));
        if (initial >= wanted) {
            return i;
        }
    }
    return names.size() - 1;
}

} // namespace qrv
