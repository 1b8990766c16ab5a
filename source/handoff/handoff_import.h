// Import of the files an illustration system leaves under the hand-off name C_AUTO_C: the newest
// hand-off life illustration is loaded, the hand-off disability illustration is loaded, and every
// hand-off file met is renamed to a unique time-stamped name so that it is neither overwritten
// by the next illustration run nor imported again.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "source/handoff/case_illustrations.h"
#include "source/illustration/load_result.h"

namespace qrv {

// "%s%08lX.%.3s" of a prefix, the time (seconds since 1970 UTC as unsigned 32 bits) and an
// extension.
std::string ill_unique_name(std::string_view prefix, std::uint32_t seconds,
                            std::string_view extension);

// Renames directory + name to a unique name of the same extension (`extension`, three letters)
// in the same directory. The name of `seconds` is tried first; when it is taken the next free one
// is used, so no file is ever replaced. Returns the new name, none when the rename failed.
std::optional<std::string> rename_to_unique(std::string_view directory, std::string_view name,
                                            std::string_view extension, std::uint32_t seconds);

// The first line of the box that names the hand-off files that load as nothing.
inline constexpr const char* kHandoffUnreadableText = "These hand-off files could not be loaded:";

struct HandoffPolicyResult {
    bool loaded = false;
    // One box for every hand-off file that loads as nothing (neither as a life nor as a
    // disability illustration): the text above and their names ("C_AUTO_C.AST, .ADT").
    std::optional<Notice> notice;
};

// Looks in the illustration's Directory for C_AUTO_C.ASD, .AST, .ILX and .ADT and tries them
// newest first (on equal times in that order) until one loads as a life illustration; that one
// and every older one are renamed to unique names. A newer file that did not load keeps its
// name: the disability hand-off (C_AUTO_C.ASD in the old block layout) for its own import, a
// file that loads as nothing to be named in the notice. Without any hand-off file and with no
// FileName yet, the newest loadable illustration of the directory is loaded.
HandoffPolicyResult ill_import_handoff_policy(PolicyIllustration& ill,
                                              std::string_view data_directory,
                                              std::uint32_t now_seconds);

// Searches a directory holding `file_name` along a search template (the suite's path search);
// returns the directory with its trailing separator.
using PathSearch = std::function<std::optional<std::string>(
    std::string_view file_name, std::string_view search_template, std::string_view what)>;

// The directory of the disability illustrations: the case's disability directory when set, else
// the directory where `path_search` finds `file_name` under "Illustration File" with the template
// "EWQCBA" (followed by "U" when asking), which becomes the case's disability directory. When not
// found and asking, the disability directory becomes the program's drive + "\VORAND\".
bool ill_find_illustration_dir(CaseIllustrations& c, std::string_view file_name, std::string& path,
                               bool ask, const PathSearch& path_search,
                               std::string_view program_directory);

// Imports C_AUTO_C.ASD of the disability directory into the case's disability illustration, or,
// when no directory is found, the newest disability illustration of the life's issue age. An
// output destination above 3 becomes 1 (LPT1).
void ill_import_handoff_disability(CaseIllustrations& c, std::int16_t& output_destination,
                                   const PathSearch& path_search,
                                   std::string_view program_directory,
                                   std::string_view data_directory, std::uint32_t now_seconds);

} // namespace qrv
