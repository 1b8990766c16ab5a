// Error boxes that give the system's reason name the real one: the last error of the DOS layer,
// never the host errno that some later call reset ("Success").
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/suite_run.h"

namespace {

using qrv::test_support::RunResult;
using qrv::test_support::SuiteRun;

// tsax: the display type, the printer chooser left, then the participant's form filled in.
const std::string kTsaxForm = "Enter Esc "
                              "\"45\" Enter Enter Enter Enter Enter \"20\" Enter Enter "
                              "\"50000\" Enter \"20000\" Enter \"10000\" Enter \"30000\" Enter "
                              "Enter\n";

TEST(ErrorText, BoxesGiveTheReasonOfTheFailure) {
    struct Case {
        const char* what;
        const char* program;
        std::string keys;
        const char* box;
        std::string reason;
    };
    const Case cases[] = {
        {"tsaxprnt without TSAX.QRV", "tsaxprnt", "snap:box Enter Esc Esc Esc Esc\n",
         "Unable to find TSAX.QRV", std::strerror(ENOENT)},
        {"output to a file in a missing directory", "tsax",
         kTsaxForm + "F8 \"F\" Enter \"C:\\\\NODIR\\\\BOOK.TXT\" Enter F10 snap:box Enter "
                     "Esc Esc Esc Esc\n",
         "Cannot open output file:", std::strerror(ENOENT)},
        {"output to an unmapped drive", "tsax",
         kTsaxForm + "F8 \"F\" Enter \"Q:\\\\BOOK.TXT\" Enter F10 snap:box Enter "
                     "Esc Esc Esc Esc\n",
         "Cannot open output file:", std::strerror(ENOENT)},
    };
    for (const Case& c : cases) {
        SuiteRun run("error_text");
        ASSERT_TRUE(run.copy_suite());
        const RunResult r = run.run(c.program, {}, c.keys);
        EXPECT_FALSE(r.timed_out) << c.what;
        const std::string box = run.snap("box");
        EXPECT_NE(box.find(c.box), std::string::npos) << c.what << "\n" << box;
        EXPECT_NE(box.find(c.reason), std::string::npos) << c.what << "\n" << box;
        EXPECT_EQ(box.find("Success"), std::string::npos) << c.what << "\n" << box;
    }
}

} // namespace
