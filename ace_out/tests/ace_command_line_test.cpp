// The command line of the executive-benefit program as a table of argument lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ace_out/ace_command_line.h"

namespace qrv::ace {
namespace {

using Args = std::vector<std::string>;

TEST(AceCommandLine, PositionsModeAndFiles) {
    struct Case {
        Args args;
        bool print;
        bool life;
        bool disability;
        std::string chain;
    };
    // Arguments count from one. Only the first letter of argument one matters, in either case, so
    // "Print" asks for print mode. Arguments two and three name a file when present and not the
    // word "none" in any case: "nonesuch" counts, and so does an empty string.
    const Case cases[] = {
        {{}, false, false, false, ""},
        {{"P"}, true, false, false, ""},
        {{"p", "C:\\A.ILX"}, true, true, false, ""},
        {{"S", "NONE", "none"}, false, false, false, ""},
        {{"P", "NoNe", "C:\\D.ASD"}, true, false, true, ""},
        {{"Print", "C:\\A.ILX", "C:\\D.ASD", "x"}, true, true, true, ""},
        {{"A", "C:\\A.ILX", "none", "x", "C:\\B\\B.EXE"}, false, true, false, "C:\\B\\B.EXE"},
        {{"", "nonesuch", "", "x", ""}, false, true, true, ""},
    };
    for (const Case& c : cases) {
        const AceCommandLine line{c.args};
        // The empty list needs its own label because args[0] would not exist; the two rows
        // starting with "P" share one.
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(line.print_mode(), c.print) << what;
        EXPECT_EQ(line.names_file(2), c.life) << what;
        EXPECT_EQ(line.names_file(3), c.disability) << what;
        EXPECT_EQ(line.chain_program(), c.chain) << what;
    }
}

TEST(AceCommandLine, TheFirstPassMakesArgumentOneReadP) {
    // Just the first character is replaced, so "save" becomes "Pave"; an empty argument grows to
    // "P".
    const std::pair<Args, Args> cases[] = {
        {{}, {}}, {{"S"}, {"P"}}, {{"save", "x"}, {"Pave", "x"}}, {{""}, {"P"}}, {{"p"}, {"P"}},
    };
    for (const auto& [before, after] : cases) {
        AceCommandLine line{before};
        line.set_print_mode();
        EXPECT_EQ(line.args, after);
        // An empty list gains no argument, so print mode stays off there.
        EXPECT_EQ(line.print_mode(), !before.empty());
    }
}

TEST(AceCommandLine, TheChainedProgramGetsArgumentsSixOnAtMostEight) {
    Args base{"P", "A.ILX", "none", "x", "C:\\B\\B.EXE"};
    const AceCommandLine none{base};
    EXPECT_EQ(none.chain_vector("C:\\B\\B.EXE"), Args{"C:\\B\\B.EXE"});
    Args twelve = base;
    for (int i = 1; i <= 12; ++i) {
        twelve.push_back("a" + std::to_string(i));
    }
    // The program comes first, then arguments six to thirteen; a9 to a12 are dropped.
    const Args expected{"C:\\B\\B.EXE", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"};
    EXPECT_EQ(AceCommandLine{twelve}.chain_vector("C:\\B\\B.EXE"), expected);
    Args three = base;
    // An empty argument keeps its place and "y z" stays one argument.
    three.insert(three.end(), {"-x", "", "y z"});
    EXPECT_EQ(AceCommandLine{three}.chain_vector("C:\\B\\B.EXE"),
              (Args{"C:\\B\\B.EXE", "-x", "", "y z"}));
}

TEST(AceCommandLine, BaseNames) {
    // The name starts after the last backslash or colon and stops at its first dot, so "A.B.C"
    // gives "A" while the dot in "DIR.X" cuts nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\DEMO\\DEMO.ILX", "DEMO"},
        {"demo.ilx", "demo"},
        {"C:DEMO", "DEMO"},
        {"..\\A.B.C", "A"},
        {"C:\\DIR.X\\NAME", "NAME"},
        {"", ""},
    };
    for (const auto& [path, base] : cases) {
        EXPECT_EQ(ace_base_name(path), base) << path;
    }
}

} // namespace
} // namespace qrv::ace
