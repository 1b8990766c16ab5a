// DOS file names: the 8.3 form, wildcard matching and the short aliases of host names.
// Pure functions on byte strings; nothing here touches the host.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qrv::dos {

// 'a'-'z' to upper case, every other byte unchanged.
char upper(char c);
std::string upper(std::string_view s);
bool iequal(std::string_view a, std::string_view b);

// True for a byte a DOS name may hold (letters, digits, ! # $ % & ' ( ) - @ ^ _ ` { } ~ and
// codes from 128).
bool is_name_char(unsigned char c);

// True when the text is a valid DOS name: 1-8 name characters, optionally '.' and 1-3 more.
// Case is not looked at (lower-case letters are accepted; DOS shows them upper-cased).
bool is_short_name(std::string_view name);

// The 11-byte directory form: name padded with blanks to 8, extension to 3; '*' fills the rest
// of its part with '?'. Parts longer than 8 and 3 are cut. Upper-cased.
std::string to_fcb(std::string_view name);

// DOS find matching: name and extension separately; '?' matches any character or a missing
// one; '*' the rest of its part. "*.*" matches everything, a pattern without a dot only names
// without an extension. Case is ignored.
bool wildcard_match(std::string_view pattern, std::string_view name);

// True when the text holds '*' or '?'.
bool has_wildcards(std::string_view s);

// Short names for the host names of one directory, index for index: a host name that is a
// valid DOS name keeps it upper-cased; the others (and later duplicates that differ only in
// case) get "BASE~N.EXT" with the lowest N that is free. The same list gives the same result.
std::vector<std::string> short_names(const std::vector<std::string>& host_names);

// The device a name stands for ("LPT1", "COM2", "CON", "NUL"; "PRN" and "AUX" as LPT1 and
// COM1), whatever its extension and case; empty when it is no device name.
std::string device_name(std::string_view file_name);

} // namespace qrv::dos
