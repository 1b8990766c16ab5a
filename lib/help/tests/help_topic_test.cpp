/*
 * Checks how a raw help record becomes an indexed topic and how its memory is accounted for.
 * Records built with record() are loaded from memory at offset 0, then lines, anchors and links
 * are compared with what the text should give. The budget tests choose HelpMemory sizes to the
 * byte from the cost constants, so a change in what a topic is charged for shows up there.
 * Captured text goes through help_make_topic() instead and needs no record.
 */
#include "lib/help/help_topic.h"

#include <gtest/gtest.h>

#include <string>

#include "lib/help/tests/help_test_util.h"

namespace qrv::help {
namespace {

using testing::record;

// The topic is returned after the record, the source and the memory handle it was loaded with are
// gone, so it must not depend on them. A failed load is only recorded here, which is why callers
// assert the pointer before using it.
std::unique_ptr<HelpTopic> load_text(std::string_view text, std::uint16_t k = 0) {
    const auto rec = record(text, k);
    MemorySource file(rec.data);
    HelpMemory memory;
    auto loaded = help_load_record(file, 0, "T", memory);
    EXPECT_EQ(loaded.status, HelpLoadStatus::Loaded);
    return std::move(loaded.topic);
}

std::vector<std::string> lines_of(const HelpTopic& t) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < t.line_count(); ++i) {
        out.emplace_back(t.line(i));
    }
    return out;
}

TEST(HelpIndex, LineEndsAndLineCount) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one", {"one"}},
        {"one\ntwo", {"one", "two"}},
        {"one\ntwo\n", {"one", "two", ""}},
        {"", {""}},
        {"\n", {"", ""}},
        {"a\r\nb", {"a", "", "b"}}, // each of the three counts as a line end
        {"a\fb\rc", {"a", "b", "c"}},
        {"a\xFF"
         "b\nc",
         {"a"}}, // 0xFF ends the text; no line end before it: one more line
        {"a\n\xFF", {"a"}},
    };
    for (const Case& c : cases) {
        const auto t = load_text(c.text);
        ASSERT_TRUE(t);
        EXPECT_EQ(lines_of(*t), c.lines) << "text: " << c.text;
        // Every line is zero-terminated inside the text and the text ends with 0xFF.
        ASSERT_FALSE(t->text().empty());
        EXPECT_EQ(t->text().back(), kTextEnd);
        for (std::size_t i = 0; i < t->line_count(); ++i) {
            const std::size_t end = t->line_offset(i) + t->line(i).size();
            // Strictly less, because the terminator at end must itself lie inside the text.
            ASSERT_LT(end, t->text().size());
            EXPECT_TRUE(t->text()[end] == 0 || t->text()[end] == kTextEnd);
        }
    }
}

TEST(HelpIndex, AnchorsMarkTheLineOfTheNextCharacterAndLeaveTheText) {
    const auto t = load_text("zero\none\ntwo\nthree\n\x15"
                             "7\nfour\n\x15"
                             "12\n\x15"
                             "3\nfive");
    ASSERT_TRUE(t);
    EXPECT_EQ(lines_of(*t),
              (std::vector<std::string>{"zero", "one", "two", "three", "four", "five"}));
    struct Case {
        int anchor;
        std::uint32_t line;
    };
    // An anchor on the fifth line opens there; an unknown anchor (or none) at the top.
    const Case cases[] = {{7, 4}, {12, 5}, {3, 5}, {8, 0}, {-1, 0}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(t->help_link_line(c.anchor), c.line) << c.anchor;
    }
}

TEST(HelpIndex, MalformedAnchorMarkersAreRemovedWithoutRecording) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
        std::size_t anchors;
    };
    // The limits are those of a 16-bit number: 65535 is recorded and 99999 is not. In every case
    // the marker and its digits leave the text, recorded or not.
    const Case cases[] = {
        {"a\n\x15\nb", {"a", "b"}, 0}, // no digits
        {"a\n\x15"
         "99999\nb",
         {"a", "b"},
         0}, // too large for an anchor number
        {"a\n\x15"
         "65535\nb",
         {"a", "b"},
         1},
        {"a\n\x15"
         "12b",
         {"a", "b"},
         0}, // digits not ended by a line end
        {"a\x15"
         "4",
         {"a"},
         1}, // ended by the line end the loader appends
    };
    for (const Case& c : cases) {
        const auto t = load_text(c.text);
        ASSERT_TRUE(t);
        EXPECT_EQ(lines_of(*t), c.lines) << c.text;
        EXPECT_EQ(t->anchors().size(), c.anchors) << c.text;
    }
}

TEST(HelpIndex, LinkCharactersCarryBitSevenExceptRepeatedAndLeadingBlanks) {
    const auto t = load_text("See \x80Two  Words\x81 here\n\x80Split\n  Link\x81.");
    ASSERT_TRUE(t);
    const std::string l0(t->line(0));
    // Bit 7 turns 'T' (0x54) into 0xD4 and the first blank into 0xA0. The second blank in a row
    // stays 0x20, and so does the text outside the link.
    const std::string expect0 =
        std::string("See \x80") + "\xD4\xF7\xEF\xA0 \xD7\xEF\xF2\xE4\xF3" + "\x81 here";
    EXPECT_EQ(l0, expect0);
    EXPECT_EQ(std::string(t->line(1)), "\x80\xD3\xF0\xEC\xE9\xF4");
    // Blanks at the start of a line inside a link stay unmarked.
    EXPECT_EQ(std::string(t->line(2)), "  \xCC\xE9\xEE\xEB\x81.");
    EXPECT_EQ(t->link_count(), 2u);
    // The argument is the text offset of the link's start byte: "See " fills offsets 0 to 3, so
    // the link starts at 4. The double blank comes back as one.
    EXPECT_EQ(t->help_link_text(4), "Two Words");
    // The line break and the two leading blanks of the next line together yield a single blank.
    EXPECT_EQ(t->help_link_text(t->line_offset(1)), "Split Link");
}

TEST(HelpIndex, LinksAreCountedFromTheTextNotTheRecord) {
    struct Case {
        std::string text;
        std::uint16_t k;
        std::size_t links;
    };
    // The second number is the K written into the record; neither too small, as 0 for three links,
    // nor too large, as 50 for one, may change the result.
    const Case cases[] = {
        {"\x80"
         "A\x81 \x80"
         "B\x81 \x80"
         "C\x81",
         0, 3},
        {"\x80"
         "A\x81",
         50, 1},
        {"no links", 7, 0},
    };
    for (const Case& c : cases) {
        const auto t = load_text(c.text, c.k);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->link_count(), c.links);
        EXPECT_EQ(t->link_room(), c.links);
    }
}

TEST(HelpMemoryBudget, ShortMemoryFreesCachedTextsThenFails) {
    const std::string text = "some help text\nwith two lines";
    const auto rec = record(text);
    MemorySource file(rec.data);
    // The 2 stands for the line end and the end byte the loader adds to the text. One
    // kVisibleLinkCost is charged even though this text has no links.
    const std::size_t need = kTopicHeadCost + text.size() + 2 + kVisibleLinkCost;
    {
        HelpMemory memory(need - 1);
        EXPECT_EQ(help_load_record(file, 0, "T", memory).status, HelpLoadStatus::NoMemory);
        // A failed load must take nothing from the budget.
        EXPECT_EQ(memory.left(), need - 1);
    }
    {
        HelpMemory memory(need - 1);
        int calls = 0;
        // Stands in for a caller that frees cached texts: true means that something was freed and
        // the load may try again. Answering false from the third call on bounds the retries. One
        // byte is all that is missing, so one call has to be enough.
        auto release = [&] {
            ++calls;
            if (calls > 2) {
                return false;
            }
            memory.give(1);
            return true;
        };
        const auto loaded = help_load_record(file, 0, "T", memory, release);
        EXPECT_EQ(loaded.status, HelpLoadStatus::Loaded);
        EXPECT_EQ(calls, 1);
        // The budget of need - 1 plus the byte given back is used up exactly.
        EXPECT_EQ(memory.left(), 0u);
    }
    {
        HelpMemory memory(need);
        { const auto loaded = help_load_record(file, 0, "T", memory); }
        EXPECT_EQ(memory.left(), need) << "a freed topic gives its memory back";
    }
}

TEST(HelpMemoryBudget, AnchorsBeyondTheBudgetAreDroppedButTheirMarkersRemoved) {
    const std::string text = "a\n\x15"
                             "1\nb\n\x15"
                             "2\nc\n\x15"
                             "3\nd";
    const auto rec = record(text);
    MemorySource file(rec.data);
    // The text is charged at its raw size, with the anchor markers still in it.
    const std::size_t base = kTopicHeadCost + text.size() + 2 + kVisibleLinkCost;
    // Room for one anchor and a half, so the first is recorded and the other two find no room.
    HelpMemory memory(base + kAnchorNodeCost + kAnchorNodeCost / 2);
    const auto loaded = help_load_record(file, 0, "T", memory);
    ASSERT_EQ(loaded.status, HelpLoadStatus::Loaded);
    const HelpTopic& t = *loaded.topic;
    EXPECT_EQ(lines_of(t), (std::vector<std::string>{"a", "b", "c", "d"}));
    ASSERT_EQ(t.anchors().size(), 1u);
    EXPECT_EQ(t.help_link_line(1), 1u);
    // A dropped anchor acts like an unknown one and leads to the top line.
    EXPECT_EQ(t.help_link_line(3), 0u);
}

TEST(HelpMakeTopic, CapturedTextIsIndexedUpToItsEndByte) {
    std::vector<std::uint8_t> raw;
    // The escape \xFF needs no split literal here, since 'g' is not a hex digit.
    const std::string report = "Line one of the report\n\nLine three\xFFgarbage after the end";
    raw.assign(report.begin(), report.end());
    HelpMemory memory;
    const auto made = help_make_topic("Screen Output", raw, kBrowseLinkRoom, memory);
    ASSERT_EQ(made.status, HelpLoadStatus::Loaded);
    EXPECT_EQ(made.topic->name(), "Screen Output");
    EXPECT_EQ(lines_of(*made.topic),
              (std::vector<std::string>{"Line one of the report", "", "Line three"}));
    // The link room is the one passed in, not a count of the links in the text.
    EXPECT_EQ(made.topic->link_room(), kBrowseLinkRoom);
}

TEST(HelpTopicRelease, ReleasedTextGivesItsMemoryBackAndKeepsTheHead) {
    const auto rec = record("x\ny");
    MemorySource file(rec.data);
    HelpMemory memory(1000);
    auto loaded = help_load_record(file, 0, "Name", memory);
    ASSERT_TRUE(loaded.topic);
    const std::size_t before = memory.left();
    loaded.topic->release_text();
    EXPECT_TRUE(loaded.topic->released());
    // The text "x\ny" was charged as 3 bytes plus the 2 the loader adds.
    EXPECT_EQ(memory.left(), before + 5);
    EXPECT_EQ(loaded.topic->name(), "Name");
    EXPECT_EQ(loaded.topic->line(0), "");
    loaded.topic.reset();
    // Deleting the topic returns only what was still charged; giving the 5 bytes back again would
    // end above 1000.
    EXPECT_EQ(memory.left(), 1000u);
}

} // namespace
} // namespace qrv::help

namespace qrv::help {
namespace {

TEST(HelpMemoryBudget, ATopicMayOutliveTheHandleItWasLoadedWith) {
    const auto rec = testing::record("text");
    MemorySource file(rec.data);
    std::unique_ptr<HelpTopic> topic;
    HelpMemory observer(500);
    {
        // This copy is gone before the topic is, so the topic has to hold its own share of the
        // budget to give the memory back later.
        HelpMemory shared = observer; // copies share one budget
        topic = help_load_record(file, 0, "T", shared).topic;
    }
    ASSERT_TRUE(topic);
    EXPECT_LT(observer.left(), 500u);
    topic.reset();
    EXPECT_EQ(observer.left(), 500u);
}

} // namespace
} // namespace qrv::help
