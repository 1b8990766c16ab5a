#pragma once
// Facts about how a screen is laid out, read from a headless snapshot and the record of the
// texts drawn (QRV_TEXT_LOG, see platform/gfx/text_log.h): which texts the snapshot still shows,
// where each of their letters' dots lie, and whether two texts, or a text and a picture, meet.

#include "platform/gfx/font.h"
#include "platform/video/png_writer.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qrv::layout {

// One line of the text record.
struct DrawnText {
    int left = 0;
    int top = 0;
    video::Rgb colour;
    std::string font;
    std::string text;
};
std::vector<DrawnText> read_text_log(const std::filesystem::path& log);

// The fonts the record names: the suite's .GFT files and the two built-in fonts.
class Fonts {
public:
    explicit Fonts(std::filesystem::path suite_dir) : dir_(std::move(suite_dir)) {}
    const gfx::Font& get(const std::string& name);

private:
    std::filesystem::path dir_;
    std::map<std::string, gfx::Font> loaded_;
};

// A rectangle of dots, corners included; empty when x2 < x1.
struct Box {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    bool empty() const { return x2 < x1 || y2 < y1; }
    void add(int x, int y);
    bool meets(const Box& o) const;
};

// A letter of a shown text: where its cell starts, and the box of its dots that the snapshot
// still shows in the text's colour (empty when none does).
struct Letter {
    char c = 0;
    int cell_left = 0;
    int ink_dots = 0;     // dots the letter has on the screen
    int visible_dots = 0; // of those, the ones the snapshot shows in the text's colour
    Box visible;          // their box
    Box ink;              // the box of all its dots
    std::vector<std::pair<int, int>> dots; // every dot of the letter on the screen
};

struct ShownText {
    DrawnText drawn;
    int height = 0; // the font's cell height
    int ascent = 0;
    std::vector<Letter> letters;
    Box visible; // the box of every visible dot
    Box ink;     // the box of every dot
    int baseline() const { return drawn.top + ascent; }
    // The letter at an index of the text.
    const Letter& at(std::size_t i) const { return letters.at(i); }
};

// The texts of the record that the snapshot shows: at least half of a text's dots still have
// its colour and were not drawn over by a later text, and most dots beside them have another. A
// drop shadow (the same text drawn again 1 to 3 dots away right after) and a text drawn again in
// the same place count once, as the text drawn last.
std::vector<ShownText> shown_texts(const std::vector<DrawnText>& log, const video::RgbImage& snap,
                                   Fonts& fonts);

// The first shown text whose string contains `part` (null when none).
const ShownText* find_text(const std::vector<ShownText>& shown, const std::string& part);

// Every pair of shown texts that were drawn over the same dot: a dot of a letter of one is also a
// dot of a letter of the other (a letter of which nothing shows, covered by something drawn
// later, does not count). Given as "«a» and «b» (letters and place)"; empty when none overlap.
std::vector<std::string> overlapping_texts(const std::vector<ShownText>& shown);

// Dots inside the visible letters' boxes of a shown text that belong to none of the shown
// texts (nor their shadows) and differ from the colour most of the other dots there have: a
// picture's line or edge running through the text. Counted per text, as "«text»: n dots".
std::vector<std::string> texts_crossed_by_pictures(const std::vector<ShownText>& shown,
                                                   const std::vector<DrawnText>& log,
                                                   const video::RgbImage& snap, Fonts& fonts);

// A program run headless up to one moment: the snapshot then and the texts drawn until then.
struct Shot {
    std::string keys; // the key script up to the moment
    bool taken = false;
    int exit_code = -1; // how the run ended, and what it wrote on its error output
    std::string err;
    video::RgbImage snap;
    std::vector<DrawnText> texts;
};

// How the program is installed for the shots: the suite's files that `pick` accepts are copied
// into `folder` of drive C:, and the program starts from `cwd` of drive C: (both relative).
struct Install {
    std::string program;
    std::vector<std::string> args;
    std::filesystem::path folder;
    std::filesystem::path cwd;
    std::function<bool(const std::filesystem::path&)> pick;
    std::vector<std::pair<std::string, std::string>> env;
    // Files written into drive C: before the run (path relative to it, bytes).
    std::vector<std::pair<std::filesystem::path, std::string>> files;
};

// Runs the program once for each key script, several at a time, each on a fresh copy of the
// suite: the snapshot is taken after the script's keys, then Esc. A shot that the program did
// not live to take is left with taken false (the show had already ended).
std::vector<Shot> take_shots(const Install& install, const std::vector<std::string>& scripts);

// PgDn `n` times, as a key script ("PgDn PgDn ").
std::string pgdn(int n);
// The scripts to each of a show's first `steps` steps: no key, one PgDn, two, ...
std::vector<std::string> step_scripts(int steps);

} // namespace qrv::layout
