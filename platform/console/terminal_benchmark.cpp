// The cost of showing the screen through the terminal backend on a pseudo-terminal: a repaint of
// every cell, and a change of one cell. Reports the bytes written per frame beside the time.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/console/terminal_backend.h"

namespace {

using namespace qrv;

// A terminal whose other side is read and thrown away as fast as it comes.
struct PtyTerminal {
    // The terminal has exactly 25 rows and 80 columns, so the renderer draws cells at offset 0,0
    // and not its message for small terminals. The reader thread starts before the backend exists,
    // because output on the slave side would fill the pseudo-terminal's buffer and block if nobody
    // read the master.
    PtyTerminal() {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        ::openpty(&master, &slave, nullptr, nullptr, &ws);
        reader = std::thread([this] {
            char buf[65536];
            while (!stop) {
                pollfd p{master, POLLIN, 0};
                // The 20 ms limit lets the loop look at stop again when no output comes. A read
                // that returns zero or an error ends the thread.
                if (::poll(&p, 1, 20) > 0 && ::read(master, buf, sizeof buf) <= 0) {
                    break;
                }
            }
        });
        console::TerminalOptions o;
        o.fd = slave;
        o.own_signals = false;
        o.bell = sound::BellPolicy::silent;
        backend = std::make_unique<console::TerminalBackend>(state, o);
    }
    ~PtyTerminal() {
        // The backend goes first, while the reader still drains the master, so nothing written
        // during its destruction can block. The master is closed only after the join, since the
        // thread polls it.
        backend.reset();
        stop = true;
        reader.join();
        ::close(master);
    }
    int master = -1, slave = -1;
    std::atomic<bool> stop{false};
    std::thread reader;
    console::ConsoleState state;
    std::unique_ptr<console::TerminalBackend> backend;
};

void fill(video::TextScreen& s, int seed) {
    for (int r = 0; r < video::kTextRows; ++r) {
        for (int c = 0; c < video::kTextCols; ++c) {
            // Raising the seed by one changes both the character and the attribute of every cell,
            // so no cell matches the last frame. With seed 1, cell 0,0 has v = 1, character 0x21
            // and attribute 2. Attributes stay within 1 to 0x7F, so blink is never set.
            const int v = r * 80 + c + seed;
            s.set_cell(r, c,
                       video::make_cell(static_cast<std::uint8_t>(0x20 + v % 0xD0),
                                        static_cast<std::uint8_t>(v % 0x7F + 1)));
        }
    }
}

void BM_FullRepaint(benchmark::State& st) {
    PtyTerminal t;
    t.backend->present();
    int seed = 0;
    // Taken after the first frame, so the initial clear is left out of the average.
    const std::uint64_t start = t.backend->bytes_written();
    for (auto _ : st) {
        fill(t.state.video.text(), ++seed);
        t.backend->present();
    }
    st.counters["bytes_per_frame"] =
        benchmark::Counter(static_cast<double>(t.backend->bytes_written() - start) /
                           static_cast<double>(st.iterations()));
}
BENCHMARK(BM_FullRepaint);

void BM_OneCellChange(benchmark::State& st) {
    PtyTerminal t;
    fill(t.state.video.text(), 0);
    t.backend->present();
    const std::uint64_t start = t.backend->bytes_written();
    std::uint8_t ch = 'a';
    for (auto _ : st) {
        // Each frame gets a letter unlike the one before, starting with 'b'; an equal cell would
        // be skipped.
        ch = ch == 'z' ? 'a' : static_cast<std::uint8_t>(ch + 1);
        t.state.video.text().set_cell(12, 40, video::make_cell(ch, 0x1F));
        t.backend->present();
    }
    st.counters["bytes_per_frame"] =
        benchmark::Counter(static_cast<double>(t.backend->bytes_written() - start) /
                           static_cast<double>(st.iterations()));
}
BENCHMARK(BM_OneCellChange);

} // namespace

BENCHMARK_MAIN();
