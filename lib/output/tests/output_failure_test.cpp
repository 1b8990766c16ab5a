// A print job whose destination fails: the failure is said in a box and the job ends as
// aborted; nothing passes as a successful print.
#include "lib/output/tests/output_fixture.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/tests/small_disk.h"

#include <fstream>
#include <string>

namespace qrv {
namespace {

// Runs a job of `lines` report lines; returns whether the report ran to its end, and keeps the
// text of every box the job waited on.
struct Job {
    bool completed = false;
    std::string boxes;
};

Job run_job(OutputFixture& f, int lines) {
    Job job;
    f.screen.port.on_wait = [&] {
        job.boxes += f.screen.port.text();
        f.key(KEY_ENTER);
    };
    out_produce([&] {
        for (int i = 0; i < lines; ++i) {
            out_println("LINE %d OF THE REPORT, LONG ENOUGH TO FILL THE BUFFERS QUICKLY", i);
        }
        job.completed = true;
    });
    f.screen.port.on_wait = nullptr;
    return job;
}

struct CriticalAnswers {
    int asked = 0;
    std::string what;
    explicit CriticalAnswers(int retries) {
        dos::set_critical_handler([this, retries](const dos::CriticalError& e) {
            ++asked;
            what = std::to_string(e.extended.code);
            return asked <= retries ? dos::CriticalAnswer::retry : dos::CriticalAnswer::fail;
        });
    }
    ~CriticalAnswers() { dos::set_critical_handler({}); }
};

TEST_F(OutputFixture, AFullPrinterDeviceAsksAndNAbortsTheJob) {
    setenv("QRV_LPT1", "/dev/full", 1);
    CriticalAnswers answers(1); // Y once, then N
    const Job job = run_job(*this, 200);
    EXPECT_EQ(answers.asked, 2) << "Y retries the write, N gives up";
    EXPECT_EQ(answers.what, std::to_string(dos::err_write_fault));
    EXPECT_FALSE(job.completed) << "the report went on after the device failed";
    EXPECT_NE(job.boxes.find("Write fault"), std::string::npos) << job.boxes;
}

TEST_F(OutputFixture, AFailingPrinterProgramIsReportedWhenTheJobCloses) {
    const struct {
        const char* program;
        int lines;
    } cases[] = {
        {"|false", 1},    // ends with code 1 without reading
        {"|cat", 2000},   // reads everything and ends with 0: the job succeeds
        {"|false", 2000}, // stops reading while the job still writes
    };
    for (const auto& c : cases) {
        setenv("QRV_LPT1", c.program, 1);
        CriticalAnswers answers(0);
        const Job job = run_job(*this, c.lines);
        const bool fails = std::string(c.program) == "|false";
        EXPECT_EQ(job.boxes.find("Output not completed:") != std::string::npos, fails)
            << c.program << " " << c.lines << ": " << job.boxes;
    }
}

TEST_F(OutputFixture, AReportToAFullDiskSaysSoAndKeepsWhatTheFileHeld) {
    dos_test::SmallDisk disk(16);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.why();
    }
    dos::DriveConfig config;
    config.roots[2] = dir.string();
    config.roots[4] = disk.dir().string();
    config.data_dir = "C:\\";
    dos::configure(config);
    const std::string before = "AN EARLIER REPORT\r\n";
    { std::ofstream(disk.dir() / "REPORT.TXT", std::ios::binary) << before; }
    g_config.output_dest = OUT_DEST_NAMED;
    config_set_text(g_config.output_name, "E:\\REPORT.TXT");
    const Job job = run_job(*this, 2000); // about 150 KB
    EXPECT_FALSE(job.completed);
    EXPECT_NE(job.boxes.find("Insufficient disk space."), std::string::npos) << job.boxes;
    std::ifstream in(disk.dir() / "REPORT.TXT", std::ios::binary);
    std::string head(before.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, before) << "the report is appended; the earlier one stays";
}

} // namespace
} // namespace qrv
