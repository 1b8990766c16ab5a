/*
 * Looks up help topics in an ordered list of files, where the first file that has a usable record
 * wins. open_first keeps one file open between lookups; the others are opened for a single search
 * and closed again. Lookups also work with no file kept, since each_file then opens them all in
 * turn.
 */
#include "lib/help/help_files.h"

#include "lib/help/help_directory.h"

namespace qrv::help {

std::unique_ptr<HelpSource> help_open_host_file(const std::string& path, std::string* error) {
    return FileSource::open(path, error);
}

HelpFileList::HelpFileList(std::vector<std::string> paths, HelpOpener opener)
    : paths_(std::move(paths)), opener_(std::move(opener)) {}

bool HelpFileList::open_first() {
    close();
    first_error_.clear();
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        std::string error;
        auto file = opener_(paths_[i], &error);
        if (file) {
            kept_ = std::move(file);
            kept_index_ = i;
            return true;
        }
        // Keeps the earliest message, which remains set even when a later file opens.
        if (first_error_.empty()) {
            first_error_ = error;
        }
    }
    return false;
}

void HelpFileList::close() {
    kept_.reset();
}

bool HelpFileList::each_file(const std::function<bool(HelpSource&)>& use) {
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        // kept_index_ only counts while kept_ is set, as close leaves it unchanged.
        if (kept_ && i == kept_index_) {
            if (use(*kept_)) {
                return true;
            }
            continue;
        }
        // A file that fails to open is skipped silently, and the opener must accept a null error
        // pointer.
        auto file = opener_(paths_[i], nullptr);
        if (file && use(*file)) {
            return true;
        }
    }
    return false;
}

HelpLoadResult HelpFileList::help_load_topic(std::string_view name, HelpMemory& memory,
                                             const HelpReleaseFn& release) {
    HelpLoadResult result;
    each_file([&](HelpSource& file) {
        const auto offset = help_find_topic(name, file);
        if (!offset) {
            return false;
        }
        result = help_load_record(file, *offset, name, memory, release);
        // A damaged record counts as absent from this file; the search goes on.
        return result.status != HelpLoadStatus::NotFound;
    });
    return result;
}

// Checks the directory only, so a topic with a damaged record still counts as present.
bool HelpFileList::has_topic(std::string_view name) {
    return each_file([&](HelpSource& file) { return help_find_topic(name, file).has_value(); });
}

} // namespace qrv::help
