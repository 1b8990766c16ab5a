/*
 * Chooses fonts, loads pictures and queues both on the rasteriser to build one printed page, then
 * prints it. lay_load_fonts fills the three slots in g_layout(), lay_place_pictures loads the
 * pictures, begins the raster page and queues images with their captions, and lay_print_page
 * prints and ends it. Captions and page texts both go through lay_draw_text, which needs the slots
 * filled first, because selecting an empty slot is fatal. Between lay_font_cache_begin and
 * lay_font_cache_end a second static record keeps directories, file heights and loaded fonts from
 * page to page. Fatal errors abort the program; the others show a box and, where the function has
 * a result, return a nonzero code.
 */
#include "tsa_print/page_layout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include "lib/bios/keyboard.h"
#include "lib/bios/timer.h"
#include "lib/output/output.h"
#include "lib/path/path_search.h"
#include "lib/printer/printer_gate.h"
#include "lib/text/txt_util.h"
#include "lib/trap/trap.h"
#include "lib/window/message_box.h"
#include "platform/bytes/le_bytes.h"
#include "platform/dos/dos_find.h"
#include "platform/dos/dos_path.h"
#include "platform/gfx/result.h"

namespace qrv::tsaxprnt {

using qrv::gfx::Font;

namespace {

// Indexed by error code, so the order is fixed: entry 10 must stay the text of LAY_ERR_SET_FONT
// and entry 16 that of LAY_ERR_MEMORY.
constexpr const char* LAY_ERROR_TEXTS[] = {"",
                                           "Cannot initialize Screen graphics",
                                           "Cannot open Library",
                                           "Cannot get Palette from Library",
                                           "Cannot set Palette",
                                           "Cannot read Library Header",
                                           "Not enough memory to display image",
                                           "Cannot display Image",
                                           "unable to create clr_text virtual",
                                           "Cannot free currently loaded font",
                                           "Cannot set font",
                                           "Cannot set text colors",
                                           "Cannot set alignment on text",
                                           "Cannot set text attributes",
                                           "Cannot load font",
                                           "Cannot find font",
                                           "Not enough memory to print.",
                                           "Error executing"};

// Pictures whose caption gets a fixed 240-point box however narrow the picture is; lay_caption_x
// compares the names without regard to case.
constexpr const char* kCaptionWideMembers[] = {"COMPANY.GIF", "PARTNERS.GIF", "MSOLE.GIF",
                                               "FSOLE.GIF",   "MEXEC.GIF",    "FEXEC.GIF"};

// Fonts found and loaded once per print job: the directory each pattern was found in, the font
// files of a directory and pattern with their cell heights, and each loaded font. Outside a job
// every look is made afresh.
struct FontCache {
    // While this is false the maps are not consulted, so a changed directory or font file is
    // noticed at the next look.
    bool active = false;
    std::map<std::string, std::string> dirs;
    std::map<std::string, std::vector<std::pair<std::string, int>>> files;
    std::map<std::string, std::shared_ptr<const Font>> fonts;
};
FontCache& font_cache() {
    static FontCache c;
    return c;
}

// The font files of the pattern in the DOS directory and their cell heights, in find order.
const std::vector<std::pair<std::string, int>>& font_files(const std::string& dir,
                                                           const std::string& pattern) {
    // The directory is joined to the name with nothing between, so it must already end in its
    // separator.
    FontCache& cache = font_cache();
    const std::string key = dir + pattern;
    if (cache.active) {
        if (const auto it = cache.files.find(key); it != cache.files.end()) {
            return it->second;
        }
    }
    std::vector<std::pair<std::string, int>> files;
    for (const dos::FindRecord& r : dos::find_all(dir + pattern, 0)) {
        const std::string name(r.name_view());
        const auto host = dos::host_path(dir + name);
        // A file without a host path or without a positive cell height is left out, so it can
        // never be chosen for a slot.
        if (!host) {
            continue;
        }
        if (const int height = qrv::gfx::gft_file_height(*host); height > 0) {
            files.emplace_back(name, height);
        }
    }
    // Outside a job only the latest list is kept. The returned reference therefore lasts until the
    // next call outside a job, or until the cache is begun or ended; inside a job, adding other
    // entries does not disturb it.
    if (!cache.active) {
        cache.files.clear();
    }
    return cache.files[key] = std::move(files);
}

// The directory of the first match of a font pattern along the search template; false when
// there is none.
bool font_dir(const std::string& pattern, std::string& dir) {
    FontCache& cache = font_cache();
    if (cache.active) {
        if (const auto it = cache.dirs.find(pattern); it != cache.dirs.end()) {
            dir = it->second;
            return true;
        }
    }
    // Only a result of 1 counts as found. A failed search is not remembered, so the same pattern
    // is searched for again next time.
    if (qrv::path_search(dir, pattern, "PCX font", "WQCEBA", "") != 1) {
        return false;
    }
    if (cache.active) {
        cache.dirs[pattern] = dir;
    }
    return true;
}

// The font of a file, loaded (once a job); null when it cannot be.
std::shared_ptr<const Font> font_of(const std::string& dir, const std::string& file) {
    FontCache& cache = font_cache();
    std::string key = dir + file; // DOS names: one entry whatever the case
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    });
    if (cache.active) {
        if (const auto it = cache.fonts.find(key); it != cache.fonts.end()) {
            return it->second;
        }
    }
    // A font enters the cache only after it has loaded, so a failure is tried afresh on the next
    // call.
    auto font = std::make_shared<Font>();
    const auto host = dos::host_path(dir + file);
    if (!host || font->load(*host) != qrv::gfx::ok) {
        return nullptr;
    }
    if (cache.active) {
        cache.fonts[key] = font;
    }
    return font;
}

// Keeps the rasteriser's mode in step with the installed driver while no page is begun.
void refresh_device() {
    // A page already begun keeps its device, so its measurements and its queued items stay on one
    // resolution.
    if (!g_rast().begun()) {
        g_rast().set_device(rast_device_from_driver());
    }
}

// The fonts and the rasteriser as the marked-up text needs them.
class LayoutTarget final : public TextTarget {
public:
    // Has to run before the getters mean anything: it measures the slot's font for this box width
    // and keeps the results. Before that the widths and heights are 0. The slot number is used as
    // an index unchecked, so it must be 0 to 2.
    void select_slot(int slot, int width_dp) override {
        LayoutState& st = g_layout();
        st.current_slot = slot;
        const FontSlot& s = st.slots[static_cast<std::size_t>(slot)];
        if (!s.font) {
            lay_fatal_error(LAY_ERR_SET_FONT);
        }
        rast_measure_font(*s.font, s.size, width_dp, wrap_, line_height_);
        size_ = s.size;
        // Borrowed from the slot, which must keep its font for as long as this target is in use.
        font_ = s.font.get();
    }
    int wrap_width() const override { return wrap_; }
    int line_height_pt() const override { return line_height_; }
    int point_size() const override { return size_; }
    int string_width(std::string_view s) const override {
        return font_ != nullptr ? font_->string_width(s) : 0;
    }
    int add_line(int x_dp, int y_dp, int width_dp, Align align, std::uint8_t colour,
                 const std::string& line) override {
        // The right edge is inclusive: a box at 100 that is 720 wide ends at 819.
        const int rc = g_rast().add_text(x_dp, y_dp, x_dp + width_dp - 1, font_, size_, align,
                                         colour, 7, line);
        if (rc == RAST_NO_MEMORY) {
            lay_fatal_error(LAY_ERR_MEMORY);
        }
        // Any failure other than lack of memory is reported as a font error. Both kinds abort, so
        // callers only ever see 0.
        if (rc != 0) {
            lay_fatal_error(LAY_ERR_SET_FONT);
        }
        return 0;
    }

private:
    int wrap_ = 0;
    int line_height_ = 0;
    int size_ = 0;
    const Font* font_ = nullptr;
};

} // namespace

// The position is the family number that lay_load_fonts takes, so reordering changes the typeface
// of every caller.
const std::array<const char*, 3> FONT_FILE_PATTERNS = {"SWISNV??.GFT", "DUTCBV??.GFT",
                                                       "DUTCNV??.GFT"};

const char* lay_error_text(int code) {
    if (code < 0 || code >= static_cast<int>(std::size(LAY_ERROR_TEXTS))) {
        return "";
    }
    return LAY_ERROR_TEXTS[code];
}

LayoutState& g_layout() {
    static LayoutState s;
    return s;
}

// In whole points: a 576-point raster gives 48, while one of 480 or less gives 0 and never a
// negative offset.
int lay_page_offset() {
    const int width = static_cast<int>(qrv::g_prn_desc.raster_width_pt);
    return std::max(0, (width - kPageWidthPt) / 2);
}

// Callers rely on this not returning: they use the font or buffer they have just tested without a
// further check.
void lay_fatal_error(int code) {
    const std::string text = std::string("Error:  ") + lay_error_text(code);
    qrv::msg_error(text.c_str(), 0);
    qrv::trap_abort();
}

// Blocks until a key is pressed, then removes the box, so a caller can show a second box straight
// after.
void lay_error_box(const char* message, int code) {
    const std::string line2 = "Error code " + std::to_string(code);
    qrv::msg_show(message, line2.c_str(), "Press any key to continue.");
    qrv::err_beep();
    qrv::kbd_get_key();
    qrv::msg_close();
}

// Tells whether the candidate height should replace the best so far. Each height is compared with
// the wanted one as a whole multiple and a remainder, since a font scales well near a whole
// multiple. A remainder under 20 percent counts as a good fit. A negative best means nothing is
// chosen yet, so the first file is always taken.
int rast_better_font_size(int wanted, int candidate, int best) {
    if (best < 0) {
        return 1;
    }
    const int w = std::max(1, wanted);
    const int b = std::max(1, candidate);
    const int h = std::max(1, best);
    int qh;
    int rh;
    if (h <= w) {
        qh = w / h;
        rh = std::abs(w - qh * h);
    } else {
        qh = h / w;
        rh = h % w;
    }
    const bool ok_h = 100 * rh / std::min(h, w) < 20;
    int qb;
    int rb;
    if (b <= w) {
        qb = w / b;
        rb = std::abs(w - qb * b);
    } else {
        qb = b / w;
        rb = b % w;
    }
    const bool ok_b = 100 * rb / w < 20;
    if (h <= w && b <= w) {
        // With equal multiples the smaller remainder wins: for 62 wanted, 55 (once, 7 over)
        // replaces 40 (once, 22 over). A tie keeps the earlier file.
        if (qh == qb) {
            return rh > rb;
        }
        // The candidate is the taller and needs less enlargement, so a good fit is enough: for 62
        // wanted, 30 (twice, 2 over) replaces 20 (three times, 2 over).
        if (qh > qb) {
            return ok_b || rh >= rb;
        }
        // The candidate is the smaller here. It wins only when the best fits badly and leaves at
        // least as large a remainder.
        return ok_h ? 0 : rh >= rb;
    }
    // From here on at least one height exceeds the wanted one. If both fit well the nearer wins:
    // for 30 wanted, 31 (1 over) replaces 28 (2 over).
    if (ok_b && ok_h) {
        return rh > rb;
    }
    if (b > w && h > w) {
        return rh > rb;
    }
    // Exactly one of the two is now taller than wanted, and at most one fits well. A good fit
    // wins; if neither fits, the one that is not taller wins.
    if (b > w) {
        return ok_b;
    }
    return !ok_h;
}

// Clears earlier choices, then offers every file to every wish, so one pass over the directory
// serves all sizes. A wish of size 0 stops the inner loop, and wishes after it stay without a
// file.
bool rast_find_font_file(const std::string& dir, const std::string& pattern,
                         std::vector<FontWish>& wishes, int vdpi) {
    std::vector<int> wanted;
    for (FontWish& w : wishes) {
        w.best = -999;
        w.name.clear();
        // Points to dots, rounded down: 15 points at 300 dpi gives 62.
        wanted.push_back(w.size * vdpi / 72);
    }
    for (const auto& [name, height] : font_files(dir, pattern)) {
        for (std::size_t i = 0; i < wishes.size() && wishes[i].size != 0; ++i) {
            if (rast_better_font_size(wanted[i], height, wishes[i].best)) {
                wishes[i].best = height;
                wishes[i].name = name;
            }
        }
    }
    return std::any_of(wishes.begin(), wishes.end(),
                       [](const FontWish& w) { return !w.name.empty(); });
}

void rast_measure_font(const Font& font, int size, int width_dp, int& wrap_width,
                       int& line_height) {
    Stepper v;
    Stepper h;
    const int hv = g_rast().rast_text_scale(font, size, v, h);
    // 720 decipoints are one inch, so this is the vertical dpi; the floor of 1 prevents a division
    // by zero.
    const int vdpi = std::max(1, static_cast<int>(g_rast().rast_to_dots(720, false)));
    // 86.4 is 72 points times 1.2, so the line height includes a fifth of extra leading: 62 dots
    // at 300 dpi give 17 points after truncation.
    line_height = static_cast<int>(static_cast<double>(hv) / vdpi * 86.4);
    const int dots = static_cast<int>(g_rast().rast_to_dots(width_dp, true));
    wrap_width = rast_step_span(h, dots) - 1;
}

void lay_load_fonts(const std::array<int, 3>& families, const std::array<int, 3>& sizes) {
    // Must come before the dpi is read, or the heights would be chosen for the previous driver's
    // resolution.
    refresh_device();
    LayoutState& st = g_layout();
    const int vdpi = static_cast<int>(g_rast().rast_to_dots(720, false));
    for (std::size_t i = 0; i < 3; ++i) {
        FontSlot& slot = st.slots[i];
        slot = FontSlot{};
        const int family = std::clamp(families[i], 0, 2);
        const std::string pattern = FONT_FILE_PATTERNS[static_cast<std::size_t>(family)];
        std::string dir;
        if (!font_dir(pattern, dir)) {
            lay_fatal_error(LAY_ERR_FIND_FONT);
        }
        slot.size = sizes[i];
        std::vector<FontWish> wishes{FontWish{sizes[i], {}, -999}};
        if (!rast_find_font_file(dir, pattern, wishes, vdpi)) {
            lay_fatal_error(LAY_ERR_FIND_FONT);
        }
        slot.file = wishes[0].name;
        // Only the slot just before is compared. When slots 0 and 2 match but slot 1 differs,
        // font_of is asked again, and within a job it returns the cached font.
        if (i > 0 && qrv::txt_equal_nocase(slot.file, st.slots[i - 1].file) &&
            st.slots[i - 1].font) {
            slot.font = st.slots[i - 1].font;
            slot.shared = 1;
        } else {
            slot.font = font_of(dir, slot.file);
            if (!slot.font) {
                lay_fatal_error(LAY_ERR_LOAD_FONT);
            }
        }
        rast_measure_font(*slot.font, slot.size, 720, slot.inch_width, slot.line_height);
    }
}

void lay_font_cache_begin() {
    font_cache() = FontCache{};
    font_cache().active = true;
}

// Drops the cache's own references; a font still held by a slot lives on until lay_free_fonts.
void lay_font_cache_end() {
    font_cache() = FontCache{};
}

// Texts are queued with plain pointers to these fonts, so call this only once the page is printed
// or given up.
void lay_free_fonts() {
    for (FontSlot& s : g_layout().slots) {
        s = FontSlot{};
    }
}

// x counts from the left of the 480-point page, since the page offset is added here. Returns the y
// position in points reported by the layout.
int lay_draw_text(int x, int y, int width, int colour, std::string_view text) {
    LayoutTarget target;
    return lay_draw_text_on(target, x, y, width, colour, text, lay_page_offset()).y_pt;
}

// Returns 0 with the picture in the buffer, 1 for an unsuitable image type, or the graphics
// library's code with its sign reversed. Lack of memory does not return. The header is read first
// so that the type and the space can be checked before anything is decoded.
int lay_load_picture(const qrv::gfx::Library& lib, const char* member,
                     std::unique_ptr<qrv::gfx::VirtualScreen>& buffer) {
    using qrv::gfx::Kit;
    using qrv::gfx::MemoryKind;
    qrv::gfx::GifInfo info;
    if (const int rc = Kit::read_gif_header_member(lib, member, info); rc != qrv::gfx::ok) {
        return -rc;
    }
    if (info.type != qrv::gfx::gif_16_colour && info.type != qrv::gfx::gif_2_colour) {
        lay_error_box("Can't use this image type.", info.type);
        return 1;
    }
    const std::uint32_t size = info.buffer_size();
    qrv::gfx::Kit& kit = qrv::gfx::kit();
    MemoryKind kind = MemoryKind::conventional;
    bool found = false;
    // Takes the first kind present with strictly more free space than the picture needs, in this
    // order. Conventional memory is only the starting value and is never chosen.
    for (MemoryKind k : {MemoryKind::ems, MemoryKind::xms, MemoryKind::disk}) {
        if (kit.memory().present(k) && kit.memory().free(k) > size) {
            kind = k;
            found = true;
            break;
        }
    }
    const int colours = info.type == qrv::gfx::gif_16_colour ? 16 : 2;
    if (!found ||
        kit.create_virtual(info.width, info.height, kind, buffer, colours) != qrv::gfx::ok) {
        buffer.reset();
        lay_fatal_error(LAY_ERR_MEMORY);
    }
    qrv::gfx::Bitmap picture;
    if (const int rc = Kit::read_gif_member(lib, member, picture, nullptr); rc != qrv::gfx::ok) {
        buffer.reset();
        lay_error_box("gifLibVirtual failure.", -rc);
        return -rc;
    }
    qrv::gfx::Bitmap& dst = buffer->bitmap();
    // Bounded by both bitmaps, so a difference in their dimensions cannot run past either one.
    for (int y = 0; y < dst.height() && y < picture.height(); ++y) {
        for (int x = 0; x < dst.width() && x < picture.width(); ++x) {
            dst.set(x, y, picture.at(x, y));
        }
    }
    return 0;
}

// The corners are narrowed to 16 bits, so they must stay within 32767 decipoints.
PicturePlacement lay_in_box(PicturePlacement p, int x1, int y1, int x2, int y2) {
    p.x1 = static_cast<std::int16_t>(x1);
    p.y1 = static_cast<std::int16_t>(y1);
    p.x2 = static_cast<std::int16_t>(x2);
    p.y2 = static_cast<std::int16_t>(y2);
    return p;
}

// Every case moves the box 47 points left: 167 is half of 240 plus 47, and 82 is half of 70 plus
// 47. For a picture from 1000 to 2000 with no offset and a shift of 48, the middle is 198 and the
// width 100, giving a left edge of 101; a wide member would start at 31.
int lay_caption_x(const PicturePlacement& p, int xo_dp, int shift_pt, int& width_pt) {
    const int mid = ((p.x2 - p.x1) / 2 + xo_dp + p.x1) / 10 + shift_pt;
    const bool wide = std::any_of(
        std::begin(kCaptionWideMembers), std::end(kCaptionWideMembers),
        [&](const char* m) { return p.member != nullptr && qrv::txt_equal_nocase(m, p.member); });
    if (wide) {
        width_pt = 240;
        return mid - 167;
    }
    width_pt = std::max(70, (p.x2 - p.x1) / 10);
    // A picture of 70 points or less gets a 70-point box centred on it; at exactly 70 both
    // formulas agree.
    if (width_pt == 70) {
        return mid - 82;
    }
    return (xo_dp + p.x1) / 10 + shift_pt - 47;
}

// Loads every picture before beginning the raster page, so a loading failure has no raster page to
// undo. The list of loaded pictures must be empty on entry, because the second loop matches
// pictures to placements by index. Placements beyond kMaxPlacements are ignored, and the boxes of
// the others are overwritten with the fitted ones.
int lay_place_pictures(std::vector<PicturePlacement>& placements, int length_pt) {
    LayoutState& st = g_layout();
    const int xo = lay_page_offset() * 10;
    const int shift = qrv::g_prn_desc.raster_width_pt == kPageWidthPt ? 48 : 0;
    const std::size_t n = std::min(placements.size(), kMaxPlacements);
    for (std::size_t i = 0; i < n; ++i) {
        std::unique_ptr<qrv::gfx::VirtualScreen> buffer;
        // A missing library counts as failure code 2. Either failure closes the printing box and
        // frees the page's pictures and fonts, so the caller must not go on composing it.
        const int rc =
            st.library != nullptr ? lay_load_picture(*st.library, placements[i].member, buffer) : 2;
        if (rc != 0) {
            lay_error_box("Failure loading from library.", rc);
            qrv::out_printing_box_close();
            lay_free_pictures();
            lay_free_fonts();
            qrv::out_end_page();
            return rc;
        }
        st.pictures.push_back(std::move(buffer));
    }
    refresh_device();
    if (const int rc = g_rast().rast_begin_page(length_pt); rc != 0) {
        lay_error_box("Init failure.", rc);
        qrv::out_printing_box_close();
        g_rast().rast_end_page();
        lay_free_pictures();
        lay_free_fonts();
        qrv::out_end_page();
        return rc;
    }
    for (std::size_t i = 0; i < n; ++i) {
        PicturePlacement& p = placements[i];
        const qrv::gfx::Bitmap& pic = st.pictures[i]->bitmap();
        int x1 = p.x1;
        int y1 = p.y1;
        int x2 = p.x2;
        int y2 = p.y2;
        rast_fit_aspect(pic.width(), pic.height(), x1, y1, x2, y2);
        // Stored back because the caption is placed from the fitted box, not from the template's.
        p = lay_in_box(p, x1, y1, x2, y2);
        const bool dither = p.fill_mode == 3;
        int rc = g_rast().add_palette(&RAST_PALETTE_TABLE);
        if (rc == 0 && p.colour_mask != 0) {
            rc = g_rast().add_mask(static_cast<std::uint16_t>(p.colour_mask));
        }
        if (rc == 0) {
            rc = dither ? g_rast().add_fill(3, 0, &RAST_DITHER_PATTERNS)
                        : g_rast().add_fill(p.fill_mode, 0x8000, nullptr);
        }
        if (rc == 0) {
            const bool own_map = p.map_flag == 1;
            if (own_map) {
                rc = g_rast().add_map(true, &p.map);
            }
            if (rc == 0) {
                rc = g_rast().add_image(x1 + xo, y1, x2 + xo, y2, &pic);
            }
            // Restored even when the image was refused, so that this picture's colour map does not
            // carry over to the next one.
            if (own_map) {
                g_rast().add_map(false, &RAST_IDENTITY_MAP);
            }
            if (rc == 0 && dither) {
                g_rast().add_fill(0, 0, nullptr);
            }
        }
        // Only lack of memory is fatal here; after any other code the loop goes on to the caption
        // and the next picture.
        if (rc == RAST_NO_MEMORY) {
            lay_fatal_error(LAY_ERR_MEMORY);
        }
        if (p.caption != nullptr) {
            int width = 0;
            const int cx = lay_caption_x(p, xo, shift, width);
            // The caption position already includes the page offset and lay_draw_text adds it
            // again, so it is taken off here. The text starts 5 points below the picture: a bottom
            // edge of 3000 decipoints gives 305.
            lay_draw_text(cx - lay_page_offset(), p.y2 / 10 + 5, width, 0, p.caption);
        }
    }
    return 0;
}

void lay_print_page() {
    if (const int rc = g_rast().rast_print_page(); rc != 0) {
        lay_error_box("Print failure.", rc);
    }
    // Ended after a failed print too, since refresh_device leaves the device alone while a page is
    // begun.
    g_rast().rast_end_page();
}

// The rasteriser was given pointers to these bitmaps, so free them only after printing or giving
// up the page. It also leaves the list empty, as the next lay_place_pictures needs.
void lay_free_pictures() {
    g_layout().pictures.clear();
}

} // namespace qrv::tsaxprnt
