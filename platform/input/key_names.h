// Names of keys as key scripts and test output spell them: Enter Esc Tab S-Tab Bksp Del Ins Home
// End PgUp PgDn Up Down Left Right F1-F10, C-A..C-Z (Ctrl with a letter), A-A..A-Z (Alt with a
// letter), C-PgUp C-PgDn C-Home C-End.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/input/key_word.h"

namespace qrv::input {

std::optional<KeyWord> key_by_name(std::string_view name);
// The word for a raw one-byte key code (1-255) as the library's readers would return it: codes
// below 128 are that character's key, codes from 128 the extended key with scan code - 128.
std::optional<KeyWord> key_by_code(int code);
// A readable name: the script name when the word has one, else "'c'" for a printable character,
// else the word in hex ("0x2E03").
std::string key_display_name(KeyWord w);

} // namespace qrv::input
