// Rasterises the kit's fonts at build time from the system's outline fonts.
//
//   fontgen gft OUT.GFT FACE.ttf NAME POINTS V|C [ROWS]
//       a proportional font for characters 32..126 of POINTS points at 96 dots per inch (an em
//       of POINTS x 4/3 dots) on VGA (V, square pixels), or the same design drawn for the
//       640x200 display's tall pixels (C: the same em across, 5/12 of it down); the cell is the
//       face's line at that size, or ROWS rows when given (the em down then shrinks to fit)
//   fontgen builtin OUT.cpp MONO.ttf
//       the built-in 8x8 and 8x16 code page 437 fonts as C++ source, with the line and block
//       characters drawn on the cell grid so that frames join up
#include "platform/gfx/font.h"
#include "platform/video/cp437.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qrv::gfx::Font;
using Dots = std::vector<std::uint8_t>;

class Face {
public:
    explicit Face(const std::string& path) {
        if (FT_Init_FreeType(&lib_) != 0) {
            throw std::runtime_error("FreeType did not start");
        }
        if (FT_New_Face(lib_, path.c_str(), 0, &face_) != 0) {
            FT_Done_FreeType(lib_);
            throw std::runtime_error("cannot open font " + path);
        }
    }
    ~Face() {
        FT_Done_Face(face_);
        FT_Done_FreeType(lib_);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    int ascender() const {
        return static_cast<int>(std::ceil(face_->size->metrics.ascender / 64.0));
    }
    int descender() const {
        return static_cast<int>(std::ceil(-face_->size->metrics.descender / 64.0));
    }
    void size(int x, int y) {
        if (FT_Set_Pixel_Sizes(face_, static_cast<FT_UInt>(x), static_cast<FT_UInt>(y)) != 0) {
            throw std::runtime_error("cannot set size");
        }
    }
    // Renders one code point; false when the face has no glyph for it.
    bool render(unsigned long code) {
        const FT_UInt index = FT_Get_Char_Index(face_, code);
        if (index == 0 && code != 0) {
            return false;
        }
        if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0 ||
            FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) {
            return false;
        }
        return true;
    }
    FT_GlyphSlot glyph() const { return face_->glyph; }

private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

// Puts the rendered glyph into a cell of w x h dots with the pen at pen_x and the baseline at
// row `base`; grey levels from 96 up count as ink.
void stamp(const FT_GlyphSlot g, Dots& cell, int w, int h, int pen_x, int base) {
    const FT_Bitmap& b = g->bitmap;
    for (unsigned r = 0; r < b.rows; ++r) {
        for (unsigned c = 0; c < b.width; ++c) {
            const std::uint8_t v = b.buffer[static_cast<int>(r) * b.pitch + static_cast<int>(c)];
            const int x = pen_x + g->bitmap_left + static_cast<int>(c);
            const int y = base - g->bitmap_top + static_cast<int>(r);
            if (v >= 96 && x >= 0 && x < w && y >= 0 && y < h) {
                cell[static_cast<std::size_t>(y * w + x)] = 1;
            }
        }
    }
}

// The em of a font of `points` points at 96 dots per inch.
int em_of_points(double points) {
    return static_cast<int>(std::lround(points * 4.0 / 3.0));
}

int make_gft(const std::string& out, const std::string& face_path, const std::string& name,
             double points, bool tall, int rows) {
    Face face(face_path);
    // Across, the em is the size in points at 96 dots per inch on both displays; down, the
    // 640x200 display has 40 dots per inch, 5/12 of them. The cell is the face's line: its
    // ascender above the baseline and its descender below. A font with a fixed number of rows
    // takes the largest vertical em whose line fits them, and the rows left over go above.
    const int em = em_of_points(points);
    int em_y = tall ? std::max(4, static_cast<int>(std::lround(em * 5.0 / 12.0))) : em;
    if (rows > 0) {
        em_y = rows;
        for (face.size(em, em_y); em_y > 4 && face.ascender() + face.descender() > rows;) {
            face.size(em, --em_y);
        }
    }
    face.size(em, em_y);
    const int height = std::max(rows, face.ascender() + face.descender());
    const int ascent = height - face.descender();
    std::vector<int> widths;
    std::vector<Dots> glyphs;
    for (int c = 32; c <= 126; ++c) {
        if (!face.render(static_cast<unsigned long>(c))) {
            widths.push_back(0);
            glyphs.emplace_back();
            continue;
        }
        const FT_GlyphSlot g = face.glyph();
        const int advance = static_cast<int>(std::lround(g->advance.x / 64.0));
        const int left = std::max(0, -g->bitmap_left);
        const int w = std::max(advance, left + g->bitmap_left + static_cast<int>(g->bitmap.width));
        Dots cellbits(static_cast<std::size_t>(w * height), 0);
        stamp(g, cellbits, w, height, left, ascent);
        widths.push_back(w);
        glyphs.push_back(std::move(cellbits));
    }
    const Font f = Font::build(name, 32, 126, height, ascent, em, em_y, tall, widths, glyphs);
    const auto bytes = f.serialise();
    std::ofstream o(out, std::ios::binary);
    o.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    return o ? 0 : 1;
}

// Arms of a frame character: up, down, left, right; 0 none, 1 single, 2 double.
struct Arms {
    int up, down, left, right;
};

bool frame_arms(int code, Arms& a) {
    static const Arms table[] = {
        {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}, {0, 1, 2, 0},
        {2, 2, 2, 0}, {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0},
        {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1},
        {1, 1, 1, 1}, {1, 1, 0, 2}, {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2},
        {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1},
        {0, 1, 2, 2}, {0, 2, 1, 1}, {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 2, 0, 1},
        {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1}};
    if (code < 0xB3 || code > 0xDA) {
        return false;
    }
    a = table[code - 0xB3];
    return true;
}

Dots drawn_cell(int code, int h) {
    Dots d(static_cast<std::size_t>(8 * h), 0);
    auto set = [&](int x, int y) {
        if (x >= 0 && x < 8 && y >= 0 && y < h) {
            d[static_cast<std::size_t>(y * 8 + x)] = 1;
        }
    };
    const int cx = 3;
    const int cy = h / 2 - 1;
    Arms a{};
    if (frame_arms(code, a)) {
        auto vert = [&](int kind, int y0, int y1) {
            for (int y = y0; y <= y1; ++y) {
                if (kind == 1) {
                    set(cx, y);
                } else if (kind == 2) {
                    set(cx - 1, y);
                    set(cx + 1, y);
                }
            }
        };
        auto horiz = [&](int kind, int x0, int x1) {
            for (int x = x0; x <= x1; ++x) {
                if (kind == 1) {
                    set(x, cy);
                } else if (kind == 2) {
                    set(x, cy - 1);
                    set(x, cy + 1);
                }
            }
        };
        const int ext_v = (a.left == 2 || a.right == 2) ? 1 : 0;
        const int ext_h = (a.up == 2 || a.down == 2) ? 1 : 0;
        vert(a.up, 0, cy + ext_v);
        vert(a.down, cy - ext_v, h - 1);
        horiz(a.left, 0, cx + ext_h);
        horiz(a.right, cx - ext_h, 7);
        return d;
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool on = false;
            switch (code) {
            case 0xB0:
                on = (x % 4 == 0 && y % 2 == 0) || (x % 4 == 2 && y % 2 == 1);
                break;
            case 0xB1:
                on = (x + y) % 2 == 0;
                break;
            case 0xB2:
                on = !((x % 4 == 0 && y % 2 == 0) || (x % 4 == 2 && y % 2 == 1));
                break;
            case 0xDB:
                on = true;
                break;
            case 0xDC:
                on = y >= h / 2;
                break;
            case 0xDD:
                on = x < 4;
                break;
            case 0xDE:
                on = x >= 4;
                break;
            case 0xDF:
                on = y < h / 2;
                break;
            default:
                break;
            }
            if (on) {
                set(x, y);
            }
        }
    }
    return d;
}

Font builtin(Face& face, int h, const char* name) {
    const int base = h == 16 ? 12 : 6;
    face.size(13, h == 16 ? 13 : 8);
    std::vector<int> widths(256, 8);
    std::vector<Dots> glyphs;
    for (int code = 0; code < 256; ++code) {
        if ((code >= 0xB0 && code <= 0xDF)) {
            glyphs.push_back(drawn_cell(code, h));
            continue;
        }
        Dots cell(static_cast<std::size_t>(8 * h), 0);
        const char32_t u = qrv::video::cp437_to_unicode(static_cast<std::uint8_t>(code));
        if (u > 0x20 && u != 0xA0 && face.render(u)) {
            const FT_GlyphSlot g = face.glyph();
            const int advance = static_cast<int>(std::lround(g->advance.x / 64.0));
            stamp(g, cell, 8, h, (8 - advance) / 2, base);
        }
        glyphs.push_back(std::move(cell));
    }
    // A bitmap font of the cell grid: its em is the cell.
    return Font::build(name, 0, 255, h, base, 8, h, false, widths, glyphs);
}

void write_array(std::ofstream& o, const char* id, const std::vector<std::uint8_t>& b) {
    o << "extern const unsigned char " << id << "[];\n";
    o << "const unsigned char " << id << "[] = {";
    for (std::size_t i = 0; i < b.size(); ++i) {
        o << (i % 24 == 0 ? "\n    " : "") << static_cast<int>(b[i]) << ",";
    }
    o << "\n};\n";
    o << "extern const unsigned long " << id << "_size;\n";
    o << "const unsigned long " << id << "_size = " << b.size() << ";\n";
}

int make_builtin(const std::string& out, const std::string& face_path) {
    Face face(face_path);
    const Font f8 = builtin(face, 8, "BUILTIN8");
    const Font f16 = builtin(face, 16, "BUILTIN16");
    std::ofstream o(out);
    o << "// Generated by fontgen at build time.\n";
    write_array(o, "qrv_builtin_font_8x8", f8.serialise());
    write_array(o, "qrv_builtin_font_8x16", f16.serialise());
    return o ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "gft" && (argc == 7 || argc == 8)) {
            const std::string disp = argv[6];
            const int rows = argc == 8 ? std::atoi(argv[7]) : 0;
            return make_gft(argv[2], argv[3], argv[4], std::atof(argv[5]), disp == "C", rows);
        }
        if (mode == "builtin" && argc == 4) {
            return make_builtin(argv[2], argv[3]);
        }
        std::fprintf(stderr,
                     "usage: fontgen gft OUT FACE NAME POINTS V|C [ROWS] | builtin OUT FACE\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fontgen: %s\n", e.what());
        return 1;
    }
}
