// A loaded help topic: its text split into zero-terminated lines, the line index, the anchors
// and the room for the links a window shows.
//
// Topic record in a help file: L (u16, text length plus one), K (u16, links in the text), then
// L - 1 text bytes. In the text, 10, 13 and 12 end a line; 0x80 ... 0x81 enclose a link whose
// text names the topic it leads to; 0x15, decimal digits and a line feed form an anchor that
// marks the line of the next text character. The loader appends a line feed and the end byte
// 0xFF, marks the characters of a link with bit 7, removes the anchor markers and replaces every
// line end with a zero byte. Links are counted from the text; the K of the record is not trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/help/help_source.h"

namespace qrv::help {

inline constexpr std::uint8_t kLinkStart = 0x80;
inline constexpr std::uint8_t kLinkEnd = 0x81;
inline constexpr std::uint8_t kAnchorMark = 0x15;
inline constexpr std::uint8_t kTextEnd = 0xFF;
inline constexpr std::uint8_t kLinkBit = 0x80;
// The text browser makes room for this many visible links in captured report text.
inline constexpr std::size_t kBrowseLinkRoom = 50;

// The memory the viewer may spend on topics. Unlimited unless a budget is set, so that the
// "not enough memory" paths can be exercised. Copies share one budget, and a topic keeps its
// budget alive, so a topic may outlive the HelpMemory it was loaded with.
class HelpMemory {
public:
    using TakeFn = bool (*)(std::size_t bytes);
    using GiveFn = void (*)(std::size_t bytes);
    HelpMemory() : state_(std::make_shared<State>()) {}
    explicit HelpMemory(std::size_t budget)
        : state_(std::make_shared<State>(State{true, budget, nullptr, nullptr})) {}
    // A budget kept elsewhere (the library's heap budget).
    HelpMemory(TakeFn take, GiveFn give)
        : state_(std::make_shared<State>(State{false, 0, take, give})) {}
    bool take(std::size_t bytes);
    void give(std::size_t bytes);
    bool limited() const { return state_->limited; }
    std::size_t left() const { return state_->left; }

private:
    struct State {
        bool limited = false;
        std::size_t left = 0;
        TakeFn take = nullptr;
        GiveFn give = nullptr;
    };
    std::shared_ptr<State> state_;
};

// What an anchor node costs the budget (number, line, next).
inline constexpr std::size_t kAnchorNodeCost = 8;
// What one entry of the visible-link list costs.
inline constexpr std::size_t kVisibleLinkCost = 6;
// What the head of a topic costs besides its text and lists.
inline constexpr std::size_t kTopicHeadCost = 32;

struct HelpAnchor {
    std::uint16_t number = 0;
    std::uint32_t line = 0;
};

// A link as a window shows it: where its text starts and ends on screen and where it is in the
// topic text.
struct VisibleLink {
    std::uint8_t start_row = 0;
    std::uint8_t start_col = 0;
    std::uint8_t end_row = 0;
    std::uint8_t end_col = 0;
    std::uint32_t text_offset = 0;
};

class HelpTopic {
public:
    HelpTopic(const HelpTopic&) = delete;
    HelpTopic& operator=(const HelpTopic&) = delete;
    ~HelpTopic();

    const std::string& name() const { return name_; }
    std::size_t line_count() const { return line_index_.size(); }
    // The text of line i, without its end; empty past the last line or once released.
    std::string_view line(std::size_t i) const;
    // Offset of line i in text().
    std::uint32_t line_offset(std::size_t i) const { return line_index_.at(i); }
    // The indexed text: zero-terminated lines, then 0xFF.
    const std::vector<std::uint8_t>& text() const { return text_; }
    const std::vector<HelpAnchor>& anchors() const { return anchors_; }
    // Links counted in the text (each 0x80).
    std::size_t link_count() const { return link_count_; }
    // How many links the visible-link list can hold.
    std::size_t link_room() const { return link_room_; }

    // The line an anchor stands on; 0 when the topic has no such anchor.
    std::uint32_t help_link_line(int anchor) const;
    // The topic name a link leads to: the bytes from the 0x80 at `link_offset` to the next 0x81
    // (or the end) with bit 7 cleared, zero bytes as blanks and runs of blanks reduced to one.
    std::string help_link_text(std::uint32_t link_offset) const;

    // Text release to save memory; the head (name, counts) stays and can be reloaded.
    bool released() const { return released_; }
    void release_text();

    // Window state of the level that shows the topic.
    std::vector<VisibleLink> visible_links;
    int selected_link = 0;
    std::uint32_t top_line = 0;

private:
    friend class HelpTopicBuilder;
    HelpTopic() = default;
    std::string name_;
    std::vector<std::uint8_t> text_;
    std::vector<std::uint32_t> line_index_;
    std::vector<HelpAnchor> anchors_;
    std::size_t link_count_ = 0;
    std::size_t link_room_ = 0;
    bool released_ = false;
    std::optional<HelpMemory> memory_;
    std::size_t charged_ = 0;
};

enum class HelpLoadStatus { Loaded = 0, NotFound = 1, NoMemory = 2 };

struct HelpLoadResult {
    HelpLoadStatus status = HelpLoadStatus::NotFound;
    std::unique_ptr<HelpTopic> topic;
};

// Frees the text of one cached window; returns false when nothing was left to free.
using HelpReleaseFn = std::function<bool()>;

// Loads the topic record at `offset` of `file` under `name`. A record that is cut short, has
// L = 0 or lies past the end of the file counts as not found.
HelpLoadResult help_load_record(HelpSource& file, std::uint32_t offset, std::string_view name,
                                HelpMemory& memory, const HelpReleaseFn& release = {});

// Builds a topic around text that is already in memory (the captured report text of the
// browser): the bytes up to the first 0xFF (or all of them), then a line feed and 0xFF, indexed
// like a help topic with room for `link_room` visible links.
HelpLoadResult help_make_topic(std::string_view name, const std::vector<std::uint8_t>& raw,
                               std::size_t link_room, HelpMemory& memory,
                               const HelpReleaseFn& release = {});

// Indexes a raw text that ends with a line feed and 0xFF, in place: returns the line offsets
// and anchors and leaves `text` as zero-terminated lines followed by 0xFF. `anchor_room` is how
// many anchors may be recorded (later ones are dropped, their markers still removed).
struct HelpIndex {
    std::vector<std::uint32_t> lines;
    std::vector<HelpAnchor> anchors;
    std::size_t links = 0;
};
HelpIndex help_index_text(std::vector<std::uint8_t>& text,
                          const std::function<bool()>& anchor_room = {});

} // namespace qrv::help
