// Compiled into every program that links the harness's GoogleTest part: scratch directories are
// named for the running test.

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

namespace qrv::test_support {
namespace {

std::string current_test_name() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr) {
        return {};
    }
    return std::string(info->test_suite_name()) + "." + info->name();
}

const bool s_installed = [] {
    set_test_namer(&current_test_name);
    return true;
}();

} // namespace
} // namespace qrv::test_support
