/*
 * Checks the script parser, the carried resume text and the player against fixed tables. Small
 * builders make the expected steps, which are compared whole with the parser's output, so a stray
 * value in an unused field fails too. Bad scripts must throw with the right line number.
 */
#include "platform/console/key_script.h"

#include <gtest/gtest.h>

#include "platform/input/key_names.h"

namespace qrv::console {
namespace {

// The kind stays at its default, Kind::key, and ticks and name stay empty, as equality compares
// them too.
ScriptStep key(input::KeyWord w) {
    ScriptStep s;
    s.key = w;
    return s;
}
// The name must be one that key_by_name knows, since the result is dereferenced unchecked.
ScriptStep key(const char* name) {
    return key(*input::key_by_name(name));
}
ScriptStep chr(char c) {
    return key(*input::char_key_word(static_cast<std::uint8_t>(c)));
}
ScriptStep wait(std::uint32_t n) {
    ScriptStep s;
    s.kind = ScriptStep::Kind::wait;
    s.ticks = n;
    return s;
}
ScriptStep snap(const char* name) {
    ScriptStep s;
    s.kind = ScriptStep::Kind::snap;
    s.name = name;
    return s;
}

TEST(KeyScript, TokensBecomeSteps) {
    struct Case {
        const char* script;
        std::vector<ScriptStep> steps;
    };
    const Case cases[] = {
        {"", {}},
        {"  \n\t # only a comment\n", {}},
        {"Enter", {key("Enter")}},
        {"\"ab\" Tab", {chr('a'), chr('b'), key("Tab")}},
        {"\"a b\"", {chr('a'), chr(' '), chr('b')}},
        {"\"say \\\"hi\\\" \\\\\"",
         {chr('s'), chr('a'), chr('y'), chr(' '), chr('"'), chr('h'), chr('i'), chr('"'), chr(' '),
          chr('\\')}},
        {"\"#\" # a comment \"x\"\nEsc", {chr('#'), key("Esc")}},
        {"#13 #187 #4 #246", {key("Enter"), key("F1"), chr(4), key("C-PgDn")}},
        {"wait:18 snap:menu-1 F10", {wait(18), snap("menu-1"), key("F10")}},
        {"C-S A-X S-Tab", {key("C-S"), key("A-X"), key("S-Tab")}},
        {"\"\xc3\xa9\"", {key(0x0082)}}, // e acute is code 130
        {"Up#comment-ish", {}},          // filled in below: an unknown key
    };
    for (const Case& c : cases) {
        // A '#' inside a token starts no comment, so the whole word is looked up as a key name and
        // refused.
        if (std::string_view(c.script) == "Up#comment-ish") {
            EXPECT_THROW(parse_key_script(c.script), KeyScriptError);
            continue;
        }
        EXPECT_EQ(parse_key_script(c.script), c.steps) << c.script;
    }
}

TEST(KeyScript, ErrorsNameTheLine) {
    struct Case {
        const char* script;
        int line;
    };
    const Case cases[] = {
        {"Enter\nEnterr", 2},
        {"\n\n\"open", 3},
        {"\"line\nbreak\"", 1},
        {"wait:", 1},
        {"wait:x", 1},
        {"Esc\nwait:-1", 2},
        {"snap:", 1},
        {"snap:../x", 1},
        {"snap:a/b", 1},
        {"#0", 1},
        {"#256", 1},
        {"#12x", 1},
        {"\"\xe2\x82\xac\"", 1},
        {"\"\xff\"", 1},
        {"f1", 1},
    };
    for (const Case& c : cases) {
        try {
            parse_key_script(c.script);
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const KeyScriptError& e) {
            EXPECT_EQ(e.line(), c.line) << c.script << ": " << e.what();
        }
    }
}

TEST(KeyScript, ResumeStateRoundTripsAndRejectsGarbage) {
    const ScriptResume r{12, 5, 3000, "/tmp/my keys/a.keys"};
    EXPECT_EQ(parse_resume(format_resume(r)), r);
    // The path comes last and may hold spaces, but it may not be empty, and exactly one space
    // separates the fields.
    for (const char* bad : {"", "1 2 3", "1 2 3 ", "a 2 3 /x", "1 -2 3 /x", "1  2 3 /x"}) {
        EXPECT_FALSE(parse_resume(bad)) << bad;
    }
}

TEST(KeyScript, PlayerSeeksWithinTheScript) {
    KeyScriptPlayer p(parse_key_script("\"abc\""));
    p.seek(2);
    ASSERT_FALSE(p.at_end());
    EXPECT_EQ(p.take(), chr('c'));
    EXPECT_TRUE(p.at_end());
    // Past the end, seek clamps to the script's 3 steps, so at_end() holds.
    p.seek(99);
    EXPECT_TRUE(p.at_end());
}

} // namespace
} // namespace qrv::console
