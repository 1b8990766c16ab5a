// The help files a lookup searches, in order. The first file that could be opened when the
// viewer started stays open while it runs; the others are opened for reading when a topic is
// looked for and closed again when the topic is not in them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/help/help_source.h"
#include "lib/help/help_topic.h"

namespace qrv::help {

// Opens a help file by name; nullptr when it cannot be opened (`error` gets the reason).
using HelpOpener =
    std::function<std::unique_ptr<HelpSource>(const std::string& path, std::string* error)>;

// Opens host paths with FileSource::open.
std::unique_ptr<HelpSource> help_open_host_file(const std::string& path, std::string* error);

class HelpFileList {
public:
    explicit HelpFileList(std::vector<std::string> paths, HelpOpener opener = help_open_host_file);

    // Opens the first file of the list that can be opened and keeps it. False when none could be
    // opened; first_error() then names the first file and the system's reason.
    bool open_first();
    // Closes the kept file.
    void close();
    bool is_open() const { return kept_ != nullptr; }
    const std::vector<std::string>& paths() const { return paths_; }
    const std::string& first_error() const { return first_error_; }

    // Searches the files in order and loads the named topic from the first that has it.
    HelpLoadResult help_load_topic(std::string_view name, HelpMemory& memory,
                                   const HelpReleaseFn& release = {});
    // True when some file of the list has the topic.
    bool has_topic(std::string_view name);

private:
    // Calls `use` with each file in turn (the kept one or a freshly opened one) until it answers
    // true; the freshly opened ones are closed after their turn.
    bool each_file(const std::function<bool(HelpSource&)>& use);

    std::vector<std::string> paths_;
    HelpOpener opener_;
    std::unique_ptr<HelpSource> kept_;
    std::size_t kept_index_ = 0;
    std::string first_error_;
};

} // namespace qrv::help
