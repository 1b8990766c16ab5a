/*
 * Takes over the C_AUTO_C files: the life import ranks them by age, loads the first that reads as
 * a life illustration and renames it and the ones after it, while the disability import finds its
 * directory, renames C_AUTO_C.ASD and loads it under the new name. Both run inside a TrapScope and
 * catch TrapAbort, so an abort ends only the import. The life import leaves a disability file it
 * meets before a successful load under its hand-off name, which the disability import looks for
 * afterwards. Each falls back to a newest-file loader, under its own condition.
 */
#include "source/handoff/handoff_import.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "lib/trap/trap.h"
#include "source/handoff/dir_scan.h"
#include "source/handoff/newest_loaders.h"
#include "source/illustration/host_files.h"
#include "source/illustration/ilx_format.h"
#include "source/illustration/load_by_extension.h"
#include "source/old_asd/disability_illustration.h"

namespace qrv {

namespace {

constexpr std::string_view kHandoffBase = "C_AUTO_C.";
// The sequence matters: it decides which file is tried first when dates and times are equal.
constexpr std::array<std::string_view, 4> kHandoffExtensions = {"ASD", "AST", "ILX", "ADT"};

std::string extension_of(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

} // namespace

std::string ill_unique_name(std::string_view prefix, std::uint32_t seconds,
                            std::string_view extension) {
    return std::string(prefix) + ill_ilx_name(seconds, extension);
}

// Counts up from seconds until a name is free: with 2B3C4D5E.ILX taken, the file becomes
// 2B3C4D5F.ILX. It gives up after 1000 names.
std::optional<std::string> rename_to_unique(std::string_view directory, std::string_view name,
                                            std::string_view extension, std::uint32_t seconds) {
    const std::string from = host_path(join_path(directory, name));
    constexpr int kAttempts = 1000;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string unique =
            ill_unique_name("", seconds + static_cast<std::uint32_t>(attempt), extension);
        const std::string to = host_path(join_path(directory, unique));
        if (file_exists(to)) {
            continue;
        }
        if (rename_no_replace(from, to).empty()) {
            return unique;
        }
        // A failed rename with the target now present means the name was taken since the check
        // above, so the next one is tried.
        if (!file_exists(to)) {
            return std::nullopt; // the rename itself failed
        }
    }
    return std::nullopt;
}

HandoffPolicyResult ill_import_handoff_policy(PolicyIllustration& ill,
                                              std::string_view data_directory,
                                              std::uint32_t now_seconds) {
    HandoffPolicyResult result;
    // Under its own recovery point: a critical error answered by an abort ends the import with
    // nothing more loaded, and the program goes on.
    const TrapScope recovery;
    try {
        // Copied before any load, so the paths below do not depend on what loading does to the
        // record.
        const std::string dir = ill.Directory.str();
        // The hand-off files in their order of preference, then newest first (a tie keeps that
        // order).
        std::vector<DirEntry> found;
        for (const std::string_view ext : kHandoffExtensions) {
            if (const auto entry = find_entry(dir, std::string(kHandoffBase) + std::string(ext))) {
                found.push_back(*entry);
            }
        }
        std::stable_sort(found.begin(), found.end(), is_newer);
        std::vector<std::string> unreadable;
        for (const DirEntry& file : found) {
            const std::string path = join_path(dir, file.name);
            if (!result.loaded) {
                // Loads silently because failures are gathered into the single notice below.
                if (ill_load_by_extension(path, ill, Messages::Silent)) {
                    result.loaded = true;
                    const auto renamed =
                        rename_to_unique(dir, file.name, extension_of(file.name), now_seconds);
                    // A failed rename leaves the name pointing at the file as it is.
                    ill.FileName.set(renamed ? *renamed : file.name);
                    continue;
                }
                // The disability hand-off shares the name C_AUTO_C.ASD: its own import takes
                // and renames it.
                const auto scratch = std::make_unique<DisabilityIllustration>();
                // This load only tests whether the file is a disability illustration; the scratch
                // record is then dropped.
                if (!ill_load_disability(path, *scratch)) {
                    unreadable.push_back(file.name);
                }
                continue;
            }
            // Older than the one loaded: renamed, so that it never comes back.
            rename_to_unique(dir, file.name, extension_of(file.name), now_seconds);
        }
        if (!unreadable.empty()) {
            std::string names = unreadable.front();
            for (std::size_t i = 1; i < unreadable.size(); ++i) {
                // Later names shrink to their extension, since they share the base: "C_AUTO_C.AST"
                // and "C_AUTO_C.ADT" become "C_AUTO_C.AST, .ADT".
                names += ", " + unreadable[i].substr(unreadable[i].rfind('.'));
            }
            result.notice = Notice{kHandoffUnreadableText, names, false};
        }
        // A hand-off file that is present but does not load also rules out this fallback.
        if (found.empty() && ill.FileName.empty()) {
            result.loaded = ill_load_newest_policy(ill, data_directory);
        }
    } catch (const TrapAbort&) {
        // An abort reports nothing loaded, even if it came while older files were being renamed
        // after a successful load.
        result.loaded = false;
    }
    return result;
}

bool ill_find_illustration_dir(CaseIllustrations& c, std::string_view file_name, std::string& path,
                               bool ask, const PathSearch& path_search,
                               std::string_view program_directory) {
    if (!c.disability.directory().empty()) {
        path = c.disability.directory();
        return true;
    }
    const std::string search_template = ask ? "EWQCBAU" : "EWQCBA";
    if (path_search) {
        if (const auto found = path_search(file_name, search_template, "Illustration File")) {
            c.disability.set_directory(*found);
            path = c.disability.directory();
            return true;
        }
    }
    // The default directory is recorded for the case, but the result is still false and path stays
    // untouched. For "E:\QRV\" the first two characters give "E:\VORAND\".
    if (ask) {
        c.disability.set_directory(std::string(program_directory.substr(0, 2)) + "\\VORAND\\");
    }
    return false;
}

void ill_import_handoff_disability(CaseIllustrations& c, std::int16_t& output_destination,
                                   const PathSearch& path_search,
                                   std::string_view program_directory,
                                   std::string_view data_directory, std::uint32_t now_seconds) {
    // Done before the recovery scope, so the reset holds even when the import is aborted.
    if (output_destination > 3) {
        output_destination = 1;
    }
    const TrapScope recovery;
    try {
        std::string dir;
        if (ill_find_illustration_dir(c, "C_AUTO_C.ASD", dir, false, path_search,
                                      program_directory)) {
            // A directory without C_AUTO_C.ASD loads nothing; the newest-file fallback serves only
            // the case where no directory is found.
            const auto entry = find_entry(dir, "C_AUTO_C.ASD");
            if (entry) {
                const auto renamed =
                    rename_to_unique(dir, entry->name, extension_of(entry->name), now_seconds);
                const std::string name = renamed ? *renamed : entry->name;
                // The record takes the name without its extension, and takes it after the rename,
                // so that the load by name reads the file where it now is.
                c.disability.set_file_name(name.substr(0, name.rfind('.')));
                ill_load_disability_named(c.disability);
            }
        } else {
            // Selects by the life's issue age, so the life illustration has to be in the case
            // before this call.
            ill_load_newest_disability(c.disability, c.life.Client.Age, data_directory);
        }
    } catch (const TrapAbort&) {
        // ended by a critical error: nothing more is loaded
    }
}

} // namespace qrv
