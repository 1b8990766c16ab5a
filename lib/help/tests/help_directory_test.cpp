/*
 * Checks the path from a topic name to the first line of its text: name hash, directory search and
 * record load, for both the chained and the hashed layout. Sound files come from the help compiler
 * or are put together byte by byte; damaged ones are built by hand. MemorySource serves the bytes,
 * so the tests need no file on disk. first_line joins help_find_topic and help_load_record for the
 * tests that expect text.
 */
#include "lib/help/help_directory.h"

#include <gtest/gtest.h>

#include <string>

#include "lib/help/help_files.h"
#include "lib/help/tests/help_test_util.h"

namespace qrv::help {
namespace {

using testing::Bytes;
using testing::compile;
using testing::record;

// The words are four bytes wide. "Setup" gives 0x75746553 + 0x00000070 = 1970562499, and the
// remainder by 7 is 3.
TEST(HelpHashName, KnownSlots) {
    struct Case {
        std::string name;
        std::uint16_t slots;
        std::uint16_t slot;
    };
    // Sums of the ten little-endian words of the zero-padded 40-byte field, modulo S.
    const Case cases[] = {
        {"Setup", 1, 0},
        {"Setup", 7, 3},
        {"Setup", 101, 80},
        {"Setup", 65535, 56119},
        {"Resources", 7, 1},
        {"Resources", 31, 26},
        {"Resources", 65535, 44305},
        {"Report Generation", 101, 27},
        {std::string(40, 'A'), 65535, 6423},
    };
    // The name of forty As covers overflow: ten times 0x41414141 is 10947955850, which wraps at 32
    // bits to 2358021258 and leaves 6423 modulo 65535. A 64-bit sum would leave 6425.
    for (const Case& c : cases) {
        EXPECT_EQ(help_hash_name(c.name, c.slots), c.slot) << c.name << " S=" << c.slots;
    }
}

TEST(HelpHashName, OnlyTheFirstFortyCharactersCount) {
    const std::string forty(40, 'A');
    EXPECT_EQ(help_hash_name(forty + "B", 65535), help_hash_name(forty, 65535));
    EXPECT_EQ(help_hash_name(forty + "XYZ", 65521), help_hash_name(forty, 65521));
    // The fortieth character still counts.
    EXPECT_NE(help_hash_name(std::string(39, 'A'), 65535), help_hash_name(forty, 65535));
}

// Six names but four texts: the two aliases have no text of their own and share that of Shared.
const char* const kSource = R"(@topic Setup
Setup text
@topic Resources
Resources line 1
Resources line 2
@topic First Alias
@topic Second Alias
@topic Shared
Shared text
@topic Report Generation
See [[Setup]].
)";

// Each failure has its own marker, so a test can tell a missing name from a record that cannot be
// read. The result is a copy, because the topic dies with this function.
std::string first_line(HelpSource& file, std::string_view name) {
    const auto offset = help_find_topic(name, file);
    if (!offset) {
        return "<not found>";
    }
    HelpMemory memory;
    auto loaded = help_load_record(file, *offset, name, memory);
    if (!loaded.topic) {
        return "<not loaded>";
    }
    return std::string(loaded.topic->line(0));
}

TEST(HelpFind, EveryNameOfBothLayoutsLeadsToItsText) {
    const auto doc = compile(kSource);
    struct Layout {
        std::string label;
        std::vector<std::uint8_t> bytes;
    };
    // Six names meet one, two, six and seven slots, so the hashed layout is tried with fewer slots
    // than names, as many, and more.
    const Layout layouts[] = {
        {"chained", helpc::write_chained(doc)},      {"hashed S=1", helpc::write_hashed(doc, 1)},
        {"hashed S=2", helpc::write_hashed(doc, 2)}, {"hashed S=6", helpc::write_hashed(doc, 6)},
        {"hashed S=7", helpc::write_hashed(doc, 7)}, {"hashed default", helpc::write_hashed(doc)},
    };
    // The link is stored between 0x80 and 0x81 with 0x80 added to each letter: S is 0x53 and
    // becomes 0xD3. The near misses of Setup differ in case, in length or by a trailing space.
    const std::pair<const char*, const char*> expected[] = {
        {"Setup", "Setup text"},        {"Resources", "Resources line 1"},
        {"First Alias", "Shared text"}, {"Second Alias", "Shared text"},
        {"Shared", "Shared text"},      {"Report Generation", "See \x80\xD3\xE5\xF4\xF5\xF0\x81."},
        {"Missing", "<not found>"},     {"setup", "<not found>"},
        {"Setu", "<not found>"},        {"Setup ", "<not found>"},
    };
    for (const Layout& layout : layouts) {
        MemorySource file(layout.bytes);
        for (const auto& [name, line] : expected) {
            EXPECT_EQ(first_line(file, name), line) << layout.label << ": " << name;
        }
    }
}

TEST(HelpFind, OneSlotKeepsEveryTopicInTheChainOfSlotZero) {
    const auto bytes = helpc::write_hashed(compile(kSource), 1);
    MemorySource file(bytes);
    ASSERT_EQ(help_read_header(file)->slot_count, 1);
    // Walk the chain by hand: it starts at slot 0 and visits all six names.
    std::vector<std::string> chain;
    std::int16_t slot = 0;
    // Slots of 64 bytes follow a 16-byte header, so slot 2 starts at 144. The name comes first,
    // the signed index of the next slot is at byte 41, and a negative index ends the chain. The
    // limit of ten stops the walk if the chain loops.
    while (slot >= 0 && chain.size() < 10) {
        std::uint8_t raw[64];
        ASSERT_TRUE(file.read_exact(16 + 64 * static_cast<std::uint64_t>(slot), raw));
        chain.emplace_back(reinterpret_cast<const char*>(raw));
        slot = get_i16(raw, 41);
    }
    EXPECT_EQ(chain.size(), 6u);
    EXPECT_EQ(chain.front(), "Setup");
    EXPECT_EQ(first_line(file, "Shared"), "Shared text");
}

TEST(HelpFind, CollisionsAreFollowedThroughTheChain) {
    std::string source;
    for (int i = 0; i < 40; ++i) {
        source += "@topic Topic " + std::to_string(i) + "\ntext " + std::to_string(i) + "\n";
    }
    const auto doc = compile(source);
    // From one slot per topic to more than two. "Topic 1" is also the start of "Topic 10" to
    // "Topic 19", so a match must cover the whole name.
    for (const std::uint16_t slots : {40, 41, 43, 97}) {
        const auto bytes = helpc::write_hashed(doc, slots);
        MemorySource file(bytes);
        for (int i = 0; i < 40; ++i) {
            EXPECT_EQ(first_line(file, "Topic " + std::to_string(i)), "text " + std::to_string(i))
                << "S=" << slots;
        }
        EXPECT_EQ(first_line(file, "Topic 40"), "<not found>");
    }
}

TEST(HelpFind, FortyCharacterNames) {
    // 6 + 34 characters fill the name field completely.
    const std::string forty = "Topic " + std::string(34, 'n');
    ASSERT_EQ(forty.size(), 40u);
    const auto doc = compile("@topic " + forty + "\nforty\n@topic Short\nshort\n");
    const auto bytes = helpc::write_hashed(doc);
    MemorySource file(bytes);
    EXPECT_EQ(first_line(file, forty), "forty");
    // A longer request is hashed and compared on its first 40 characters.
    EXPECT_EQ(first_line(file, forty + "Z"), "forty");
    // One character less is another name, so the comparison must not stop at the end of the
    // request.
    EXPECT_EQ(first_line(file, forty.substr(0, 39)), "<not found>");
}

TEST(HelpFind, ChainedQuestionMarkMatchesOneCharacter) {
    helpc::CompileOptions loose;
    loose.check_links = false;
    std::vector<helpc::CompileError> errors;
    const auto doc =
        helpc::parse_help_source("@topic FORM?\nform\n@topic F?X\nfx\n", errors, loose);
    ASSERT_TRUE(doc);
    const auto bytes = helpc::write_chained(*doc);
    MemorySource file(bytes);
    // The question mark stands for exactly one character: FORM12 has one too many for FORM? and
    // FORM one too few. The request FORM? matches because its own question mark is that one
    // character.
    const std::pair<const char*, const char*> cases[] = {
        {"FORM1", "form"},       {"FORMS", "form"},
        {"FORM?", "form"},       {"FORM12", "<not found>"},
        {"FORM", "<not found>"}, {"form1", "<not found>"},
        {"FAX", "fx"},           {"FX", "<not found>"},
    };
    for (const auto& [name, line] : cases) {
        EXPECT_EQ(first_line(file, name), line) << name;
    }
}

TEST(HelpFind, ChainedAliasesShareTheTextOfTheEntryThatFollows) {
    Bytes b;
    // A chained entry holds the 32-bit offset of the next entry, the name up to a line feed, and a
    // 16-bit length, where 0 marks an alias. A takes 4 + 2 + 2 = 8 bytes, so B starts at 8 and C
    // at 16.
    b.u32(0).text("A\n").u16(0);
    b.put32(0, static_cast<std::uint32_t>(b.size()));
    const std::size_t second = b.size();
    b.u32(0).text("B\n").u16(0);
    b.put32(second, static_cast<std::uint32_t>(b.size()));
    // The last entry has 0 as its next offset.
    b.u32(0).text("C\n");
    const auto c_record = record("C text");
    b.data.insert(b.data.end(), c_record.data.begin(), c_record.data.end());
    MemorySource file(b.data);
    for (const char* name : {"A", "B", "C"}) {
        EXPECT_EQ(first_line(file, name), "C text") << name;
    }
}

TEST(HelpFind, EmptyNameIsNeverFound) {
    // Empty hashed slots hold zeros, and a chained entry may have an empty name line; neither
    // may answer a request for an empty topic name.
    MemorySource hashed(helpc::write_hashed(compile(kSource), 31));
    EXPECT_FALSE(help_find_topic("", hashed));
    Bytes chained;
    chained.u32(0).text("\n");
    const auto x_record = record("x");
    chained.data.insert(chained.data.end(), x_record.data.begin(), x_record.data.end());
    MemorySource file(chained.data);
    EXPECT_FALSE(help_find_topic("", file));
}

// Files the compiler never writes: each must give "not found" quickly, never read out of bounds.
TEST(HelpFind, DamagedDirectoriesGiveNotFound) {
    // Two words of 0xFFFF mark the hashed layout. 2 + 2 + 4 + 2 + 6 bytes make the 16-byte header,
    // with the slot count at byte 8.
    auto hashed_header = [](std::uint16_t slots) {
        Bytes b;
        b.u16(0xFFFF).u16(0xFFFF).u32(0).u16(slots).zeros(6);
        return b;
    };
    // Writes the next index and the record offset over the zero padding, so a name must not exceed
    // 41 characters.
    auto slot = [](Bytes& b, std::string_view name, std::int16_t next, std::uint32_t offset) {
        const std::size_t at = b.size();
        b.text(name).zeros(64 - name.size());
        b.put16(at + 41, static_cast<std::uint16_t>(next)).put32(at + 43, offset);
    };
    struct Case {
        std::string label;
        Bytes file;
        std::string name;
    };
    std::vector<Case> cases;
    cases.push_back({"no slots", hashed_header(0), "Setup"});
    {
        Bytes b = hashed_header(3); // slots announced, file ends after the header
        cases.push_back({"slots past end", b, "Setup"});
    }
    {
        // The three slots carry the same bad index, so the case holds whichever slot the name
        // hashes to.
        Bytes b = hashed_header(3);
        slot(b, "X", 2000, 0);
        slot(b, "Y", 2000, 0);
        slot(b, "Z", 2000, 0);
        cases.push_back({"next out of range", b, "Setup"});
    }
    {
        // "Setup" hashes to slot 1 of 3, and the chain runs 1, 2, 0, 1 without a match, so the
        // search has to notice by itself that it is going round.
        Bytes b = hashed_header(3);
        slot(b, "X", 1, 0);
        slot(b, "Y", 2, 0);
        slot(b, "Z", 0, 0);
        cases.push_back({"chain loop", b, "Setup"});
    }
    {
        Bytes b = hashed_header(3);
        slot(b, "X", -7, 0);
        slot(b, "Y", -7, 0);
        slot(b, "Z", -7, 0);
        cases.push_back({"negative next", b, "Setup"});
    }
    // Six bytes end before the slot count at byte 8.
    cases.push_back({"short header", Bytes().u16(0xFFFF).u16(0xFFFF).u16(1), "Setup"});
    cases.push_back({"three bytes", Bytes().u8(1).u8(2).u8(3), "Setup"});
    {
        Bytes b;
        b.u32(0).text("Setup"); // name line never ends
        b.put32(0, 0);
        cases.push_back({"chained name without end", b, "Setup"});
    }
    {
        Bytes b; // entry 0 leads to entry 8, which leads to itself
        b.u32(8).text("X\n").u16(5).u32(8).text("Y\n").u16(5);
        cases.push_back({"chained self loop", b, "Setup"});
    }
    {
        // The entry takes 8 bytes, so offset 9 lies beyond the file.
        Bytes b;
        b.u32(9).text("A\n").u16(0); // alias to an entry past the end
        cases.push_back({"alias past end", b, "A"});
    }
    {
        Bytes b;
        b.u32(0).text("A\n").u16(0); // alias in the last entry
        cases.push_back({"alias at the end", b, "A"});
    }
    {
        Bytes b;
        // A shares B's text, B shares C's, and C leads back to B.
        b.u32(8).text("A\n").u16(0).u32(16).text("B\n").u16(0).u32(8).text("C\n").u16(0);
        cases.push_back({"alias loop", b, "A"});
    }
    for (const Case& c : cases) {
        MemorySource file(c.file.data);
        EXPECT_FALSE(help_find_topic(c.name, file)) << c.label;
    }
}

TEST(HelpFind, ChainedLoopOfEntriesEnds) {
    // Entry 0 leads to 8, 8 to 16 and 16 back to 8; none is the name asked for.
    Bytes b;
    // The lengths of 3 keep these entries from being aliases, so just the next offsets are
    // followed.
    b.u32(8).text("A\n").u16(3).u32(16).text("B\n").u16(3).u32(8).text("D\n").u16(3);
    MemorySource file(b.data);
    EXPECT_FALSE(help_find_topic("C", file));
    // A loop does not hide a name that is met on the way.
    EXPECT_TRUE(help_find_topic("B", file));
}

TEST(HelpFind, RecordsPastTheEndOrCutShortAreNotLoaded) {
    // With one slot, T lands in slot 0 whatever its hash. The next index 0xFFFF reads as -1 and
    // ends the chain.
    auto hashed_with_record = [](std::uint32_t offset, const Bytes& rec) {
        Bytes b;
        b.u16(0xFFFF).u16(0xFFFF).u32(0).u16(1).zeros(6);
        b.text("T").zeros(63);
        b.put16(16 + 41, 0xFFFF).put32(16 + 43, offset);
        b.data.insert(b.data.end(), rec.data.begin(), rec.data.end());
        return b;
    };
    // The record starts at byte 80, right after the header and the one slot.
    const std::uint32_t here = 16 + 64;
    struct Case {
        std::string label;
        Bytes file;
    };
    Bytes zero_length;
    zero_length.u16(0).u16(0);
    Bytes huge;
    huge.u16(0xFFFF).u16(0).text("only a little text");
    Bytes cut = record("abcdef");
    // The record now announces two bytes more than the file holds.
    cut.data.resize(cut.size() - 2);
    const Case cases[] = {
        {"offset past end", hashed_with_record(0xFFFFFFF0u, record("x"))},
        {"offset in last byte", hashed_with_record(here + 4, record("x"))},
        {"L = 0", hashed_with_record(here, zero_length)},
        {"L = 65535, short file", hashed_with_record(here, huge)},
        {"text cut short", hashed_with_record(here, cut)},
    };
    for (const Case& c : cases) {
        MemorySource file(c.file.data);
        HelpFileList list({"f"}, [&](const std::string&, std::string*) {
            return std::make_unique<MemorySource>(c.file.data);
        });
        // Opening succeeds; the damage shows when the record is loaded.
        ASSERT_TRUE(list.open_first());
        HelpMemory memory;
        const auto loaded = list.help_load_topic("T", memory);
        // The status matters as well as the null topic, because the viewer reports a null topic
        // with another status as want of memory.
        EXPECT_EQ(loaded.status, HelpLoadStatus::NotFound) << c.label;
        EXPECT_EQ(loaded.topic, nullptr) << c.label;
    }
    // The same file with a sound record loads.
    Bytes good = hashed_with_record(here, record("fine"));
    // Shows that the builder above makes a valid file, so the failures come from the damaged
    // offsets and records.
    MemorySource file(good.data);
    EXPECT_EQ(first_line(file, "T"), "fine");
}

} // namespace
} // namespace qrv::help
