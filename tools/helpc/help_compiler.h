// The help compiler: turns help sources (our plain-text format, see README.md) into help files
// of either directory layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::helpc {

struct SourceTopic {
    // The names under which the text is found; all but the last are aliases.
    std::vector<std::string> names;
    // The stored text: lines joined by line feeds, links as 0x80 name 0x81, anchors as
    // 0x15 digits line feed before the line they mark.
    std::vector<std::uint8_t> text;
    // The topic names the links lead to, in text order.
    std::vector<std::string> links;
    std::vector<int> anchors;
    std::string source_file;
    int source_line = 0;
};

struct HelpDocument {
    std::vector<SourceTopic> topics;
};

struct CompileError {
    std::string file;
    int line = 0;
    std::string message;
};

struct CompileOptions {
    // The widest text line, in characters as shown (link brackets not counted). Nested help
    // windows are narrower than the first, so the texts stay well inside 76 columns.
    std::size_t width = 72;
    // Require every link to lead to a topic of the same source.
    bool check_links = true;
};

struct SourceFile {
    std::string name; // named in errors
    std::string text;
};

// Parses help sources into one document (a topic ends with its file; links may lead to topics
// of any of the files); nullopt when they have errors (all of them are appended to `errors`).
std::optional<HelpDocument> parse_help_sources(const std::vector<SourceFile>& files,
                                               std::vector<CompileError>& errors,
                                               const CompileOptions& options = {});

// One source text.
std::optional<HelpDocument> parse_help_source(std::string_view source,
                                              std::vector<CompileError>& errors,
                                              const CompileOptions& options = {});

// The hashed layout: header, the directory (`slot_count` hash slots, 0 picks a count, and
// overflow slots after them when there are more names than that), topic records.
// Throws std::invalid_argument when the directory cannot be written.
std::vector<std::uint8_t> write_hashed(const HelpDocument& doc, std::uint16_t slot_count = 0);

// The chained layout: one entry per name in document order; aliases carry the value 0 and share
// the text of the entry after them.
std::vector<std::uint8_t> write_chained(const HelpDocument& doc);

// The slot count write_hashed picks for `names` names: the smallest prime not below twice that.
std::uint16_t default_slot_count(std::size_t names);

} // namespace qrv::helpc
