/*
 * Turns raw topic text into an indexed HelpTopic and keeps its cost charged to a HelpMemory
 * budget. help_load_record and help_make_topic both end the text with a line feed and 0xFF and
 * pass it to HelpTopicBuilder::build. That charges the budget, lets help_index_text rewrite the
 * bytes in place, and moves the result into the topic. The topic remembers what it was charged:
 * release_text gives back the text's share early and the destructor gives back the rest.
 */
#include "lib/help/help_topic.h"

#include <algorithm>

namespace qrv::help {

namespace {

constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kReturn = 13;
constexpr std::uint8_t kFormFeed = 12;

bool is_line_end(std::uint8_t b) {
    return b == kLineFeed || b == kReturn || b == kFormFeed;
}

bool is_digit(std::uint8_t b) {
    return b >= '0' && b <= '9';
}

// Takes `bytes` from the budget, freeing cached texts while it falls short.
bool charge(HelpMemory& memory, std::size_t bytes, const HelpReleaseFn& release) {
    // Each refusal frees one cached text and tries again, until the budget suffices or nothing is
    // left to free. On failure nothing has been taken.
    while (!memory.take(bytes)) {
        if (!release || !release()) {
            return false;
        }
    }
    return true;
}

} // namespace

class HelpTopicBuilder {
public:
    // `raw` holds the topic text followed by a line feed and 0xFF.
    static HelpLoadResult build(std::string_view name, std::vector<std::uint8_t> raw,
                                std::size_t link_room, bool room_from_text, HelpMemory& memory,
                                const HelpReleaseFn& release) {
        // Links are counted before indexing because the cost, which must be granted first, depends
        // on them.
        std::size_t links = 0;
        for (const std::uint8_t b : raw) {
            if (b == kTextEnd) {
                break;
            }
            links += b == kLinkStart ? 1 : 0;
        }
        if (room_from_text) {
            link_room = links;
        }
        // The visible-link list has one entry more, its end mark.
        const std::size_t cost = kTopicHeadCost + raw.size() + (link_room + 1) * kVisibleLinkCost;
        // For 102 raw bytes and room for 3 links the cost is 32 + 102 + 4 * 6 = 158.
        if (!charge(memory, cost, release)) {
            return {HelpLoadStatus::NoMemory, nullptr};
        }
        std::unique_ptr<HelpTopic> topic(new HelpTopic());
        // The copy shares the caller's budget, so the destructor gives back to the same one that
        // was charged.
        topic->memory_ = memory;
        topic->charged_ = cost;
        topic->name_ = std::string(name);
        topic->link_room_ = link_room;
        // Anchors are charged one at a time as they are found, without freeing cached texts.
        // Running short here only costs the topic its later anchors; the load still succeeds.
        HelpIndex index = help_index_text(raw, [&] {
            if (!memory.take(kAnchorNodeCost)) {
                return false;
            }
            topic->charged_ += kAnchorNodeCost;
            return true;
        });
        // Moved only now, because the indexing rewrites `raw` and the line offsets refer to the
        // rewritten bytes.
        topic->text_ = std::move(raw);
        topic->line_index_ = std::move(index.lines);
        topic->anchors_ = std::move(index.anchors);
        topic->link_count_ = index.links;
        topic->visible_links.reserve(link_room);
        return {HelpLoadStatus::Loaded, std::move(topic)};
    }
};

bool HelpMemory::take(std::size_t bytes) {
    // An outside budget takes precedence; without one, an unlimited budget grants everything and
    // counts nothing.
    if (state_->take != nullptr) {
        return state_->take(bytes);
    }
    if (!state_->limited) {
        return true;
    }
    // Comparing first keeps the unsigned remainder from wrapping; a refused request leaves it
    // unchanged.
    if (bytes > state_->left) {
        return false;
    }
    state_->left -= bytes;
    return true;
}

void HelpMemory::give(std::size_t bytes) {
    if (state_->give != nullptr) {
        state_->give(bytes);
    } else if (state_->limited) {
        state_->left += bytes;
    }
}

HelpTopic::~HelpTopic() {
    if (memory_) {
        // charged_ was already lowered by release_text, so the text is not given back twice.
        memory_->give(charged_);
    }
}

std::string_view HelpTopic::line(std::size_t i) const {
    // The line index outlives the text, so a valid index alone does not mean there are bytes to
    // point at.
    if (released_ || i >= line_index_.size()) {
        return {};
    }
    const auto* start = reinterpret_cast<const char*>(text_.data()) + line_index_[i];
    const auto* end = start;
    const auto* limit = reinterpret_cast<const char*>(text_.data() + text_.size());
    // The cast is needed where char is signed, since 0xFF would otherwise compare as -1. The view
    // still contains link marks and marked characters, and is valid only while the topic keeps its
    // text.
    while (end < limit && *end != 0 && static_cast<std::uint8_t>(*end) != kTextEnd) {
        ++end;
    }
    return {start, static_cast<std::size_t>(end - start)};
}

std::uint32_t HelpTopic::help_link_line(int anchor) const {
    for (const HelpAnchor& a : anchors_) {
        if (anchor >= 0 && a.number == anchor) {
            return a.line;
        }
    }
    return 0;
}

std::string HelpTopic::help_link_text(std::uint32_t link_offset) const {
    std::string out;
    std::size_t i = link_offset;
    // An offset that is not on a start mark is accepted, and the name then begins with that byte.
    if (i < text_.size() && text_[i] == kLinkStart) {
        ++i;
    }
    for (; i < text_.size() && text_[i] != kLinkEnd && text_[i] != kTextEnd; ++i) {
        char c = static_cast<char>(text_[i] & 0x7F);
        // A name broken over two lines is joined by a blank: "Set", line end, "Mode" gives "Set
        // Mode". The test below then drops an indent on the second line.
        if (c == 0) {
            c = ' ';
        }
        if (c == ' ' && !out.empty() && out.back() == ' ') {
            continue;
        }
        out.push_back(c);
    }
    return out;
}

void HelpTopic::release_text() {
    if (released_) {
        return;
    }
    // Read before the text is cleared. It can be less than was charged, as removed anchor markers
    // count in the raw size; that remainder stays in charged_ until the topic is destroyed.
    const std::size_t text_cost = text_.size();
    text_.clear();
    text_.shrink_to_fit();
    // The entries hold offsets into the text just freed.
    visible_links.clear();
    released_ = true;
    if (memory_) {
        memory_->give(text_cost);
        charged_ -= std::min(charged_, text_cost);
    }
}

HelpIndex help_index_text(std::vector<std::uint8_t>& text,
                          const std::function<bool()>& anchor_room) {
    HelpIndex index;
    bool anchors_full = false;
    bool link_mode = false;
    bool line_start = true;
    bool after_blank = false;
    // w is the write position and r the read position. Each step writes at most as many bytes as
    // it reads, so w never passes r and unread bytes are not overwritten.
    std::size_t w = 0;
    std::size_t r = 0;
    std::uint32_t line = 0;
    index.lines.push_back(0);
    const std::size_t n = text.size();
    while (r < n && text[r] != kTextEnd) {
        std::uint8_t b = text[r];
        if (b == kAnchorMark) {
            // 0x15, the digits, and the line feed that ends them leave the text.
            std::size_t p = r + 1;
            std::uint32_t number = 0;
            bool fits = true;
            while (p < n && is_digit(text[p])) {
                number = number * 10 + (text[p] - '0');
                // Holding the value at 65536 keeps the next multiplication within 32 bits however
                // many digits follow, while `fits` remembers that the number is too large.
                if (number > 0xFFFF) {
                    fits = false;
                    number = 0xFFFF + 1;
                }
                ++p;
            }
            // An anchor needs at least one digit and a line end right after the digits. Otherwise
            // it is not recorded, but the mark and any digits still leave the text.
            const bool well_formed = p > r + 1 && p < n && is_line_end(text[p]);
            if (p < n && is_line_end(text[p])) {
                ++p;
            }
            if (well_formed && fits && !anchors_full) {
                if (!anchor_room || anchor_room()) {
                    index.anchors.push_back({static_cast<std::uint16_t>(number), line});
                } else {
                    // After the first refusal no more room is asked for, so the anchors kept are
                    // the earliest ones.
                    anchors_full = true;
                }
            }
            r = p;
            continue;
        }
        ++r;
        if (is_line_end(b)) {
            // link_mode is left alone here, so a link continues on the next line.
            text[w++] = 0;
            ++line;
            index.lines.push_back(static_cast<std::uint32_t>(w));
            line_start = true;
            after_blank = false;
            continue;
        }
        if (b == kLinkStart) {
            link_mode = true;
            ++index.links;
        } else if (b == kLinkEnd) {
            link_mode = false;
        } else {
            const bool blank = b == ' ';
            // In a link, a blank is marked only if it follows a character other than a blank on
            // its line. In "A  B" the first blank is marked and the second is not, and an indent
            // stays unmarked.
            if (link_mode && !(blank && (after_blank || line_start))) {
                b |= kLinkBit;
            }
            after_blank = blank;
            line_start = false;
        }
        text[w++] = b;
    }
    // The last start recorded is only a line when text follows the last line end.
    if (w > 0 && text[w - 1] == 0) {
        // For "AB" and "CD", each with a line end, the starts recorded are 0, 3 and 6; dropping 6
        // leaves the two real lines.
        index.lines.pop_back();
    }
    text.resize(w);
    text.push_back(kTextEnd);
    return index;
}

HelpLoadResult help_load_record(HelpSource& file, std::uint32_t offset, std::string_view name,
                                HelpMemory& memory, const HelpReleaseFn& release) {
    const auto length = file.u16_at(offset);
    // Widened to 64 bits so that an offset near the 32-bit limit does not wrap. The count is read
    // only to check that the record's head is complete.
    const auto links = file.u16_at(std::uint64_t{offset} + 2);
    if (!length || !links || *length == 0) {
        return {HelpLoadStatus::NotFound, nullptr};
    }
    // The length was checked against 0 above, so this cannot wrap. A length of 101 means 100 text
    // bytes and a 102-byte buffer; a length of 1 loads as a topic with one empty line.
    const std::size_t size = *length - 1u;
    std::vector<std::uint8_t> raw(size + 2);
    if (!file.read_exact(std::uint64_t{offset} + 4, std::span(raw.data(), size))) {
        return {HelpLoadStatus::NotFound, nullptr};
    }
    raw[size] = kLineFeed;
    raw[size + 1] = kTextEnd;
    // The 0 is ignored, as `true` makes the builder take the link room from the text.
    return HelpTopicBuilder::build(name, std::move(raw), 0, true, memory, release);
}

HelpLoadResult help_make_topic(std::string_view name, const std::vector<std::uint8_t>& raw,
                               std::size_t link_room, HelpMemory& memory,
                               const HelpReleaseFn& release) {
    const auto end = std::find(raw.begin(), raw.end(), kTextEnd);
    std::vector<std::uint8_t> text(raw.begin(), end);
    text.push_back(kLineFeed);
    text.push_back(kTextEnd);
    // Here the caller's link_room stands, however many links the text has.
    return HelpTopicBuilder::build(name, std::move(text), link_room, false, memory, release);
}

} // namespace qrv::help
