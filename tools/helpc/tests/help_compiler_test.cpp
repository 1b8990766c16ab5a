/*
 * Checks the help compiler from plain-text source to the bytes of both directory layouts. The
 * parser tests feed in short sources and compare the topics, the stored text and the reported
 * lines. The layout tests parse a small source through doc_of and then either read the written
 * file at computed offsets or compare it whole. Errors gather in a vector owned by the test, which
 * the parser appends to, so a test that parses twice with one vector has to clear it in between.
 */
#include "tools/helpc/help_compiler.h"

#include "platform/bytes/le_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace qrv::helpc {
namespace {

// Built from a range, so zero bytes inside the data are kept and count in the comparison with a
// literal.
std::string bytes(const std::vector<std::uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

// Besides links and anchors this pins down the trimming: blank lines after a topic's name and at
// its end are dropped, as are blanks at the end of a line, while leading blanks stay. "@@" at the
// start of a line stores a single "@". Consecutive @topic lines gather names for one topic.
TEST(HelpSourceParser, TextLinksAnchorsAndAliases) {
    const char* source = "@rem the first topic\n"
                         "@topic Main\n"
                         "\n"
                         "First line, see [[Other Topic]] and [[Main]].\n"
                         "@anchor 3\n"
                         "  Indented line\n"
                         "@@ starts with an at sign\n"
                         "\n"
                         "\n"
                         "@topic Alias One\n"
                         "@topic Other Topic\n"
                         "@anchor 0\n"
                         "@anchor 12\n"
                         "Other text   \n";
    std::vector<CompileError> errors;
    const auto doc = parse_help_source(source, errors);
    ASSERT_TRUE(doc) << (errors.empty() ? "" : errors[0].message);
    ASSERT_EQ(doc->topics.size(), 2u);
    const SourceTopic& main = doc->topics[0];
    EXPECT_EQ(main.names, (std::vector<std::string>{"Main"}));
    // The literal is broken after \x15 because a hex escape takes in every hex digit that follows;
    // unbroken, the "3" would become part of the escape.
    EXPECT_EQ(bytes(main.text), "First line, see \x80Other Topic\x81 and \x80Main\x81.\n"
                                "\x15"
                                "3\n  Indented line\n@ starts with an at sign");
    EXPECT_EQ(main.links, (std::vector<std::string>{"Other Topic", "Main"}));
    EXPECT_EQ(main.source_line, 2);
    const SourceTopic& other = doc->topics[1];
    EXPECT_EQ(other.names, (std::vector<std::string>{"Alias One", "Other Topic"}));
    EXPECT_EQ(bytes(other.text), "\x15"
                                 "0\n\x15"
                                 "12\nOther text");
    EXPECT_EQ(other.anchors, (std::vector<int>{0, 12}));
}

// Each source must fail, and its first error must name the given line and contain the fragment.
// Later errors are not looked at. A source with no topics has no line to blame and reports 0.
TEST(HelpSourceParser, ErrorsNameTheLine) {
    struct Case {
        std::string source;
        int line;
        std::string fragment;
    };
    // One character more than the default width of 72.
    const std::string wide(73, 'x');
    // The limits are tested one step outside: a name of 41 characters against 40. A repeated topic
    // name or anchor is reported at its second use, and an anchor with no text after it at its own
    // line, 3, not at the @topic line that follows.
    const Case cases[] = {
        {"", 0, "no topics"},
        {"stray text\n@topic A\na\n", 1, "before the first"},
        {"@topic A\n@frobnicate\n", 2, "unknown directive"},
        {"@topic\n", 1, "needs a name"},
        {"@topic " + std::string(41, 'N') + "\nx\n", 1, "longer than 40"},
        {"@topic A\na\n@topic A\nb\n", 3, "used twice"},
        {"@topic A\nsee [[B]]\n", 2, "missing topic: B"},
        {"@topic A\nsee [[A\n", 2, "[[ without ]]"},
        {"@topic A\nsee A]]\n", 2, "]] without [["},
        {"@topic A\nsee [[ A]]\n", 2, "one blank between words"},
        {"@topic A\n" + wide + "\n", 2, "73 characters wide"},
        {"@topic A\n\ttab\n", 2, "not plain printable"},
        {"@topic A\n\xC4\n", 2, "not plain printable"},
        {"@topic A\n@anchor 1\nx\n@anchor 1\ny\n", 4, "used twice in one topic"},
        {"@topic A\n@anchor 70000\nx\n", 2, "0 to 65535"},
        {"@topic A\n@anchor x1\nx\n", 2, "0 to 65535"},
        {"@topic A\nx\n@anchor 4\n@topic B\nb\n", 3, "marks no line"},
        {"@anchor 4\n@topic A\nx\n", 1, "outside a topic"},
    };
    for (const Case& c : cases) {
        std::vector<CompileError> errors;
        EXPECT_FALSE(parse_help_source(c.source, errors)) << c.source;
        ASSERT_FALSE(errors.empty()) << c.source;
        EXPECT_EQ(errors[0].line, c.line) << c.source;
        EXPECT_NE(errors[0].message.find(c.fragment), std::string::npos)
            << c.source << " -> " << errors[0].message;
    }
}

TEST(HelpSourceParser, LinkBracketsDoNotCountTowardsTheWidth) {
    // As typed the line has 75 characters, over the limit of 72; without the four brackets it has
    // 71 and passes.
    const std::string line = std::string(60, 'x') + "[[Target name]]"; // 60 + 11 shown
    std::vector<CompileError> errors;
    EXPECT_TRUE(parse_help_source("@topic Target name\n" + line + "\n", errors));
    EXPECT_TRUE(errors.empty());
}

// Parses a source that is expected to be valid. ASSERT_TRUE cannot be used in a function that
// returns a value, so a failure is recorded and an empty document returned instead of reading an
// empty optional.
HelpDocument doc_of(const char* source) {
    std::vector<CompileError> errors;
    auto doc = parse_help_source(source, errors);
    EXPECT_TRUE(doc);
    return doc ? *doc : HelpDocument{};
}

// Slots are 64 bytes each and start after a 16-byte header. Within a slot the name comes first,
// the chain link is at offset 41, which leaves room for 40 characters and a zero, and the record's
// position is at offset 43.
TEST(HelpWriter, HashedLayoutBytes) {
    const auto doc = doc_of("@topic Setup\nabc\n@topic Resources\nde [[Setup]]\n");
    const auto out = write_hashed(doc, 7);
    EXPECT_EQ(get_u16(out, 0), 0xFFFF);
    EXPECT_EQ(get_u16(out, 2), 0xFFFF);
    EXPECT_EQ(get_u16(out, 8), 7);
    // "Setup" sums to slot 3 of 7, "Resources" to slot 1.
    const std::size_t setup = 16 + 64 * 3;
    const std::size_t resources = 16 + 64 * 1;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&out[setup])), "Setup");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&out[resources])), "Resources");
    EXPECT_EQ(get_u16(out, setup + 41), 0xFFFF);
    const std::uint32_t rec = get_u32(out, setup + 43);
    // The first record follows the seven slots directly, at 16 + 448 = 464.
    EXPECT_EQ(rec, 16u + 64 * 7);
    EXPECT_EQ(get_u16(out, rec), 4); // L = 3 + 1
    EXPECT_EQ(get_u16(out, rec + 2), 0);
    EXPECT_EQ(std::string(out.begin() + rec + 4, out.begin() + rec + 7), "abc");
    const std::uint32_t rec2 = get_u32(out, resources + 43);
    EXPECT_EQ(get_u16(out, rec2), 11); // "de " 0x80 "Setup" 0x81
    // The second word of a record is 1 for the text with one link and 0 above for the text with
    // none.
    EXPECT_EQ(get_u16(out, rec2 + 2), 1);
    // The length word is one more than the text, 11 for 10 bytes, yet the file ends right after
    // the tenth byte.
    EXPECT_EQ(out.size(), rec2 + 4 + 10u);
    // Every other slot is empty and ends its chain.
    for (const std::size_t s : {0, 2, 4, 5, 6}) {
        EXPECT_EQ(out[16 + 64 * s], 0) << s;
        EXPECT_EQ(get_u16(out, 16 + 64 * s + 41), 0xFFFF) << s;
    }
}

TEST(HelpWriter, ChainedLayoutBytes) {
    const auto doc = doc_of("@topic A\n@topic B\nshared\n@topic C\nc\n");
    const auto out = write_chained(doc);
    // Each entry starts with the position of the next one. The alias A takes 8 bytes, so its link
    // is 8; B takes 16 more, so its link is 24 (0x18); C is last and holds 0. B's value 7 is the
    // six bytes of "shared" plus one. The explicit lengths are needed because the literals contain
    // zero bytes.
    const std::string expect = std::string("\x08\0\0\0A\n\0\0", 8) +
                               std::string("\x18\0\0\0B\n\x07\0\0\0shared", 16) +
                               std::string("\0\0\0\0C\n\x02\0\0\0c", 11);
    EXPECT_EQ(bytes(out), expect);
}

TEST(HelpWriter, SlotCounts) {
    EXPECT_EQ(default_slot_count(0), 2);
    // Twice 10 is 20, and the next prime is 23; for 50 names it is 100 and 101. No names still
    // give 2, the smallest prime.
    EXPECT_EQ(default_slot_count(10), 23);
    EXPECT_EQ(default_slot_count(50), 101);
    std::string many;
    for (int i = 0; i < 0x8000; ++i) {
        many += "@topic T" + std::to_string(i) + "\nx\n";
    }
    std::vector<CompileError> errors;
    const auto doc = parse_help_source(many, errors);
    ASSERT_TRUE(doc);
    // The 32768 names parse without error; it is the hashed writer, given a single slot, that must
    // refuse them.
    EXPECT_THROW(write_hashed(*doc, 1), std::invalid_argument);
}

} // namespace
} // namespace qrv::helpc

namespace qrv::helpc {
namespace {

// The two topics link to each other across the files, so links can be checked only once every file
// has been read.
TEST(HelpSourceParser, SeveralFilesMakeOneDocument) {
    const std::vector<SourceFile> files = {
        {"main.help", "@topic Main\nsee [[Shared]]\n"},
        {"common.help", "@topic Shared\nshared text, back to [[Main]]\n"},
    };
    std::vector<CompileError> errors;
    const auto doc = parse_help_sources(files, errors);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->topics.size(), 2u);
    EXPECT_EQ(doc->topics[1].source_file, "common.help");

    // A topic does not run on into the next file, and errors name their file.
    const std::vector<SourceFile> bad = {
        {"a.help", "@topic A\na\n"},
        {"b.help", "orphan line\n@topic B\nsee [[C]]\n"},
    };
    // The parser appends, so errors left from the first parse would be counted below.
    errors.clear();
    EXPECT_FALSE(parse_help_sources(bad, errors));
    // The stray line does not stop the parse: the missing link target is reported too. Line
    // numbers start again in each file.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].file, "b.help");
    EXPECT_EQ(errors[0].line, 1);
    EXPECT_EQ(errors[1].file, "b.help");
    EXPECT_EQ(errors[1].line, 3);
    EXPECT_NE(errors[1].message.find("missing topic: C"), std::string::npos);
}

} // namespace
} // namespace qrv::helpc
