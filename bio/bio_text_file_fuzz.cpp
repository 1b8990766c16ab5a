// The biography text file reader on any bytes: it must stay within its ten sections of 511
// characters, and what it reads must survive writing and reading again.
#include "bio/bio_text_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qrv::bio::BioSectionStore doc;
    qrv::bio::bio_parse_file(std::span(data, size), doc);
    for (const std::string& s : doc.text) {
        if (s.size() > qrv::bio::kSectionMax || s.find('\0') != std::string::npos) {
            std::abort();
        }
    }
    const std::array<qrv::bio::KindLayout, 4> kinds{};
    qrv::bio::BioSectionStore again;
    qrv::bio::bio_parse_file(qrv::bio::bio_format_file(doc, "VGA", kinds), again);
    // The name and designations (always written) come back with soft breaks undone. A text
    // holding the header bytes 0xAE or 0xAF cannot be told from a header when read again, and
    // its damage reaches into the sections after it.
    for (int k = 0; k < 2; ++k) {
        if (doc.text[k].find_first_of("\xAE\xAF") != std::string::npos) {
            break;
        }
        std::string expect;
        for (char c : doc.text[k]) {
            if (c == static_cast<char>(0xFF)) {
                expect += ' ';
            } else if (c != static_cast<char>(0xFE) && c != '\n') {
                expect += c;
            }
        }
        if (again.text[k] != expect) {
            std::abort();
        }
    }
    return 0;
}
