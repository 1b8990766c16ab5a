// .ILX: the fixed binary layout of a life illustration, read from illustration systems and
// written by the values editor. The third value of a stored year row holds withdrawals plus
// loans; the reader splits them again.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "source/illustration/load_result.h"
#include "source/illustration/policy_illustration.h"

namespace qrv {

constexpr std::size_t kIlxHeaderSize = 160;

// Parses a whole .ILX file. On success `ill` gets the illustration with its Directory and
// FileName kept; on failure `ill` is unchanged.
LoadResult ill_parse_ilx(std::span<const std::uint8_t> file, PolicyIllustration& ill,
                         Messages messages);

// Reads the .ILX file at `path`. A file that cannot be opened loads nothing and shows nothing.
LoadResult ill_read_ilx(std::string_view path, PolicyIllustration& ill, Messages messages);

// The bytes the writer stores for a work copy: options word 3 with `modified_endowment`, else
// 1; plan kind 0; the non-empty rows of at most 100 - issue age years (never more than 100).
std::vector<std::uint8_t> ill_encode_ilx(const PolicyIllustration& work, bool modified_endowment);

// "%08lX.%.3s" of the time (seconds since 1970 UTC, taken as unsigned 32 bits) and extension.
std::string ill_ilx_name(std::uint32_t seconds, std::string_view extension);

// The current time as the unsigned 32-bit seconds the new file names are made from.
std::uint32_t current_name_seconds();

// True when the name ends in "ILX" (last three characters, ignoring case).
bool ill_is_ilx_name(std::string_view file_name);

enum class IlxTarget { Replace, NewName };

struct IlxSaveResult {
    bool written = false;
    std::optional<Notice> notice; // "Unable to write illustration data." and the system text
};

// Saves the work copy into its Directory: over Directory + FileName (Replace) or under a new
// time-stamped name (NewName; when that name exists the next free one is taken). The file is
// written beside its final name and renamed into place. On success the work copy's FileName
// names the file written.
IlxSaveResult ill_save_ilx(PolicyIllustration& work, bool modified_endowment, IlxTarget target,
                           std::uint32_t now_seconds);

} // namespace qrv
