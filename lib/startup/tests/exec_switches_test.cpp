// The chaining switches /EXEC=, /EXEARGS= and /ARGS, read under each program's limits.
#include <gtest/gtest.h>

#include "lib/startup/exec_switches.h"

#include <string>
#include <vector>

namespace qrv {
namespace {

constexpr ExecLimits kWide{20, 20};

TEST(ExecSwitches, TheConventionOfTheSuite) {
    struct Case {
        std::vector<std::string> args;
        std::string target;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {{}, "", {}},
        {{"/exec:C:\\TSAXPRNT.EXE"}, "C:\\TSAXPRNT.EXE", {}},
        {{"-EXEC=A.EXE"}, "A.EXE", {}},
        {{"xEXEC=A.EXE"}, "A.EXE", {}},
        // Without a leading character the comparison starts at the X.
        {{"EXEC=A.EXE"}, "", {}},
        {{"/EXECUTE=X"}, "X", {}},
        {{"/EXE=A"}, "", {}}, // too short for EXEC
        {{"/EXEARGS=/A", "/EXEC=P.EXE", "/EXEARGS=B"}, "P.EXE", {"/A", "B"}},
        {{"/EXEC=C:\\DIR\\PROG.EXE", "/EXEARGS=A", "/EXEARGS=B"}, "C:\\DIR\\PROG.EXE", {"A", "B"}},
        {{"/EXEC=ONE.EXE", "/EXEC=TWO.EXE"}, "TWO.EXE", {}},
        {{"/ARGS=PRINT"}, "", {}},
        {{"/ARGS"}, "", {}},
        {{"/X=1", "/OTHER=2"}, "", {}},
        // Without a separator there is no value and the argument is ignored.
        {{"/EXEC"}, "", {}},
        {{"/EXEARGS"}, "", {}},
        // The value is everything after the first separator, which may be empty.
        {{"/EXEC=C:\\A=B.EXE"}, "C:\\A=B.EXE", {}},
        {{"/EXEARGS:x:y"}, "", {"x:y"}},
        {{"/EXEARGS="}, "", {""}},
        {{"/"}, "", {}},
        {{""}, "", {}},
    };
    for (const Case& c : cases) {
        const ExecRequest r = exec_read_switches(c.args, kWide);
        const std::string label = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(r.ExecPath, c.target) << label;
        EXPECT_EQ(r.values, c.values) << label;
    }
}

// Each program's own limits: the arguments looked at and the values its vector carries.
TEST(ExecSwitches, LimitsOfEachProgram) {
    struct Case {
        ExecLimits limits;
        std::size_t values_kept;
    };
    // The show, the printed presentation (its vector outgrows its arguments), the calculator.
    const Case cases[] = {{{20, 18}, 18}, {{20, 20}, 19}, {{10, 8}, 8}};
    for (const Case& c : cases) {
        std::vector<std::string> args;
        for (std::size_t i = 0; i + 1 < c.limits.max_arguments; ++i) {
            args.push_back("/EXEARGS=" + std::to_string(i));
        }
        args.push_back("/EXEC=LAST.EXE");
        args.push_back("/EXEC=PAST.EXE");
        args.push_back("/EXEARGS=PAST");
        const ExecRequest r = exec_read_switches(args, c.limits);
        EXPECT_EQ(r.ExecPath, "LAST.EXE") << c.limits.max_arguments;
        ASSERT_EQ(r.values.size(), c.values_kept) << c.limits.max_arguments;
        EXPECT_EQ(r.values.front(), "0");
        EXPECT_EQ(r.values.back(), std::to_string(c.values_kept - 1));
    }
}

TEST(ExecSwitches, PathLengthAndTheArgumentVector) {
    const std::string longest = "C:\\" + std::string(kExecPathMax - 3, 'A');
    const ExecRequest fits = exec_read_switches({"/EXEC=" + longest, "/EXEARGS=V"}, kWide);
    EXPECT_FALSE(fits.exec_path_too_long());
    EXPECT_EQ(ExecArgs(fits), (std::vector<std::string>{longest, "V"}));

    const ExecRequest over = exec_read_switches({"/EXEC=" + longest + "B"}, kWide);
    EXPECT_TRUE(over.exec_path_too_long());
    // A later switch that fits wins again.
    EXPECT_FALSE(
        exec_read_switches({"/EXEC=" + longest + "B", "/EXEC=OK.EXE"}, kWide).exec_path_too_long());
    EXPECT_EQ(ExecArgs(ExecRequest{}), std::vector<std::string>{""});
}

} // namespace
} // namespace qrv
