/*
 * Turns a program's log of drawn texts and a snapshot of its screen into facts a layout test can
 * check: which texts can be seen, which touch one another, and which have foreign colours among
 * their letters. take_shots runs a separate copy of the suite for each key script and pairs the
 * snapshot with the log. shown_texts then replays the log with the fonts' own dots and compares it
 * with the snapshot; the overlap and crossing checks work on its result. The log must stay in
 * drawing order, because a later text takes the dots it shares with an earlier one.
 */
#include "tests/layout/layout_facts.h"

#include "platform/gfx/result.h"
#include "tests/support/suite_run.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace qrv::layout {

namespace {

// The shift must be 1 to 3 dots both across and down, in either direction: texts at 10,20 and
// 12,21 are a pair, while 10,20 and 12,20 are not. Colour is not compared.
bool is_shadow_of(const DrawnText& a, const DrawnText& b) {
    const int dx = std::abs(a.left - b.left);
    const int dy = std::abs(a.top - b.top);
    return a.text == b.text && a.font == b.font && dx >= 1 && dx <= 3 && dy >= 1 && dy <= 3;
}

bool same_place(const DrawnText& a, const DrawnText& b) {
    return a.text == b.text && a.font == b.font && a.left == b.left && a.top == b.top;
}

// Calls f(letter index, x, y) for every dot of the text on a screen of w x h.
template <typename F>
void for_each_dot(const gfx::Font& font, const DrawnText& d, int w, int h, F f) {
    int pen = d.left;
    for (std::size_t i = 0; i < d.text.size(); ++i) {
        const auto c = static_cast<unsigned char>(d.text[i]);
        const int cw = font.char_width(c);
        for (int y = 0; y < font.height(); ++y) {
            for (int x = 0; x < cw; ++x) {
                const int px = pen + x;
                const int py = d.top + y;
                // Clipping is done dot by dot while the pen still moves on by full widths, so a
                // text starting left of the screen keeps its letter indexes, and callers can index
                // the screen with the dots they get.
                if (font.dot(c, x, y) && px >= 0 && px < w && py >= 0 && py < h) {
                    f(i, px, py);
                }
            }
        }
        pen += cw;
    }
}

// Whether the two letters share a dot; a letter of which nothing shows shares none.
bool letters_overlap(const Letter& a, const Letter& b) {
    // Visible dots decide whether a letter takes part, but the comparison uses all its ink. A
    // shared dot has one owner, so the visible dots of two texts never coincide and comparing
    // those would find nothing.
    if (a.visible_dots == 0 || b.visible_dots == 0 || !a.ink.meets(b.ink)) {
        return false;
    }
    for (const auto& da : a.dots) {
        if (std::find(b.dots.begin(), b.dots.end(), da) != b.dots.end()) {
            return true;
        }
    }
    return false;
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

} // namespace

// A line holds left, top, colour, font and text, parted by tabs, with the colour as three numbers
// parted by spaces. Lines with fewer than four fields are skipped, and a file that cannot be
// opened gives an empty list. A left or top that is no number makes std::stoi throw.
std::vector<DrawnText> read_text_log(const std::filesystem::path& log) {
    std::ifstream in(log, std::ios::binary);
    std::vector<DrawnText> out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string left, top, colour, font;
        if (!std::getline(fields, left, '\t') || !std::getline(fields, top, '\t') ||
            !std::getline(fields, colour, '\t') || !std::getline(fields, font, '\t')) {
            continue;
        }
        DrawnText d;
        d.left = std::stoi(left);
        d.top = std::stoi(top);
        int r = 0, g = 0, b = 0;
        std::istringstream(colour) >> r >> g >> b;
        d.colour = video::Rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                              static_cast<std::uint8_t>(b)};
        d.font = font;
        // Read to the end of the line rather than to a tab, so a text may itself contain tabs.
        std::getline(fields, d.text);
        out.push_back(std::move(d));
    }
    return out;
}

// The two built-in names bypass the folder; another name, say X, is loaded from X.GFT at its first
// use and kept. A failed load throws before anything is stored.
const gfx::Font& Fonts::get(const std::string& name) {
    if (name == "BUILTIN8") {
        return gfx::builtin_font_8x8();
    }
    if (name == "BUILTIN16") {
        return gfx::builtin_font_8x16();
    }
    auto it = loaded_.find(name);
    if (it == loaded_.end()) {
        gfx::Font f;
        if (f.load((dir_ / (name + ".GFT")).string()) != gfx::ok) {
            throw std::runtime_error("no font " + name + " in " + dir_.string());
        }
        it = loaded_.emplace(name, std::move(f)).first;
    }
    return it->second;
}

// Both corners belong to the box, so a single dot gives x1 == x2. The first dot replaces the
// bounds outright, which keeps those of an empty box out of the min and max.
void Box::add(int x, int y) {
    if (empty()) {
        *this = Box{x, y, x, y};
        return;
    }
    x1 = std::min(x1, x);
    y1 = std::min(y1, y);
    x2 = std::max(x2, x);
    y2 = std::max(y2, y);
}

// Since the edges are inclusive, spans 0-4 and 4-8 meet but 0-4 and 5-8 do not. An empty box meets
// nothing.
bool Box::meets(const Box& o) const {
    return !empty() && !o.empty() && x1 <= o.x2 && o.x1 <= x2 && y1 <= o.y2 && o.y1 <= y2;
}

std::vector<ShownText> shown_texts(const std::vector<DrawnText>& log, const video::RgbImage& snap,
                                   Fonts& fonts) {
    // Which text drew each dot last: a text drawn over another takes the dots they share.
    std::vector<int> owner(static_cast<std::size_t>(snap.width) * snap.height, -1);
    // Shadows and repeated drawings take part here too, although they are left out of the result
    // below, since they also cover what was drawn before them.
    for (std::size_t i = 0; i < log.size(); ++i) {
        for_each_dot(fonts.get(log[i].font), log[i], snap.width, snap.height,
                     [&](std::size_t, int x, int y) {
                         owner[static_cast<std::size_t>(y) * snap.width + x] = static_cast<int>(i);
                     });
    }
    std::vector<ShownText> shown;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const DrawnText& d = log[i];
        // A shadow is drawn before its text, so the next two entries are searched: for entry 4 of
        // 10 these are 5 and 6. The std::min keeps the range inside the log at its end.
        const bool shadow =
            std::any_of(log.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        log.begin() + static_cast<std::ptrdiff_t>(std::min(log.size(), i + 3)),
                        [&](const DrawnText& n) { return is_shadow_of(d, n); });
        // Of several drawings at one place the last one counts, even when the colour changed in
        // between.
        const bool again = std::any_of(log.begin() + static_cast<std::ptrdiff_t>(i) + 1, log.end(),
                                       [&](const DrawnText& n) { return same_place(d, n); });
        if (shadow || again) {
            continue;
        }
        const gfx::Font& font = fonts.get(d.font);
        ShownText t;
        t.drawn = d;
        t.height = font.height();
        t.ascent = font.ascent();
        // Letters without any dots, such as spaces, get an entry as well, so that the letter index
        // from for_each_dot fits t.letters.
        int pen = d.left;
        for (const char c : d.text) {
            Letter l;
            l.c = c;
            l.cell_left = pen;
            pen += font.char_width(static_cast<unsigned char>(c));
            t.letters.push_back(l);
        }
        int dots = 0;
        int visible = 0;
        // The text's dots on a grid of its cells, one dot of margin around.
        const int gw = pen - d.left + 2;
        const int gh = font.height() + 2;
        std::vector<char> ink(static_cast<std::size_t>(gw) * gh, 0);
        // The margin gives dots just outside the cells a place in the grid: with d.left at 100, x
        // = 99 falls in column 0 and x = 100 in column 1.
        const auto in_ink = [&](int x, int y) {
            const int gx = x - d.left + 1;
            const int gy = y - d.top + 1;
            return gx >= 0 && gx < gw && gy >= 0 && gy < gh &&
                   ink[static_cast<std::size_t>(gy) * gw + gx] != 0;
        };
        std::vector<std::pair<int, int>> dots_of;
        for_each_dot(font, d, snap.width, snap.height, [&](std::size_t, int x, int y) {
            ink[static_cast<std::size_t>(y - d.top + 1) * gw + (x - d.left + 1)] = 1;
            dots_of.push_back({x, y});
        });
        // A text stands out from what lies around it: most dots beside its letters have another
        // colour (a text on a patch of its own colour shows nothing).
        int around = 0;
        int other = 0;
        for (const auto& [x, y] : dots_of) {
            // A neighbour is counted once for each letter dot it touches, so a dot in a narrow gap
            // weighs more than one at the outer edge. Neighbours that are ink of the same text are
            // left out.
            for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
                if (nx >= 0 && nx < snap.width && ny >= 0 && ny < snap.height && !in_ink(nx, ny)) {
                    ++around;
                    other += snap.at(nx, ny) == d.colour ? 0 : 1;
                }
            }
        }
        // With 100 neighbours counted, 49 of another colour drop the text and 50 keep it. A text
        // with no dots on the screen passes here with 0 and 0 and is dropped by the dots > 0 test
        // below.
        if (other * 2 < around) {
            continue;
        }
        for_each_dot(font, d, snap.width, snap.height, [&](std::size_t k, int x, int y) {
            Letter& l = t.letters[k];
            ++l.ink_dots;
            l.dots.push_back({x, y});
            l.ink.add(x, y);
            t.ink.add(x, y);
            ++dots;
            // Both tests are needed: the owner rules out a later text of the same colour on this
            // dot, and the snapshot's colour rules out a picture painted over it.
            const bool own =
                owner[static_cast<std::size_t>(y) * snap.width + x] == static_cast<int>(i);
            if (own && snap.at(x, y) == d.colour) {
                ++l.visible_dots;
                ++visible;
                l.visible.add(x, y);
                t.visible.add(x, y);
            }
        });
        // At least half the dots must show: 10 of 20 is enough, 9 is not. This also removes texts
        // of earlier screens that have since been painted over.
        if (dots > 0 && visible * 2 >= dots) {
            shown.push_back(std::move(t));
        }
    }
    return shown;
}

// Gives the first match in drawing order, or null when there is none. The pointer leads into the
// caller's vector and is valid as long as that element stays in place. An empty part matches the
// first text.
const ShownText* find_text(const std::vector<ShownText>& shown, const std::string& part) {
    for (const ShownText& t : shown) {
        if (t.drawn.text.find(part) != std::string::npos) {
            return &t;
        }
    }
    return nullptr;
}

// Each pair is looked at once and gives at most one message, naming the first two letters found to
// share a dot.
std::vector<std::string> overlapping_texts(const std::vector<ShownText>& shown) {
    std::vector<std::string> out;
    for (std::size_t a = 0; a < shown.size(); ++a) {
        for (std::size_t b = a + 1; b < shown.size(); ++b) {
            if (!shown[a].ink.meets(shown[b].ink)) {
                continue;
            }
            std::string where;
            for (const Letter& la : shown[a].letters) {
                for (const Letter& lb : shown[b].letters) {
                    // Once a place is known, where.empty() spares the costly dot comparison for
                    // the remaining letters. The place is the larger left and the larger top edge
                    // of the two visible boxes, so letters starting at x 10 and 15 are reported at
                    // 15.
                    if (where.empty() && letters_overlap(la, lb)) {
                        where = std::string(" (") + la.c + " and " + lb.c + " at " +
                                std::to_string(std::max(la.visible.x1, lb.visible.x1)) + "," +
                                std::to_string(std::max(la.visible.y1, lb.visible.y1)) + ")";
                    }
                }
            }
            if (!where.empty()) {
                out.push_back(quoted(shown[a].drawn.text) + " and " + quoted(shown[b].drawn.text) +
                              where);
            }
        }
    }
    return out;
}

std::vector<std::string> texts_crossed_by_pictures(const std::vector<ShownText>& shown,
                                                   const std::vector<DrawnText>& log,
                                                   const video::RgbImage& snap, Fonts& fonts) {
    // Every dot that some text or shadow of the record put on the screen.
    std::set<std::pair<int, int>> text_dots;
    // The whole log is used, not just the shown texts, because the dots of a shadow would
    // otherwise count as a foreign colour beside its own text.
    for (const DrawnText& d : log) {
        for_each_dot(fonts.get(d.font), d, snap.width, snap.height, [&](std::size_t, int x, int y) {
            text_dots.insert({x, y});
        });
    }
    std::vector<std::string> out;
    for (const ShownText& t : shown) {
        std::map<std::uint32_t, int> colours;
        std::vector<std::pair<int, int>> others;
        for (const Letter& l : t.letters) {
            if (l.visible.empty()) {
                continue;
            }
            for (int y = l.visible.y1; y <= l.visible.y2; ++y) {
                for (int x = l.visible.x1; x <= l.visible.x2; ++x) {
                    if (text_dots.count({x, y}) == 0) {
                        const video::Rgb c = snap.at(x, y);
                        // Packs the colour into one number as a map key: 255, 255, 0 becomes
                        // 0xFFFF00.
                        ++colours[(c.r << 16) | (c.g << 8) | c.b];
                        others.push_back({x, y});
                    }
                }
            }
        }
        // Happens when text dots fill the visible boxes completely. The maximum of an empty map
        // would be its end, which must not be dereferenced.
        if (colours.empty()) {
            continue;
        }
        const auto ground =
            std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
            })->first;
        // The commonest colour over the whole text is taken as its ground and all else as
        // crossing: of 60 dots between the letters, 55 blue and 5 white give 5. A ground of one
        // colour therefore gives 0.
        const int crossing = static_cast<int>(others.size()) - colours[ground];
        if (crossing > 0) {
            out.push_back(quoted(t.drawn.text) + ": " + std::to_string(crossing) + " dots");
        }
    }
    return out;
}

// The shots come back in the order of the scripts, whichever run ends first.
std::vector<Shot> take_shots(const Install& install, const std::vector<std::string>& scripts) {
    std::vector<Shot> shots(scripts.size());
    // Every copy is made before any program starts: a program file still open for writing in
    // this process cannot be started by a child forked meanwhile.
    std::vector<std::unique_ptr<test_support::SuiteRun>> runs;
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        shots[i].keys = scripts[i];
        auto run = std::make_unique<test_support::SuiteRun>("layout_" + std::to_string(i));
        if (run->copy_suite(run->drive() / install.folder, install.pick)) {
            std::filesystem::create_directories(run->drive() / install.cwd);
            std::filesystem::create_directories(run->snaps());
            run->env().set("QRV_TEXT_LOG", (run->root() / "texts.log").string());
            for (const auto& [name, value] : install.env) {
                run->env().set(name, value);
            }
            for (const auto& [path, bytes] : install.files) {
                test_support::write_file(run->drive() / path, bytes);
            }
        } else {
            // The empty slot keeps runs in step with scripts and shots; the workers skip it, so
            // that shot gets nothing beyond its keys.
            run.reset();
        }
        runs.push_back(std::move(run));
    }
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic counter hands out each index once, and a worker writes to no shot but its own
        // in a vector that is already full size, so no lock is needed. With 3 scripts and 8
        // workers the counter ends at 11, as each worker draws one index past the end before it
        // stops.
        for (std::size_t i = next++; i < scripts.size(); i = next++) {
            if (!runs[i]) {
                continue;
            }
            test_support::SuiteRun& run = *runs[i];
            Shot& shot = shots[i];
            const std::filesystem::path cwd = run.drive() / install.cwd;
            const std::filesystem::path program =
                std::filesystem::relative(run.drive() / install.folder / install.program, cwd);
            // The script must lead to the screen under test; the snapshot is taken there under the
            // name looked up below, and Esc follows.
            const test_support::RunResult r =
                run.run(program, install.args, scripts[i] + " snap:shot Esc\n", cwd);
            shot.exit_code = r.exit_code;
            shot.err = r.err;
            const std::filesystem::path png = run.snap_png("shot");
            if (std::filesystem::exists(png)) {
                shot.taken = true;
                shot.snap = video::read_png_rgb(png);
                shot.texts = read_text_log(run.root() / "texts.log");
            }
        }
    };
    std::vector<std::thread> workers;
    // hardware_concurrency may return 0 when the number is unknown, which still gives one worker;
    // 16 gives 8.
    const unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned k = 0; k < n; ++k) {
        workers.emplace_back(work);
    }
    for (std::thread& t : workers) {
        t.join();
    }
    return shots;
}

// The space after each key lets more keys be appended directly. Zero or less gives an empty
// string.
std::string pgdn(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += "PgDn ";
    }
    return s;
}

// For 3 steps the scripts press PgDn 0, 1 and 2 times. Each is run from the program's start, so
// none depends on the one before.
std::vector<std::string> step_scripts(int steps) {
    std::vector<std::string> scripts;
    for (int n = 0; n < steps; ++n) {
        scripts.push_back(pgdn(n));
    }
    return scripts;
}

} // namespace qrv::layout
