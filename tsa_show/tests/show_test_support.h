// Shared set-up of the show's unit tests: a memory machine with a key queue, the kit in VGA
// graphics mode, and the suite's fonts.
#pragma once

#include "lib/bios/bios_port.h"
#include "lib/bios/testing.h"
#include "platform/gfx/kit.h"
#include "tests/support/suite_run.h"
#include "tsa_show/show_objects.h"
#include "tsa_show/text_styles.h"

#include <string>
#include <vector>

namespace qrv::kdwtsa::testing {

using namespace qrv::bios::key_words;

struct ShowMachine {
    qrv::bios::MemoryPort port;
    ShowMachine() {
        qrv::bios::set_port(&port);
        KeyWord = 0;
        BackFlag = 0;
        qrv::gfx::kit().select_display(qrv::gfx::display_vga);
        qrv::gfx::kit().enter_graphics();
        qrv::gfx::kit().set_memory(qrv::gfx::MemoryConfig{});
        port.idle_limit = 2000;
    }
    ~ShowMachine() { qrv::bios::set_port(nullptr); }
    void keys(std::initializer_list<std::uint16_t> words) {
        for (auto w : words) {
            port.push_key(w);
        }
    }
    void text(const std::string& s) { port.type(s); }
};

// The suite directory holds the generated fonts and picture libraries.
using qrv::test_support::suite_dir;
using qrv::test_support::suite_file;

} // namespace qrv::kdwtsa::testing
