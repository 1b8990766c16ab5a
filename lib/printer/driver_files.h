// Driver files (.QRD) as the printer chooser sees them: the description of a file, the order of
// the list, and the selection by a typed letter.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/printer/driver_image.h"

namespace qrv {

struct DriverFileDescription {
    PrinterDescriptor descriptor;
    DescriptionTexts texts;
};

// The descriptor and description block of a driver file by its DOS path; nothing when the file
// cannot be read, its first byte is not 0xE9, it is too short for the descriptor and the
// 245-byte description, or the description's texts are not terminated inside the block.
std::optional<DriverFileDescription> prn_read_description(std::string_view dos_path);

// The chooser's order: printer names without regard to case (negative, 0, positive).
int prn_compare_names(std::string_view a, std::string_view b);

// The item a typed letter selects in a list sorted by prn_compare_names: the first whose initial
// (upper-cased) is not below the letter, the last item when every initial is below it.
std::size_t prn_letter_index(const std::vector<std::string>& names, char letter);

} // namespace qrv
