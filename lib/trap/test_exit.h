// The program's end kept inside the process, for tests and fuzz targets: the abort hook throws
// TestExit (rt_set_abort_hook([] { throw TestExit(); })), and ends_program tells whether a call
// ended the program.
#pragma once

#include <functional>

namespace qrv {

struct TestExit {};

inline bool ends_program(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const TestExit&) {
        return true;
    }
    return false;
}

} // namespace qrv
