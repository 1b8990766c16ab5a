// Opening the character devices (internal to platform/dos; dos::open reaches them by name).
#pragma once

#include "platform/dos/dos_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace qrv::dos::detail {

// Opens a device by its canonical name ("LPT1", "CON", ...). Sets the error on failure.
File open_device(const std::string& device, Access access);

// Splits the "program args" of a "|program args" setting into its words: blanks separate
// words; double quotes group blanks into a word and are removed.
std::vector<std::string> split_command(std::string_view command);

// Where a device goes when its QRV_ variable is unset: "|lp" (LPT1 with lp on the PATH) or
// the DOS path of "NAME.PRN" in the data directory.
std::string default_device_target(const std::string& device);

} // namespace qrv::dos::detail
