/*
 * Interprets a picture description and returns the finished files in memory; writing them out is
 * left to the caller. run_script cuts each line into words and passes those that have some to one
 * Runner. The Runner is either outside a picture, where it accepts libraries and picture headers,
 * or inside one, where lines change the drawing state or draw on the bitmap; whether pic_ is set
 * decides which. "end" encodes the picture into the open library or straight into the outputs.
 * done() has to come last, because it adds the library that is still open. Any error is thrown as
 * a ScriptError with its line number and ends the run.
 */
#include "tools/picgen/picture_script.h"

#include "platform/gfx/draw.h"
#include "platform/gfx/font.h"
#include "platform/gfx/gif.h"
#include "platform/gfx/library.h"
#include "platform/gfx/pcx.h"
#include "platform/gfx/text.h"

#include <map>
#include <memory>
#include <sstream>

namespace qrv::picgen {

namespace {

// Splits one line into words; `n` is used only for the error. Quotes and "#" are special only
// where a word begins, so A#1 stays one word. A quoted text loses its quotes and keeps its blanks:
// text 0 0 1 8 builtin8 "A B" gives seven words. Carriage returns count as blanks, so lines ending
// in CR LF work too.
std::vector<std::string> words(const std::string& line, int n) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        if (line[i] == '#') {
            break;
        }
        if (line[i] == '"') {
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                throw ScriptError(n, "unterminated text");
            }
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') {
            ++j;
        }
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word has to be used up, so "12x" is refused after stoi has read two of its three
// characters. stoi's own exceptions, for no digits and for overflow, both derive from logic_error
// and are turned into a ScriptError. The one thrown inside the try is a runtime_error and passes
// the handler untouched.
int number(const std::string& s, int n) {
    try {
        std::size_t used = 0;
        const int v = std::stoi(s, &used);
        if (used != s.size()) {
            throw ScriptError(n, "not a number: " + s);
        }
        return v;
    } catch (const std::logic_error&) {
        throw ScriptError(n, "not a number: " + s);
    }
}

int mode_of(const std::string& s, int n) {
    if (s == "outline") {
        return gfx::outline;
    }
    if (s == "filled") {
        return gfx::filled;
    }
    if (s == "both") {
        return gfx::filled_outline;
    }
    throw ScriptError(n, "unknown draw mode: " + s);
}

// The picture being drawn, from its header line to "end". `kind` selects both the encoder and the
// destination, and `st` carries colours, line style and the like from one command to the next. x
// and y go only into the PCX header and do not shift the drawing.
struct Picture {
    enum Kind { member_pcx, member_gif, loose_pcx, loose_gif } kind;
    std::string name;
    int x = 0;
    int y = 0;
    gfx::Bitmap bm;
    gfx::Palette palette = gfx::default_palette();
    gfx::DrawState st;
};

// Holds everything that lasts from line to line: the open picture, the open library, the fonts
// loaded so far and the finished outputs. A library can stay open across many pictures, but no
// library can start or end while a picture is open.
class Runner {
public:
    explicit Runner(std::string font_dir) : font_dir_(std::move(font_dir)) {}

    // Runs one line. `w` must not be empty, since its first word is read as the command at once.
    void line(const std::vector<std::string>& w, int n) {
        const std::string& cmd = w[0];
        if (!pic_) {
            top(w, n);
            return;
        }
        // Indexes count from the command word, so arg(1) is the first value. A missing value is an
        // error.
        auto arg = [&](std::size_t i) {
            if (i >= w.size()) {
                throw ScriptError(n, cmd + ": too few values");
            }
            return number(w[i], n);
        };
        auto mode = [&](std::size_t i) { return i < w.size() ? mode_of(w[i], n) : gfx::outline; };
        gfx::Painter p(pic_->bm, pic_->st);
        if (cmd == "end") {
            finish(n);
        } else if (cmd == "palette") {
            if (w.size() == 2 && w[1] == "default") {
                pic_->palette = gfx::default_palette();
            } else {
                const int i = arg(1);
                // Checked before the cast, which would turn a negative index into a huge one.
                if (i < 0 || i > 15) {
                    throw ScriptError(n, "palette index out of range");
                }
                pic_->palette[static_cast<std::size_t>(i)] =
                    gfx::Rgb{static_cast<std::uint8_t>(arg(2)), static_cast<std::uint8_t>(arg(3)),
                             static_cast<std::uint8_t>(arg(4))};
            }
        } else if (cmd == "clear") {
            // A two-colour bitmap has the colour mapped by two_colour; otherwise the low four bits
            // are kept, so 17 clears to 1.
            pic_->bm.clear(static_cast<std::uint8_t>(
                pic_->bm.colours() == 2 ? gfx::two_colour(arg(1)) : (arg(1) & 15)));
        } else if (cmd == "colour") {
            pic_->st.colour = arg(1);
        } else if (cmd == "fill") {
            pic_->st.fill_colour = arg(1);
            // A fill command without a pattern sets pattern 1 again and so does not keep the one
            // chosen earlier.
            pic_->st.fill_pattern = w.size() > 3 && w[2] == "pattern" ? arg(3) : 1;
        } else if (cmd == "background") {
            pic_->st.background = arg(1);
        } else if (cmd == "thickness") {
            pic_->st.thickness = arg(1);
        } else if (cmd == "xor") {
            pic_->st.write_mode =
                w.size() > 1 && w[1] == "on" ? gfx::WriteMode::xor_ : gfx::WriteMode::copy;
        } else if (cmd == "style") {
            static const std::map<std::string, gfx::LineStyle> styles{
                {"solid", gfx::LineStyle::solid},
                {"dotted", gfx::LineStyle::dotted},
                {"centre", gfx::LineStyle::centre},
                {"dashed", gfx::LineStyle::dashed}};
            const auto it = styles.find(w.size() > 1 ? w[1] : "");
            if (it == styles.end()) {
                throw ScriptError(n, "unknown line style");
            }
            pic_->st.line_style = it->second;
        } else if (cmd == "line") {
            p.line(arg(1), arg(2), arg(3), arg(4));
        } else if (cmd == "rect") {
            p.rectangle(arg(1), arg(2), arg(3), arg(4), mode(5));
        } else if (cmd == "circle") {
            p.circle(arg(1), arg(2), arg(3), mode(4));
        } else if (cmd == "ellipse") {
            p.ellipse(arg(1), arg(2), arg(3), arg(4), mode(5));
        } else if (cmd == "polygon") {
            const int m = mode_of(w.size() > 1 ? w[1] : "", n);
            std::vector<int> pts;
            for (std::size_t i = 2; i < w.size(); ++i) {
                pts.push_back(number(w[i], n));
            }
            // Three points are six numbers, and an odd count would leave an X without its Y.
            if (pts.size() < 6 || pts.size() % 2 != 0) {
                throw ScriptError(n, "polygon needs three or more points");
            }
            p.polygon(pts, m);
        } else if (cmd == "text") {
            // Seven words including the command. Unquoted text of two words makes eight and is
            // refused.
            if (w.size() != 7) {
                throw ScriptError(n, "text X Y H V FONT \"text\"");
            }
            gfx::TextState ts;
            ts.font = &font(w[5], n);
            ts.colour = pic_->st.colour;
            ts.background = pic_->st.background;
            ts.halign = arg(3);
            ts.valign = arg(4);
            gfx::draw_text(pic_->bm, ts, arg(1), arg(2), w[6]);
        } else {
            throw ScriptError(n, "unknown command: " + cmd);
        }
    }

    // Ends the run; `n` is the last line read, which is where a missing "end" is reported. The
    // outputs are moved out, so this is called once.
    std::vector<Output> done(int n) {
        if (pic_) {
            throw ScriptError(n, "picture " + pic_->name + " has no end");
        }
        flush_library();
        return std::move(outputs_);
    }

private:
    void top(const std::vector<std::string>& w, int n) {
        const std::string& cmd = w[0];
        if (cmd == "library") {
            if (w.size() < 2) {
                throw ScriptError(n, "library needs a name");
            }
            // The previous library is finished first; replacing its writer without this would lose
            // its members.
            flush_library();
            library_ = std::make_unique<gfx::LibraryWriter>(w.size() > 2 ? w[2] : "Pictures");
            library_name_ = w[1];
            return;
        }
        Picture::Kind kind;
        if (cmd == "picture") {
            kind = Picture::member_pcx;
        } else if (cmd == "gif") {
            kind = Picture::member_gif;
        } else if (cmd == "file") {
            kind = Picture::loose_pcx;
        } else if (cmd == "giffile") {
            kind = Picture::loose_gif;
        } else {
            throw ScriptError(n, "unknown command outside a picture: " + cmd);
        }
        if (w.size() < 4) {
            throw ScriptError(n, cmd + " NAME W H");
        }
        // Tested when the picture opens, so that finish() can use library_ without checking it
        // again.
        if (kind != Picture::loose_pcx && kind != Picture::loose_gif && !library_) {
            throw ScriptError(n, "a member outside a library");
        }
        auto pic = std::make_unique<Picture>();
        pic->kind = kind;
        pic->name = w[1];
        int colours = 16;
        // Options may come in either order. Each branch also skips the values it used: in "at 1 2
        // colours 2" the index goes from 4 to 6, and the loop then steps to "colours" at 7. An
        // option with too few values falls through to the error.
        for (std::size_t i = 4; i < w.size(); ++i) {
            if (w[i] == "at" && i + 2 < w.size()) {
                pic->x = number(w[i + 1], n);
                pic->y = number(w[i + 2], n);
                i += 2;
            } else if (w[i] == "colours" && i + 1 < w.size()) {
                colours = number(w[i + 1], n);
                ++i;
            } else {
                throw ScriptError(n, "unknown option: " + w[i]);
            }
        }
        const int width = number(w[2], n);
        const int height = number(w[3], n);
        // Bounds the size before the bitmap is created, at 4096 by 4096 pixels at most.
        if (width < 1 || height < 1 || width > 4096 || height > 4096 ||
            (colours != 2 && colours != 16)) {
            throw ScriptError(n, "bad picture size or colour count");
        }
        pic->bm = gfx::Bitmap(width, height, colours);
        if (colours == 2) {
            pic->palette = gfx::two_colour_palette();
        }
        // From here on line() sends commands to the drawing branch, until finish() clears pic_.
        pic_ = std::move(pic);
    }

    // A font file is loaded at its first use and then kept under its name. The returned reference
    // stays valid while more fonts are added, because std::map does not move its elements.
    const gfx::Font& font(const std::string& name, int n) {
        if (name == "builtin8") {
            return gfx::builtin_font_8x8();
        }
        if (name == "builtin16") {
            return gfx::builtin_font_8x16();
        }
        auto it = fonts_.find(name);
        if (it == fonts_.end()) {
            gfx::Font f;
            if (f.load(font_dir_ + "/" + name) != 0) {
                throw ScriptError(n, "cannot load font " + name);
            }
            it = fonts_.emplace(name, std::move(f)).first;
        }
        return it->second;
    }

    // Encodes the open picture and closes it. A loose picture joins the outputs at once, while a
    // member waits in its library until that is flushed, so a loose file described after a
    // library's members can still come out ahead of it. A name the library refuses is therefore
    // reported at the "end" line.
    void finish(int n) {
        std::vector<std::uint8_t> bytes =
            pic_->kind == Picture::member_gif || pic_->kind == Picture::loose_gif
                ? gfx::encode_gif(pic_->bm, pic_->palette)
                : gfx::encode_pcx(pic_->bm, pic_->palette, pic_->x, pic_->y);
        if (pic_->kind == Picture::loose_pcx || pic_->kind == Picture::loose_gif) {
            outputs_.push_back(Output{pic_->name, std::move(bytes)});
        } else if (!library_->add(pic_->name, std::move(bytes))) {
            throw ScriptError(n, "member name not 8.3 or repeated: " + pic_->name);
        }
        pic_.reset();
    }

    // Does nothing when no library is open, so it can be called before the first library and at
    // the end of a script without one.
    void flush_library() {
        if (library_) {
            outputs_.push_back(Output{library_name_, library_->build()});
            library_.reset();
        }
    }

    std::string font_dir_;
    std::unique_ptr<Picture> pic_;
    std::unique_ptr<gfx::LibraryWriter> library_;
    std::string library_name_;
    std::map<std::string, gfx::Font> fonts_;
    std::vector<Output> outputs_;
};

} // namespace

std::vector<Output> run_script(const std::string& text, const std::string& font_dir) {
    Runner r(font_dir);
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counted before the line is split, so blank and comment lines count and the numbers match
        // a text editor.
        ++n;
        const auto w = words(line, n);
        if (!w.empty()) {
            r.line(w, n);
        }
    }
    return r.done(n);
}

} // namespace qrv::picgen
