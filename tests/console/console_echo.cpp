// A tiny program for testing the console by hand and in tmux: a framed screen in colours that
// echoes every key with its BIOS word, its one-byte code and the tick it came at.
//   Esc        ends (exit code 0)
//   b          beeps (880 Hz, 3 ticks)
//   e          runs the program again by exec (the key script carries on into it)
// Options: --run=N (shown on the screen; exec passes N + 1), --pidfile=PATH. The screen also
// shows the attribute the program found at row 12, column 79 when it started.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console/console.h"
#include "platform/input/key_names.h"

namespace {

using qrv::console::Console;
using qrv::video::TextScreen;

constexpr std::uint8_t kFrame = 0x1F;
constexpr std::uint8_t kTitle = 0x1E;
constexpr int kFirstLine = 6;
constexpr int kLastLine = 21;

void put_text(TextScreen& s, int row, int col, const std::string& text, std::uint8_t attr) {
    for (char c : text) {
        s.set_cell(row, col++, qrv::video::make_cell(static_cast<std::uint8_t>(c), attr));
    }
}

void draw_frame(TextScreen& s, int run, std::uint8_t start_attr) {
    s.clear(kFrame);
    for (int c = 1; c < 79; ++c) {
        s.set_cell(0, c, qrv::video::make_cell(0xCD, kFrame));
        s.set_cell(24, c, qrv::video::make_cell(0xCD, kFrame));
        s.set_cell(4, c, qrv::video::make_cell(0xC4, kFrame));
    }
    for (int r = 1; r < 24; ++r) {
        s.set_cell(r, 0, qrv::video::make_cell(0xBA, kFrame));
        s.set_cell(r, 79, qrv::video::make_cell(0xBA, kFrame));
    }
    s.set_cell(0, 0, qrv::video::make_cell(0xC9, kFrame));
    s.set_cell(0, 79, qrv::video::make_cell(0xBB, kFrame));
    s.set_cell(24, 0, qrv::video::make_cell(0xC8, kFrame));
    s.set_cell(24, 79, qrv::video::make_cell(0xBC, kFrame));
    s.set_cell(4, 0, qrv::video::make_cell(0xC7, kFrame));
    s.set_cell(4, 79, qrv::video::make_cell(0xB6, kFrame));
    put_text(s, 0, 34, " Key echo ", kTitle);
    put_text(s, 1, 2, "Type keys. Esc ends, b beeps, e runs the program again.", kFrame);
    char start[48];
    std::snprintf(start, sizeof start, "Run %d, start attribute %02X", run, start_attr);
    put_text(s, 2, 2, start, kFrame);
    // The 16 colours on black, and blinking text.
    for (int i = 0; i < 16; ++i) {
        s.set_cell(3, 2 + i,
                   qrv::video::make_cell(static_cast<std::uint8_t>("0123456789ABCDEF"[i]),
                                         static_cast<std::uint8_t>(i)));
    }
    put_text(s, 3, 20, "blink", 0x8E);
    put_text(s, 3, 26, "\x01\x02\x03\x04\x05\x06", 0x1F);
}

void echo(TextScreen& s, int& line, const std::string& text) {
    if (line > kLastLine) {
        s.scroll({kFirstLine, 1, kLastLine, 78}, 1, kFrame);
        line = kLastLine;
    }
    put_text(s, line, 2, text, kFrame);
    s.set_cursor(line, 2 + static_cast<int>(text.size()));
    ++line;
}

} // namespace

int main(int argc, char** argv) {
    int run = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--run=", 6) == 0) {
            run = std::atoi(argv[i] + 6);
        } else if (std::strncmp(argv[i], "--pidfile=", 10) == 0) {
            if (std::FILE* f = std::fopen(argv[i] + 10, "w")) {
                std::fprintf(f, "%d\n", static_cast<int>(::getpid()));
                std::fclose(f);
            }
        }
    }
    Console& con = Console::instance();
    TextScreen& s = con.video().text();
    // As the library does at start: the attribute of the cell at row 12, column 79, which is
    // what the program before left on the screen.
    s.set_cursor(12, 79);
    draw_frame(s, run, qrv::video::cell_attr(s.read_at_cursor()));
    s.set_cursor_shape(qrv::video::kCursorColour);
    s.set_cursor(kFirstLine, 2);
    int line = kFirstLine;
    int count = 0;
    while (true) {
        const qrv::input::KeyWord k = con.read_key();
        ++count;
        char buf[96];
        std::snprintf(buf, sizeof buf, "%-8s word %04X code %3u tick %llu%s",
                      qrv::input::key_display_name(k).c_str(), static_cast<unsigned>(k),
                      static_cast<unsigned>(qrv::input::key_code(k)),
                      static_cast<unsigned long long>(con.ticks()),
                      con.take_break() ? " break" : "");
        echo(s, line, buf);
        put_text(s, 23, 2, "Keys: " + std::to_string(count), kFrame);
        if (k == *qrv::input::key_by_name("Esc")) {
            return 0;
        }
        if (k == *qrv::input::char_key_word('b')) {
            con.beep(880, 3);
        }
        if (k == *qrv::input::char_key_word('e')) {
            const std::string next = "--run=" + std::to_string(run + 1);
            char* args[] = {argv[0], const_cast<char*>(next.c_str()), nullptr};
            ::execv("/proc/self/exe", args);
            echo(s, line, "exec failed");
        }
    }
}
