/*
 * Compiles help source text into topics and writes those topics in one of two binary layouts. The
 * parser takes the source line by line, collects the open topic until another one or the end of
 * the file closes it, and checks names and links once all files are read. Errors are gathered
 * rather than thrown, and a single one withholds the whole document. The writers work on a
 * finished document, do not repeat the name and link checks, and throw when a size does not fit
 * its field.
 */
#include "tools/helpc/help_compiler.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "lib/help/help_directory.h"
#include "lib/help/help_topic.h"
#include "platform/bytes/le_bytes.h"

namespace qrv::helpc {

namespace {

constexpr std::uint8_t kLineFeed = 10;
constexpr std::size_t kMaxText = 65534; // L = text length + 1 must fit 16 bits

// Dropping the carriage return as well makes CR LF sources read like LF ones. Tabs stay, and
// check_characters reports them later.
std::string_view trim_right(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

std::string_view trim(std::string_view s) {
    s = trim_right(s);
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    return s;
}

// Good for one run: the document is moved out at the end and had_error_ is not reset. The error
// list and the options are held by reference and must outlive the parser.
class Parser {
public:
    Parser(std::vector<CompileError>& errors, const CompileOptions& options)
        : errors_(errors), options_(options) {}

    std::optional<HelpDocument> run(const std::vector<SourceFile>& files) {
        for (const SourceFile& file : files) {
            file_ = file.name;
            std::string_view source = file.text;
            int number = 0;
            // A last line without a line feed is still read, and a line feed at the very end adds
            // no empty line: "a\nb" and "a\nb\n" both give two lines.
            while (!source.empty()) {
                const std::size_t end = source.find('\n');
                std::string_view line = source.substr(0, end);
                source =
                    end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
                ++number;
                line_ = number;
                take_line(trim_right(line));
            }
            // A topic ends with its file.
            finish_topic();
        }
        line_ = 0;
        if (doc_.topics.empty()) {
            error("the source has no topics");
        }
        check_names();
        if (options_.check_links) {
            check_links();
        }
        // Tests the parser's own flag, not the list, because the caller's list may already hold
        // errors from elsewhere.
        if (had_error_) {
            return std::nullopt;
        }
        return std::move(doc_);
    }

private:
    void error(std::string message) { error_at(line_, std::move(message)); }
    void error_at(int line, std::string message) { error_in(file_, line, std::move(message)); }
    // Takes the file explicitly because the name and link checks run after reading, when file_
    // holds the last file.
    void error_in(const std::string& file, int line, std::string message) {
        errors_.push_back({file, line, std::move(message)});
        had_error_ = true;
    }

    void take_line(std::string_view line) {
        // Must be tested before the single @, which would match too. One @ is dropped, so "@@home"
        // becomes the text "@home".
        if (line.starts_with("@@")) {
            text_line(line.substr(1));
        } else if (line.starts_with("@")) {
            directive(line.substr(1));
        } else {
            text_line(line);
        }
    }

    void directive(std::string_view line) {
        const std::size_t space = line.find(' ');
        const std::string_view word = line.substr(0, space);
        const std::string_view arg =
            space == std::string_view::npos ? std::string_view{} : trim(line.substr(space));
        if (word == "rem") {
            return;
        }
        if (word == "topic") {
            topic_directive(arg);
        } else if (word == "anchor") {
            anchor_directive(arg);
        } else {
            error("unknown directive @" + std::string(word));
        }
    }

    void topic_directive(std::string_view name) {
        if (name.empty()) {
            error("@topic needs a name");
            return;
        }
        // Reported without returning, so that the topic still opens and its lines are not reported
        // as text outside a topic.
        if (name.size() > help::kHelpNameSize) {
            error("topic name longer than 40 characters: " + std::string(name));
        }
        check_characters(name);
        // A name right after another, before any text, is an alias of the same text.
        if (!in_topic_ || has_body()) {
            finish_topic();
            current_ = SourceTopic{};
            current_.source_file = file_;
            current_.source_line = line_;
            in_topic_ = true;
        }
        current_.names.emplace_back(name);
    }

    void anchor_directive(std::string_view arg) {
        if (!in_topic_) {
            error("@anchor outside a topic");
            return;
        }
        int value = 0;
        // Five digits at most keep the value far from overflowing an int; "70000" passes here and
        // fails the range test below.
        bool ok = !arg.empty() && arg.size() <= 5;
        for (const char c : arg) {
            ok = ok && c >= '0' && c <= '9';
            value = ok ? value * 10 + (c - '0') : value;
        }
        if (!ok || value > 0xFFFF) {
            error("@anchor needs a number from 0 to 65535");
            return;
        }
        // Numbers need to be unique only within a topic, as the list starts empty with each new
        // one.
        for (const int a : current_.anchors) {
            if (a == value) {
                error("anchor " + std::to_string(value) + " used twice in one topic");
            }
        }
        current_.anchors.push_back(value);
        // Kept a second time until the next text line, which carries the anchor's marker in front
        // of it.
        pending_anchors_.push_back(value);
        pending_anchor_line_ = line_;
    }

    // A blank line counts as body, since text_line stores it as an empty entry. Two @topic lines
    // with a blank line between them are therefore two topics, not aliases.
    bool has_body() const { return !lines_.empty() || !current_.anchors.empty(); }

    // Reports only the first bad character of a string. The cast matters where char is signed:
    // bytes above 127 would otherwise show up as negative numbers.
    void check_characters(std::string_view s) {
        for (const char c : s) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 32 || b > 126) {
                error("character " + std::to_string(b) + " is not plain printable text");
                return;
            }
        }
    }

    // One line of topic text with its links resolved into marker bytes.
    void text_line(std::string_view line) {
        if (!in_topic_) {
            if (!trim(line).empty()) {
                error("text before the first @topic");
            }
            return;
        }
        check_characters(line);
        std::vector<std::uint8_t> bytes;
        // Each waiting anchor becomes a mark, its number in decimal digits and a line feed. A
        // blank line with an anchor is thus no longer empty, and finish_topic does not trim it
        // away.
        for (const int a : pending_anchors_) {
            bytes.push_back(help::kAnchorMark);
            for (const char c : std::to_string(a)) {
                bytes.push_back(static_cast<std::uint8_t>(c));
            }
            bytes.push_back(kLineFeed);
        }
        // Cleared before the links are read, so that a line refused below does not also cause an
        // error about an anchor at the end of the topic.
        pending_anchors_.clear();
        // Counts what the reader sees: link names count, brackets and marker bytes do not. "See
        // [[Menu]] now" is 16 characters in the source and 12 here.
        std::size_t shown = 0;
        std::size_t i = 0;
        while (i < line.size()) {
            // Finds only a stray closing pair, because a complete link is skipped together with
            // its own.
            if (line.compare(i, 2, "]]") == 0) {
                error("]] without [[");
                return;
            }
            if (line.compare(i, 2, "[[") != 0) {
                bytes.push_back(static_cast<std::uint8_t>(line[i]));
                ++shown;
                ++i;
                continue;
            }
            const std::size_t close = line.find("]]", i + 2);
            if (close == std::string_view::npos) {
                error("[[ without ]]");
                return;
            }
            const std::string_view target = line.substr(i + 2, close - i - 2);
            // The name is later compared exactly with the topic names, so irregular blanks are
            // refused here. The test for "[[" catches a link left open before another: "[[a [[b]]"
            // gives the target "a [[b".
            if (target.empty() || trim(target) != target || target.find("  ") != target.npos ||
                target.find("[[") != target.npos) {
                error("a link names a topic: one blank between words, none at the ends");
                return;
            }
            bytes.push_back(help::kLinkStart);
            bytes.insert(bytes.end(), target.begin(), target.end());
            bytes.push_back(help::kLinkEnd);
            // The link and its line number are added together, so that both lists keep the same
            // index for check_links.
            current_.links.emplace_back(target);
            link_lines_.push_back(line_);
            shown += target.size();
            i = close + 2;
        }
        if (shown > options_.width) {
            error("line is " + std::to_string(shown) + " characters wide, at most " +
                  std::to_string(options_.width) + " fit the help window");
        }
        lines_.push_back(std::move(bytes));
    }

    // Closes the open topic and does nothing when there is none, so it can be called before every
    // new topic and after every file.
    void finish_topic() {
        if (!in_topic_) {
            return;
        }
        if (!pending_anchors_.empty()) {
            error_at(pending_anchor_line_, "@anchor at the end of a topic marks no line");
            pending_anchors_.clear();
        }
        // Blank lines at either end of a topic are layout of the source, not text.
        while (!lines_.empty() && lines_.back().empty()) {
            lines_.pop_back();
        }
        std::size_t first = 0;
        while (first < lines_.size() && lines_[first].empty()) {
            ++first;
        }
        // Line feeds go between the lines, with none after the last. A topic of blank lines only
        // gets an empty text.
        for (std::size_t i = first; i < lines_.size(); ++i) {
            if (i > first) {
                current_.text.push_back(kLineFeed);
            }
            current_.text.insert(current_.text.end(), lines_[i].begin(), lines_[i].end());
        }
        if (current_.text.size() > kMaxText) {
            error_at(current_.source_line, "topic text longer than 65534 bytes");
        }
        // Topic and link lines are stored in step: entry i of one table belongs to entry i of the
        // other.
        doc_.topics.push_back(std::move(current_));
        link_line_table_.push_back(std::move(link_lines_));
        // What was moved from has no defined content, so it is reset before the next topic uses
        // it.
        current_ = SourceTopic{};
        lines_.clear();
        link_lines_.clear();
        in_topic_ = false;
    }

    void check_names() {
        // One set serves all topics and aliases, so an alias repeated within its own topic is an
        // error too.
        std::set<std::string> seen;
        for (const SourceTopic& t : doc_.topics) {
            for (const std::string& n : t.names) {
                // The hashed directory compares 40 bytes only.
                const std::string key = n.substr(0, help::kHelpNameSize);
                if (!seen.insert(key).second) {
                    error_in(t.source_file, t.source_line, "topic name used twice: " + n);
                }
            }
        }
    }

    void check_links() {
        // All names are collected first, so a link may point to a later topic, to another file or
        // to an alias.
        std::set<std::string> names;
        for (const SourceTopic& t : doc_.topics) {
            names.insert(t.names.begin(), t.names.end());
        }
        for (std::size_t i = 0; i < doc_.topics.size(); ++i) {
            const SourceTopic& t = doc_.topics[i];
            for (std::size_t k = 0; k < t.links.size(); ++k) {
                if (!names.contains(t.links[k])) {
                    error_in(t.source_file, link_line_table_[i][k],
                             "link to a missing topic: " + t.links[k]);
                }
            }
        }
    }

    std::vector<CompileError>& errors_;
    const CompileOptions& options_;
    HelpDocument doc_;
    std::string file_;
    SourceTopic current_;
    bool in_topic_ = false;
    bool had_error_ = false;
    int line_ = 0;
    // The open topic's lines as bytes, with link and anchor markers already in place.
    std::vector<std::vector<std::uint8_t>> lines_;
    // Anchors read since the last text line, waiting for the line they mark.
    std::vector<int> pending_anchors_;
    int pending_anchor_line_ = 0;
    // The source line of each link in current_.links, in the same order.
    std::vector<int> link_lines_;
    // The link_lines_ of each finished topic, indexed like doc_.topics.
    std::vector<std::vector<int>> link_line_table_;
};

// Writes the length, the number of links and the text. The stored length is one more than the
// text's, so an empty text gives 1 and 65534 bytes give 65535, the most 16 bits hold. The link
// names are not written separately, as they already stand in the text between their markers.
void append_record(std::vector<std::uint8_t>& out, const SourceTopic& topic) {
    if (topic.text.size() > kMaxText || topic.links.size() > 0xFFFF) {
        throw std::invalid_argument("topic too long for a help record");
    }
    qrv::append_u16(out, static_cast<std::uint16_t>(topic.text.size() + 1));
    qrv::append_u16(out, static_cast<std::uint16_t>(topic.links.size()));
    out.insert(out.end(), topic.text.begin(), topic.text.end());
}

std::uint32_t offset32(std::size_t n) {
    if (n > UINT32_MAX) {
        throw std::invalid_argument("help file larger than 4 GB");
    }
    return static_cast<std::uint32_t>(n);
}

// Trial division up to the square root. default_slot_count asks only about numbers up to 65535, so
// d * d cannot wrap.
bool is_prime(std::uint32_t n) {
    if (n < 2) {
        return false;
    }
    for (std::uint32_t d = 2; d * d <= n; ++d) {
        if (n % d == 0) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<HelpDocument> parse_help_sources(const std::vector<SourceFile>& files,
                                               std::vector<CompileError>& errors,
                                               const CompileOptions& options) {
    return Parser(errors, options).run(files);
}

std::optional<HelpDocument> parse_help_source(std::string_view source,
                                              std::vector<CompileError>& errors,
                                              const CompileOptions& options) {
    return parse_help_sources({{"", std::string(source)}}, errors, options);
}

// Twice the number of names, raised to the next prime: 5 names give 10 and then 11, and no names
// give 2. Where that passes 16 bits the result is 65535, which write_hashed refuses as too large a
// table.
std::uint16_t default_slot_count(std::size_t names) {
    std::uint32_t n = static_cast<std::uint32_t>(names < 1 ? 2 : names * 2);
    while (n <= 0xFFFF && !is_prime(n)) {
        ++n;
    }
    return n > 0xFFFF ? 0xFFFF : static_cast<std::uint16_t>(n);
}

// Lays out a header, the slot table and then the topic records. A slot_count of 0 selects the
// default; the aliases of a topic get a slot each but point to the same record.
std::vector<std::uint8_t> write_hashed(const HelpDocument& doc, std::uint16_t slot_count) {
    struct Name {
        std::string name;
        std::size_t topic;
    };
    std::vector<Name> names;
    for (std::size_t t = 0; t < doc.topics.size(); ++t) {
        for (const std::string& n : doc.topics[t].names) {
            names.push_back({n, t});
        }
    }
    const std::uint16_t slots = slot_count == 0 ? default_slot_count(names.size()) : slot_count;
    // With fewer hash slots than names the chains run on into slots after the first S.
    const std::size_t table = std::max<std::size_t>(slots, names.size());
    // Chain links are read back as signed 16-bit numbers and a negative one ends the chain, so
    // slot numbers must stay below 0x8000.
    if (table > 0x7FFF) {
        throw std::invalid_argument("too many topic names for the directory");
    }
    // The zeros also pad names shorter than their field and leave unused slots blank.
    std::vector<std::uint8_t> out(help::kHelpHeaderSize + help::kHelpSlotSize * table, 0);
    qrv::put_u16(out, 0, 0xFFFF);
    qrv::put_u16(out, 2, 0xFFFF);
    // The number the hash works with, not the length of the table, which can be larger.
    qrv::put_u16(out, 8, slots);
    for (std::size_t s = 0; s < table; ++s) {
        // As a signed number this is -1, the end of a chain.
        qrv::put_u16(out, help::kHelpHeaderSize + help::kHelpSlotSize * s + help::kSlotNextOffset,
                     0xFFFF);
    }
    std::vector<std::uint32_t> record_at(doc.topics.size());
    // The records come before the slots are filled because a slot stores its record's offset. The
    // table already has its full size, so filling it later moves nothing.
    for (std::size_t t = 0; t < doc.topics.size(); ++t) {
        record_at[t] = offset32(out.size());
        append_record(out, doc.topics[t]);
    }
    // Each name goes into its home slot when that is free; the others take free slots from the
    // end of the table, linked to the end of their home slot's chain. A slot taken that way is
    // never a home slot of a later name, since every home slot was filled first.
    std::vector<int> owner(table, -1);
    std::vector<std::size_t> overflow;
    auto slot_at = [&](std::size_t s) { return help::kHelpHeaderSize + help::kHelpSlotSize * s; };
    // Leaves the link field alone: it already says end of chain, and only the linking step below
    // changes it.
    auto fill = [&](std::size_t s, const Name& n) {
        const std::size_t at = slot_at(s);
        for (std::size_t i = 0; i < n.name.size() && i < help::kHelpNameSize; ++i) {
            out[at + i] = static_cast<std::uint8_t>(n.name[i]);
        }
        qrv::put_u32(out, at + help::kSlotRecordOffset, record_at[n.topic]);
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::uint16_t home = help::help_hash_name(names[i].name, slots);
        if (owner[home] < 0) {
            owner[home] = static_cast<int>(i);
            fill(home, names[i]);
        } else {
            overflow.push_back(i);
        }
    }
    // Example with 2 hash slots and names A, B and C that all hash to 0: the table has 3 slots, A
    // takes slot 0, B takes slot 2 and C takes slot 1, and the chain runs 0, 2, 1.
    std::size_t free_slot = table;
    for (const std::size_t i : overflow) {
        // Cannot run past slot 0, as the table has at least one slot for each name. The search
        // never goes back up, since every slot it has passed is taken.
        do {
            --free_slot;
        } while (owner[free_slot] >= 0);
        owner[free_slot] = static_cast<int>(i);
        fill(free_slot, names[i]);
        std::size_t s = help::help_hash_name(names[i].name, slots);
        // Follows the chain from the home slot to its last entry and links the new slot there.
        for (;;) {
            const std::size_t next_at = slot_at(s) + help::kSlotNextOffset;
            const auto next = static_cast<std::int16_t>(qrv::get_u16(out, next_at));
            if (next < 0) {
                qrv::put_u16(out, next_at, static_cast<std::uint16_t>(free_slot));
                break;
            }
            s = static_cast<std::size_t>(next);
        }
    }
    return out;
}

// Writes one entry per name: the offset of the next entry, the name, a line feed, and then either
// the record or a zero word. A topic without names leaves nothing in the output.
std::vector<std::uint8_t> write_chained(const HelpDocument& doc) {
    std::vector<std::uint8_t> out;
    std::vector<std::size_t> next_fields;
    for (const SourceTopic& topic : doc.topics) {
        for (std::size_t k = 0; k < topic.names.size(); ++k) {
            if (!next_fields.empty()) {
                // The offset of an entry is known only when it begins, so it is then put into the
                // entry before. The last entry keeps its 0.
                qrv::put_u32(out, next_fields.back(), offset32(out.size()));
            }
            next_fields.push_back(out.size());
            out.insert(out.end(), 4, 0);
            out.insert(out.end(), topic.names[k].begin(), topic.names[k].end());
            out.push_back(kLineFeed);
            if (k + 1 < topic.names.size()) {
                // Cannot be confused with a record, whose length word is at least 1. With names A
                // and B, A gets this zero and B the text.
                qrv::append_u16(out, 0); // shares the text of the next entry
            } else {
                append_record(out, topic);
            }
        }
    }
    return out;
}

} // namespace qrv::helpc
