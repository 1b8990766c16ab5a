// The switches /EXEC=, /EXEARGS= and /ARGS.
#include <gtest/gtest.h>

#include "tsa_print/print_args.h"

namespace tsaxprnt {
namespace {

// Checks how read_switches turns an argument list into a target and a list of values: a later
// /EXEC replaces an earlier one, each /EXEARGS adds a value in order, and /ARGS changes neither.
TEST(Switches, TheConventionOfTheSuite) {
    struct Case {
        std::vector<std::string> args;
        std::string target;
        std::vector<std::string> values;
    };
    // The leading character need not be a slash but must be there: xEXEC=A.EXE sets the target,
    // EXEC=A.EXE does not. The value starts after the first separator, so C:\A=B.EXE stays whole.
    const Case cases[] = {
        {{"/exec:C:\\TSAXPRNT.EXE"}, "C:\\TSAXPRNT.EXE", {}},
        {{"-EXEC=A.EXE"}, "A.EXE", {}},
        {{"xEXEC=A.EXE"}, "A.EXE", {}},
        {{"EXEC=A.EXE"}, "", {}},
        {{"/EXECUTE=X"}, "X", {}},
        {{"/EXEARGS=/A", "/EXEC=P.EXE", "/EXEARGS=B"}, "P.EXE", {"/A", "B"}},
        {{"/EXEC=ONE.EXE", "/EXEC=TWO.EXE"}, "TWO.EXE", {}},
        {{"/ARGS=PRINT"}, "", {}},
        {{"/ARGS"}, "", {}},
        {{"/EXEC"}, "", {}},
        {{"/EXEC=C:\\A=B.EXE"}, "C:\\A=B.EXE", {}},
        {{"/EXEARGS="}, "", {""}},
        {{"/X=1", "/EXE=2"}, "", {}},
    };
    for (const Case& c : cases) {
        const ExecRequest r = read_switches(c.args);
        EXPECT_EQ(r.target, c.target) << c.args.front();
        EXPECT_EQ(r.values, c.values) << c.args.front();
    }
}

TEST(Switches, OnlyTheFirstTwentyArgumentsAreLookedAt) {
    // Nineteen values and one /EXEC reach the limit of twenty, so the second /EXEC, which would
    // otherwise replace the first, is ignored.
    std::vector<std::string> args(19, "/EXEARGS=V");
    args.push_back("/EXEC=TWENTIETH.EXE");
    args.push_back("/EXEC=TWENTYFIRST.EXE");
    args.push_back("/EXEARGS=LATE");
    const ExecRequest r = read_switches(args);
    EXPECT_EQ(r.target, "TWENTIETH.EXE");
    EXPECT_EQ(r.values.size(), 19u);
    EXPECT_EQ(std::count(r.values.begin(), r.values.end(), "LATE"), 0);
}

TEST(Switches, TwentyValuesFitTheVector) {
    const std::vector<std::string> args(20, "/EXEARGS=V");
    EXPECT_EQ(read_switches(args).values.size(), kMaxExecValues);
}

} // namespace
} // namespace tsaxprnt
