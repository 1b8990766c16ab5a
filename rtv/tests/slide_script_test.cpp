// The script interpreter's steps, the show's key routines and the runner, on an in-memory
// machine: keys are typed when the program waits for one, or are already waiting (type-ahead).
#include "rtv/slide_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/bios/testing.h"
#include "rtv/show_keys.h"
#include "rtv/slide_show.h"

namespace qrv::rtv {
namespace {

using namespace qrv;
using bios::ext;
using namespace bios::key_words;

// Records what the steps draw.
struct Recorder final : ScriptHost {
    bool is_vga = true;
    std::vector<std::string> log;
    bool vga() const override { return is_vga; }
    void clear(int c) override { log.push_back("clear " + std::to_string(c)); }
    void picture_fx(int i) override { log.push_back("fx " + std::to_string(i)); }
    void picture(int i) override { log.push_back("pic " + std::to_string(i)); }
    void library_picture(int i) override { log.push_back("lib " + std::to_string(i)); }
    void reserved(int i) override { log.push_back("reserved " + std::to_string(i)); }
    void text(int b) override { log.push_back("text " + std::to_string(b)); }
    void text_shadow(int b) override { log.push_back("sh " + std::to_string(b)); }
    void tax_rate_entry() override { log.push_back("rate"); }
};

struct ScriptRun : ::testing::Test {
    bios::ScopedMemoryPort port;
    Recorder host;
    ScriptRun() {
        rtv_install_key_readers();
        g_show_key = 0;
    }
    ~ScriptRun() override { kbd_install_readers({}); }
    // A key already waiting (typed while the slide draws).
    void waiting(std::uint16_t word) {
        port.push_key(word);
        port.wait_event();
    }
};

using Log = std::vector<std::string>;

// A slide with a picture in its effect, a text, a key wait, another text and the final wait.
const ScriptStep kSlide[] = {
    {op_picture_fx, 3}, {op_text_shadow, 1}, {op_key_wait, 0}, {op_text, 2}, {op_wait_and_end, 0}};

TEST_F(ScriptRun, FirstRunDrawsAndWaitsAtEachStep) {
    port.push_key('x');    // only remembered: not a wait-ending key
    port.push_key(kEnter); // ends the final wait
    std::int16_t progress = 0;
    EXPECT_EQ(script_run(host, kSlide, progress, false), 1);
    EXPECT_EQ(host.log, (Log{"fx 3", "sh 1", "text 2"}));
    EXPECT_EQ(progress, 4);
    EXPECT_EQ(g_show_key, KEY_ENTER);
    EXPECT_EQ(port.keys_left(), 0u);
}

TEST_F(ScriptRun, RevisitRedrawsUpToTheMarkWithoutEffectsOrWaits) {
    // Left at the key wait (step 2) by a slide-ending key.
    port.push_key(kF2);
    std::int16_t progress = 0;
    script_run(host, kSlide, progress, false);
    EXPECT_EQ(progress, 2);
    EXPECT_EQ(g_show_key, KEY_F2);
    host.log.clear();

    // Shown again (the runner clears the last key first): picture and text at once, the
    // picture plain; then the wait at the mark again.
    g_show_key = 0;
    port.push_key('P'); // continues the script
    port.push_key(kPgDn);
    script_run(host, kSlide, progress, true);
    EXPECT_EQ(host.log, (Log{"pic 3", "sh 1", "text 2"}));
    EXPECT_EQ(g_show_key, KEY_PGDN);
    EXPECT_EQ(progress, 4);
    host.log.clear();

    // Everything done before: only the final wait still acts.
    g_show_key = 0;
    port.push_key(kEnter);
    script_run(host, kSlide, progress, true);
    EXPECT_EQ(host.log, (Log{"pic 3", "sh 1", "text 2"}));
    EXPECT_EQ(port.keys_left(), 0u) << "the final wait took its key";
}

TEST_F(ScriptRun, WithoutRedrawAStepBeforeTheMarkIsSkipped) {
    std::int16_t progress = 3;
    port.push_key(kEnter);
    script_run(host, kSlide, progress, false);
    EXPECT_EQ(host.log, (Log{"text 2"}));
}

TEST_F(ScriptRun, KeysTypedWhileDrawingAreTakenAtTheNextStep) {
    const ScriptStep drawing[] = {{op_text, 1}, {op_text, 2}, {op_text, 3}, {op_end, 0}};
    struct Case {
        std::uint16_t key;
        Log drawn;
        int show_key;
    };
    const Case cases[] = {
        {kEsc, {"text 1"}, KEY_ESC},
        {kHome, {"text 1"}, KEY_HOME},
        {kEnd, {"text 1"}, KEY_END},
        {kPgUp, {"text 1"}, KEY_PGUP},
        {kF2, {"text 1"}, KEY_F2},
        // Not slide-ending: remembered, the slide goes on.
        {kPgDn, {"text 1", "text 2", "text 3"}, KEY_PGDN},
        {'q', {"text 1", "text 2", "text 3"}, 'q'},
    };
    for (const Case& c : cases) {
        host.log.clear();
        g_show_key = 0;
        waiting(c.key);
        std::int16_t progress = 0;
        script_run(host, drawing, progress, false);
        EXPECT_EQ(host.log, c.drawn) << c.key;
        EXPECT_EQ(g_show_key, c.show_key) << c.key;
    }
}

TEST_F(ScriptRun, UnknownOpsDoNothingButStillEndOnASlideEndingKey) {
    const ScriptStep odd[] = {{25, 0}, {7, 0}, {op_text, 1}, {op_end, 0}};
    std::int16_t progress = 0;
    script_run(host, odd, progress, false);
    EXPECT_EQ(host.log, (Log{"text 1"}));
    EXPECT_EQ(progress, 3);

    host.log.clear();
    waiting(kEsc);
    progress = 0;
    script_run(host, odd, progress, false);
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(progress, 0) << "ended at the first step";
}

TEST_F(ScriptRun, DisplayDependentOps) {
    const ScriptStep s[] = {{op_vga_picture_or_cga_clear, 4},
                            {op_vga_picture, 5},
                            {op_vga_timed_wait, 100},
                            {op_clear, 2},
                            {op_reserved, 6},
                            {op_picture, 7},
                            {op_tax_rate, 0},
                            {op_end, 0}};
    std::int16_t progress = 0;
    script_run(host, s, progress, false);
    EXPECT_EQ(host.log, (Log{"lib 4", "lib 5", "clear 2", "reserved 6", "pic 7", "rate"}));
    EXPECT_EQ(port.ticks(), 19u) << "the VGA timed wait ran out";

    host.is_vga = false;
    host.log.clear();
    progress = 0;
    script_run(host, s, progress, false);
    EXPECT_EQ(host.log, (Log{"clear 0", "clear 2", "reserved 6", "pic 7", "rate"}));
    EXPECT_EQ(port.ticks(), 19u) << "no wait on CGA";

    // Redrawn: the tax-rate entry acts again, the wait does not.
    host.is_vga = true;
    host.log.clear();
    script_run(host, s, progress, true);
    EXPECT_EQ(host.log, (Log{"lib 4", "lib 5", "clear 2", "reserved 6", "pic 7", "rate"}));
    EXPECT_EQ(port.ticks(), 19u);
}

TEST_F(ScriptRun, TimedWaits) {
    struct Case {
        int hundredths;
        std::uint32_t ticks; // tick changes until the wait ends by itself
    };
    // The counter is hundredths x 183 / 1000; the wait ends at the tick change after it ran
    // down.
    const Case cases[] = {{100, 19}, {5, 1}, {0, 1}, {6, 2}, {1000, 184}};
    for (const Case& c : cases) {
        const std::uint32_t start = port.ticks();
        EXPECT_EQ(kbd_wait_key_hundredths(c.hundredths, KEY_ENTER), KEY_ENTER) << c.hundredths;
        EXPECT_EQ(port.ticks() - start, c.ticks) << c.hundredths;
    }

    // A key that arrives before the time is up ends the wait as itself; a slide-ending one
    // through op 10 is kept, any other is forgotten.
    port.push_key(kPgUp, port.ticks() + 5);
    const ScriptStep wait[] = {{op_timed_wait, 100}, {op_text, 1}, {op_end, 0}};
    std::int16_t progress = 0;
    script_run(host, wait, progress, false);
    EXPECT_EQ(g_show_key, KEY_PGUP);
    EXPECT_TRUE(host.log.empty()) << "PgUp ended the slide after the wait";

    port.push_key('k', port.ticks() + 2);
    port.push_key(kEnter);
    const ScriptStep wait2[] = {{op_timed_wait, 100}, {op_wait_and_end, 0}};
    progress = 0;
    script_run(host, wait2, progress, false);
    EXPECT_EQ(g_show_key, KEY_ENTER);
}

TEST_F(ScriptRun, KeyClassesAndDrain) {
    for (int k = 1; k < 256; ++k) {
        const bool wait_end = k == 13 || k == 27 || k == 'P' || k == 'p' || k == 188 || k == 199 ||
                              k == 201 || k == 207 || k == 209;
        const bool slide_end = k == 27 || k == 188 || k == 199 || k == 201 || k == 207;
        EXPECT_EQ(script_is_wait_end_key(k), wait_end) << k;
        EXPECT_EQ(script_is_slide_end_key(k), slide_end) << k;
    }
    g_show_key = 77;
    EXPECT_EQ(kbd_drain_keys(), 77) << "nothing waiting: the last key stays";
    port.type_ahead("abc");
    EXPECT_EQ(kbd_drain_keys(), 'c');
    EXPECT_EQ(port.keys_left(), 0u);

    // Insert is a key like any other for the show (the library's reader skips it), and the
    // library routines read keys through the show's reader.
    port.push_key(kIns);
    EXPECT_EQ(rtv_get_key(), KEY_INS);
    port.push_key(kIns);
    EXPECT_EQ(kbd_get_key(), KEY_INS);
}

// The runner over slides whose scripts are the simple slide above.
struct Runner : ScriptRun {
    std::array<std::int16_t, kSlideCount> progress{};
    std::vector<int> shown;
    std::array<SlideEntry, kSlideCount> table;
    std::uint32_t selection = 0;
    Runner() {
        for (int k = 0; k < kSlideCount; ++k) {
            table[static_cast<std::size_t>(k)] = SlideEntry{
                [this, k] { return slide_is_selected(selection, k); },
                [this, k](bool redraw) {
                    shown.push_back(k);
                    return script_run(host, kSlide, progress[static_cast<std::size_t>(k)], redraw);
                }};
        }
    }
    void run() { show_run(kSlideCount, table, slide_build_list(table), false, nullptr); }
};

TEST_F(Runner, SelectionBits) {
    selection =
        0xFFFFFFFFu & ~((1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (0x7Fu << 8));
    EXPECT_EQ(slide_build_list(table)[0], -1) << "bits 0, 6, 7 and 15-31 select nothing";
    selection = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (0x7Fu << 8);
    const SlideList all = slide_build_list(table);
    for (int k = 0; k < kSlideCount; ++k) {
        EXPECT_EQ(all[static_cast<std::size_t>(k)], k);
    }
    EXPECT_EQ(show_last_index(kSlideCount, all), 11);
    selection = (1u << 5) | (1u << 14);
    const SlideList two = slide_build_list(table);
    EXPECT_EQ(two[0], 4);
    EXPECT_EQ(two[1], 11);
    EXPECT_EQ(two[2], -1);
    EXPECT_EQ(show_last_index(kSlideCount, two), 1);
}

TEST_F(Runner, NoSlideSelectedEndsAtOnce) {
    run();
    EXPECT_TRUE(shown.empty());
}

TEST_F(Runner, OnlySlideFiveSelected) {
    selection = 1u << 5;
    // Through the slide; Home and End at its last wait show it again; PgUp ends the show.
    for (const std::uint16_t k : {kEnter, kHome, kEnd, kPgUp}) {
        port.push_key(k);
    }
    run();
    EXPECT_EQ(shown, (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(port.keys_left(), 0u);

    // PgDn (or Enter) after the last wait ends the show.
    for (const std::uint16_t last : {kPgDn, kEnter}) {
        shown.clear();
        progress.fill(0);
        port.push_key(kEnter);
        port.push_key(last);
        run();
        EXPECT_EQ(shown, (std::vector<int>{4}));
    }
}

TEST_F(Runner, PgUpGoesBackToTheMarkAndEscEndsTheShow) {
    selection = (1u << 1) | (1u << 2) | (1u << 3);
    // Slide 1 is left at its key wait with F2; slide 2 is shown through; PgUp at the key wait of
    // slide 3 goes back to slide 2, which is redrawn at once and waits at its last step, where
    // Esc ends the show.
    for (const std::uint16_t k : {kF2, kEnter, kEnter, kPgUp, kEsc}) {
        port.push_key(k);
    }
    run();
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 1}));
    EXPECT_EQ(progress[0], 2);
    EXPECT_EQ(progress[1], 4);
    EXPECT_EQ(progress[2], 2);
    EXPECT_EQ(port.keys_left(), 0u);
}

TEST_F(Runner, ASlideThatEndsWithoutAKeyWaitsForOne) {
    // A script that ends without waiting: the runner reads one key; any key but Esc shows the
    // same slide again.
    const ScriptStep quick[] = {{op_text, 1}, {op_end, 0}};
    int runs = 0;
    table[0].show = [&](bool redraw) {
        ++runs;
        return script_run(host, quick, progress[0], redraw);
    };
    selection = 1u << 1;
    port.push_key('a');
    port.push_key(kEsc);
    run();
    EXPECT_EQ(runs, 2);
}

} // namespace
} // namespace qrv::rtv
