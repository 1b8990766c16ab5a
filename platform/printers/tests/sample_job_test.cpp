#include <gtest/gtest.h>

#include "platform/printers/tests/sample_job.h"

namespace qrv::printers::test {
namespace {

// Every printer's bytes for the same job, kept as they were when last looked at: a change in any
// engine's output shows here (QRV_UPDATE_GOLDEN=1 writes the new bytes).
TEST(PrinterEngines, SampleJobMatchesGoldenBytes) {
    const struct {
        std::string_view id;
        EngineSetup setup;
        const char* file;
    } printers[] = {
        {kEngineEscp9, escp9_setup(), "escp9_job.bin"},
        {kEngineEscp24, escp24_setup(), "escp24_job.bin"},
        {kEnginePcl5, pcl_setup(), "pcl5_job.bin"},
        {kEnginePostScript, ps_setup(), "ps_job.ps"},
    };
    for (const auto& p : printers) {
        Captured c = capture(p.id, p.setup);
        ASSERT_NE(c.engine, nullptr) << p.id;
        run_sample_job(c);
        EXPECT_EQ(c.bytes, golden(p.file, c.bytes)) << p.id;
    }
}

} // namespace
} // namespace qrv::printers::test
