// Fuzz target of the help-file reader: any bytes as a help file, looked up under a few fixed
// names and under names taken from the input, every found topic loaded and walked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lib/help/help_directory.h"
#include "lib/help/help_topic.h"

namespace {

void check_topic(const qrv::help::HelpTopic& topic) {
    const auto& text = topic.text();
    if (text.empty() || text.back() != qrv::help::kTextEnd) {
        std::abort();
    }
    for (std::size_t i = 0; i < topic.line_count(); ++i) {
        if (topic.line_offset(i) >= text.size()) {
            std::abort();
        }
        (void)topic.line(i);
    }
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == qrv::help::kLinkStart) {
            (void)topic.help_link_text(static_cast<std::uint32_t>(i));
        }
    }
    for (const auto& a : topic.anchors()) {
        if (a.line > topic.line_count()) {
            std::abort();
        }
        (void)topic.help_link_line(a.number);
    }
}

void try_name(qrv::help::HelpSource& file, const std::string& name) {
    const auto offset = qrv::help::help_find_topic(name, file);
    if (!offset) {
        return;
    }
    qrv::help::HelpMemory memory(1 << 20);
    const auto loaded = qrv::help::help_load_record(file, *offset, name, memory);
    if (loaded.topic) {
        check_topic(*loaded.topic);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qrv::help::MemorySource file(data, size);
    for (const char* name : {"Setup", "Resources", "A", "FORM1", "B"}) {
        try_name(file, name);
    }
    // Names cut from the input itself reach the matching branches of both layouts.
    const std::size_t take = size < 80 ? size : 80;
    for (std::size_t start = 4; start + 1 < take; start += 9) {
        std::string name;
        for (std::size_t i = start; i < take && data[i] != 10 && data[i] != 0 && name.size() < 41;
             ++i) {
            name.push_back(static_cast<char>(data[i]));
        }
        try_name(file, name);
    }
    std::vector<std::uint8_t> raw(data, data + size);
    qrv::help::HelpMemory memory(1 << 20);
    const auto made =
        qrv::help::help_make_topic("Screen Output", raw, qrv::help::kBrowseLinkRoom, memory);
    if (made.topic) {
        check_topic(*made.topic);
    }
    return 0;
}
