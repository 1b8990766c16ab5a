/*
 * Prints a page of pictures and text as raster graphics, one horizontal band at a time, so that
 * the whole page need not fit in memory. The order is set_device, rast_begin_page, the add_
 * methods, rast_print_page, rast_end_page. The add_ methods turn decipoints into dots and append
 * to a display list; printing replays the whole list for each band, scales source rows through the
 * shared row buffer into the band, and sends it to the driver in passes. Memory is also booked
 * with heap_take and heap_give, and the amounts taken are remembered so that exactly those are
 * returned.
 */
#include "tsa_print/rasteriser.h"

#include <algorithm>
#include <new>

#include "lib/bios/heap_budget.h"
#include "lib/config/client_config.h"
#include "lib/printer/printer_descriptor.h"
#include "lib/printer/printer_gate.h"
#include "lib/trap/brk.h"

namespace qrv::tsaxprnt {

using qrv::prn_call;

namespace {

// A pattern has one byte per printer line, picked by line % 8, and one bit per dot, picked by x %
// 8 from the lowest bit up. A set bit gives dot value 1.
constexpr std::array<std::uint8_t, 8> kBlack{0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::array<std::uint8_t, 8> kHalf{0xAA, 0xFF, 0x55, 0xFF, 0xAA, 0xFF, 0x55, 0xFF};
constexpr std::array<std::uint8_t, 8> kLight{0xEE, 0xFF, 0xBB, 0xFF, 0xEE, 0xFF, 0xBB, 0xFF};
constexpr std::array<std::uint8_t, 8> kLighter{0xFF, 0xFF, 0xFF, 0xEE, 0xFF, 0xFF, 0xFF, 0xBB};
constexpr std::array<std::uint8_t, 8> kWhite{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

PaletteTable make_palette_table() {
    PaletteTable t{};
    for (auto& e : t) {
        e.fill(0);
        // Any first byte of 16 or more makes run_op pass null instead of the entry, so this table
        // sends null for all sixteen colours.
        e[0] = 45;
    }
    return t;
}

// Bytes of the heap budget an operation takes in the display list: a text operation is stored
// to the end of its text.
std::size_t stored_size(const DisplayOp& op) {
    // These are fixed budget figures, not the size of DisplayOp in memory. An image costs 42
    // bytes; a text costs 63 plus its length, so "HELLO" costs 68.
    switch (op.type) {
    case OpType::image:
        return 2 + 8 + 4 + 6 + 4 + 18;
    case OpType::fill:
        return 2 + 2 + 2 + 4;
    case OpType::text:
        return 2 + 8 + 4 + 12 + 36 + op.text.size() + 1;
    case OpType::mask:
        return 2 + 2;
    case OpType::palette:
        return 2 + 4;
    case OpType::map:
        return 2 + 2 + 4;
    }
    return 2;
}

} // namespace

const DitherTable RAST_DITHER_PATTERNS = {kBlack,   kBlack,   kHalf,  kHalf,  kHalf, kBlack,
                                          kHalf,    kLight,   kBlack, kLight, kHalf, kLighter,
                                          kLighter, kLighter, kWhite, kWhite};
const ColourMap RAST_IDENTITY_MAP = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
const PaletteTable RAST_PALETTE_TABLE = make_palette_table();

RasterDevice rast_device_from_driver() {
    const qrv::PrinterDescriptor& d = qrv::g_prn_desc;
    RasterDevice r;
    r.graphics = d.graphics != 0;
    r.colour = d.colour != 0;
    r.level = d.version;
    r.width_pt = d.raster_width_pt;
    r.page_length_word = d.page_limit;
    // A plane count of 0 is taken as 1, so that the line size computed from it is not zero on that
    // account.
    r.planes = d.planes == 0 ? 1 : d.planes;
    r.modes = qrv::descriptor_modes(d);
    r.quality = qrv::g_config.print_quality;
    return r;
}

Rasteriser& g_rast() {
    static Rasteriser r;
    return r;
}

// Returns whatever is still booked if rast_end_page was not called. It makes no driver call.
Rasteriser::~Rasteriser() {
    free_band();
    if (row_taken_) {
        qrv::heap_give(kRowBufferBytes);
    }
    if (ops_taken_ > 0) {
        qrv::heap_give(ops_taken_);
    }
}

void Rasteriser::set_device(RasterDevice d) {
    device_ = std::move(d);
    mode_ = mode_index(device_);
    // mode_index gives 0 for an empty mode list, so the list is checked before it is indexed.
    m_ = device_.modes.empty() ? qrv::printers::PrinterGraphicsMode{}
                               : device_.modes[static_cast<std::size_t>(mode_)];
}

// Clamps the quality setting to the modes there are: with 3 modes, quality 5 gives index 2 and a
// negative one gives 0.
int Rasteriser::mode_index(const RasterDevice& d) {
    const int count = static_cast<int>(d.modes.size());
    return std::max(0, std::min(d.quality, count - 1));
}

// An inch is 720 decipoints, so 360 decipoints at 300 dpi give 150 dots. Multiplying before
// dividing keeps the precision; the remainder is cut off.
long Rasteriser::rast_to_dots(long decipoints, bool horizontal) const {
    const long dpi = horizontal ? m_.hdpi : m_.vdpi;
    return decipoints * dpi / 720;
}

// RAST_OK guarantees at least one mode, which rast_begin_page relies on when it indexes the list.
int rast_check_device(const RasterDevice& d) {
    if (!d.graphics) {
        return RAST_NO_GRAPHICS;
    }
    if (d.level < 9) {
        return RAST_OLD_DRIVER;
    }
    if (d.modes.empty()) {
        return RAST_NO_MODES;
    }
    return RAST_OK;
}

int Rasteriser::rast_begin_page(int length_pt) {
    if (begun_) {
        return RAST_BEGUN;
    }
    if (const int rc = rast_check_device(device_); rc != RAST_OK) {
        return rc;
    }
    // The length is in points, at most 720 and at most ten times the device's page_length_word.
    if (length_pt > 720 || static_cast<long>(length_pt) > 10L * device_.page_length_word) {
        return RAST_TOO_LONG;
    }
    // The row buffer's booking outlives a failed start, so a second attempt must not take it
    // again. rast_end_page returns it.
    if (!row_taken_) {
        if (!qrv::heap_take(kRowBufferBytes)) {
            return RAST_NO_MEMORY;
        }
        row_taken_ = true;
    }
    row_.assign(kRowBufferBytes, 0);
    mode_ = mode_index(device_);
    m_ = device_.modes[static_cast<std::size_t>(mode_)];
    const int pass = std::max(1, static_cast<int>(m_.lines_per_pass));
    long lines = rast_to_dots(static_cast<long>(length_pt) * 10, false);
    if (pass > 1) {
        // Rounds up to whole passes, because rast_send_band sends nothing smaller: 1000 lines at
        // 24 lines a pass become 1008.
        lines = (lines + pass - 1) / pass * pass;
    }
    page_lines_ = static_cast<int>(std::max<long>(lines, pass));
    // One bit per dot and plane, rounded up to whole bytes: 1001 dots on one plane take 126 bytes.
    line_bytes_ = (static_cast<std::size_t>(m_.dots_per_line) *
                       static_cast<std::size_t>(std::max(1, device_.planes)) +
                   7) /
                  8;
    begun_ = true;
    if (const int rc = rast_alloc_band(false); rc != 0) {
        begun_ = false;
        return rc;
    }
    return RAST_OK;
}

// Called twice for a page: first for a small band that proves printing is possible, then with
// `grow` set, after the display list has taken its share, to use what budget is left. The band
// holds whole passes both times, so each band starts on a pass boundary.
int Rasteriser::rast_alloc_band(bool grow) {
    const std::size_t pass_size =
        std::max<std::size_t>(1, m_.lines_per_pass) * std::max<std::size_t>(1, line_bytes_);
    std::size_t want;
    if (!grow) {
        // The smallest whole number of passes that reaches kBandFirstMin.
        want = pass_size >= kBandFirstMin ? pass_size
                                          : ((kBandFirstMin - 1) / pass_size + 1) * pass_size;
        free_band();
        if (!qrv::heap_take(want)) {
            return RAST_NO_MEMORY;
        }
        band_taken_ = want;
    } else {
        const std::size_t current = band_taken_;
        if (current < kBandMax) {
            if (qrv::heap_take(kBandMax - current)) {
                band_taken_ = kBandMax;
            } else {
                // The largest size between the current one and the most, by halving.
                std::size_t lo = current;
                std::size_t hi = kBandMax;
                // `lo` is a size that fits and `hi` one that was refused. Each probe takes the
                // difference and gives it straight back, so nothing is booked until the search has
                // narrowed to 256 bytes.
                while (hi - lo > 256) {
                    const std::size_t mid = lo + (hi - lo) / 2;
                    if (qrv::heap_take(mid - current)) {
                        qrv::heap_give(mid - current);
                        lo = mid;
                    } else {
                        hi = mid;
                    }
                }
                // The real booking. If it is refused, the band keeps its current size.
                if (lo > current && qrv::heap_take(lo - current)) {
                    band_taken_ = lo;
                }
            }
        }
        want = band_taken_;
    }
    // Rounds down to whole passes; the leftover bytes stay booked in band_taken_ and are returned
    // with the rest.
    std::size_t size = want / pass_size * pass_size;
    if (size == 0) {
        return RAST_NO_MEMORY;
    }
    try {
        band_.assign(size, 0xFF);
    } catch (const std::bad_alloc&) {
        // Drops the booking too, so the page has no band any more and cannot be printed.
        free_band();
        return RAST_NO_MEMORY;
    }
    lines_per_band_ = static_cast<int>(size / line_bytes_);
    return RAST_OK;
}

void Rasteriser::free_band() {
    band_.clear();
    band_.shrink_to_fit();
    if (band_taken_ > 0) {
        qrv::heap_give(band_taken_);
        band_taken_ = 0;
    }
    // Zero lines marks the band as absent; rast_scale_row then draws nothing.
    lines_per_band_ = 0;
}

int Rasteriser::rast_add_op(DisplayOp op) {
    // Measured before the move below, which may empty the text. The budget is taken first and
    // given back if the list cannot grow.
    const std::size_t size = stored_size(op);
    if (!qrv::heap_take(size)) {
        return RAST_NO_MEMORY;
    }
    try {
        ops_.push_back(std::move(op));
    } catch (const std::bad_alloc&) {
        qrv::heap_give(size);
        return RAST_NO_MEMORY;
    }
    ops_taken_ += size;
    return RAST_OK;
}

// The corners are in decipoints and both belong to the box. Only the picture's pointer is stored,
// so the picture must live until the page is printed. A null picture is accepted and draws
// nothing.
int Rasteriser::add_image(int x1, int y1, int x2, int y2, const qrv::gfx::Bitmap* picture) {
    DisplayOp op;
    op.type = OpType::image;
    op.x1 = static_cast<int>(rast_to_dots(x1, true));
    op.y1 = static_cast<int>(rast_to_dots(y1, false));
    op.x2 = static_cast<int>(rast_to_dots(x2, true));
    op.y2 = static_cast<int>(rast_to_dots(y2, false));
    op.picture = picture;
    const int pic_h = picture != nullptr ? picture->height() : 1;
    const int height = std::max(1, op.y2 - op.y1 + 1);
    // The picture's rows spread over the whole box: its last row lands on the box's last line
    // and nothing is drawn below it.
    rast_step_init(op.vstep, pic_h, height);
    return rast_add_op(std::move(op));
}

// In fill_value, bit i is the dot value for colour i on a black-and-white printer. Mode 0 clears
// only the bit of colour 0 and mode 1 only that of colour 15; mode 3 uses the dither table
// instead, and other modes use the caller's value.
int Rasteriser::add_fill(int mode, std::uint16_t value, const DitherTable* dither) {
    DisplayOp op;
    op.type = OpType::fill;
    op.fill_mode = mode;
    switch (mode) {
    case 0:
        op.fill_value = 0xFFFE;
        break;
    case 1:
        op.fill_value = 0x7FFF;
        break;
    default:
        op.fill_value = value;
        break;
    }
    op.dither = dither != nullptr ? dither : &RAST_DITHER_PATTERNS;
    return rast_add_op(std::move(op));
}

// Returns the text height in dots. With an em height of 20, a cell of 24 rows and 12 points, s is
// 6 decipoints a row, so the cell is 144 decipoints or 60 dots at 300 dpi; rast_step_fit then
// settles on the exact multiple 48, which is 20 percent off.
int Rasteriser::rast_text_scale(const qrv::gfx::Font& font, int point_size, Stepper& vstep,
                                Stepper& hstep) const {
    // The font's vertical values: the em height (lower) and the rest of the cell (upper);
    // horizontally the em width.
    const int lower = std::max(1, font.em_y());
    const int upper = font.height() - lower;
    const int wv = std::max(1, font.em_x());
    const double s = point_size * 10.0 / lower;
    // Scaling 80 em widths at once instead of one keeps the rounding to whole dots small for each
    // character.
    const long htarget = rast_to_dots(static_cast<long>(s * 80 * wv + 0.5), true);
    rast_step_fit(hstep, 80 * wv, static_cast<int>(std::max(1L, htarget)));
    const int vsource = std::max(1, upper + lower);
    const long vtarget = rast_to_dots(static_cast<long>(s * vsource + 0.5), false);
    return rast_step_fit(vstep, vsource, static_cast<int>(std::max(1L, vtarget)));
}

int Rasteriser::add_text(int x1, int y1, int x2, const qrv::gfx::Font* font, int point_size,
                         Align align, std::uint8_t fg, std::uint8_t bg, const std::string& text) {
    // The font is stored as a pointer and read again while printing, so it must live until then.
    if (font == nullptr || !font->valid()) {
        return RAST_NO_GRAPHICS;
    }
    DisplayOp op;
    op.type = OpType::text;
    op.font = font;
    op.fg = fg;
    op.bg = bg;
    // Cut before it is placed, so that width and alignment are worked out for the text that is
    // printed.
    op.text = text.substr(0, kTextMax);
    rast_text_place(op, x1, y1, x2, point_size, align);
    return rast_add_op(std::move(op));
}

// Needs op.font and op.text to be set. The box has no lower edge: y2 follows from the scaled
// height.
void Rasteriser::rast_text_place(DisplayOp& op, int x1, int y1, int x2, int point_size,
                                 Align align) const {
    op.text_width_px = op.font->string_width(op.text);
    const int height = rast_text_scale(*op.font, point_size, op.vstep, op.hstep);
    op.x1 = static_cast<int>(rast_to_dots(x1, true));
    op.y1 = static_cast<int>(rast_to_dots(y1, false));
    op.x2 = static_cast<int>(rast_to_dots(x2, true));
    op.y2 = op.y1 + height - 1;
    const int w = rast_step_count(op.hstep, op.text_width_px);
    // With a box from dot 100 to 399 and a text 200 dots wide, 100 dots are free, so centred text
    // starts at 150 and right-aligned text at 200. A text wider than the box has none free and
    // starts at the left edge.
    const int free = std::max(0, op.x2 - op.x1 - w + 1);
    if (align == Align::centre) {
        op.x1 += free / 2;
    } else if (align == Align::right) {
        op.x1 += free;
    }
    op.x2 = op.x1 + w;
}

// Bit i of the mask lets colour i through. It affects pictures only; text skips its zero pixels
// instead.
int Rasteriser::add_mask(std::uint16_t mask) {
    DisplayOp op;
    op.type = OpType::mask;
    op.mask = mask;
    return rast_add_op(std::move(op));
}

int Rasteriser::add_palette(const PaletteTable* table) {
    if (!device_.colour) {
        return RAST_OK; // black-and-white printers take no palette
    }
    DisplayOp op;
    op.type = OpType::palette;
    op.palette = table;
    return rast_add_op(std::move(op));
}

// The map takes effect only on colour printers, where it replaces one colour number by another.
int Rasteriser::add_map(bool on, const ColourMap* map) {
    DisplayOp op;
    op.type = OpType::map;
    op.map_on = on;
    op.map = map != nullptr ? map : &RAST_IDENTITY_MAP;
    return rast_add_op(std::move(op));
}

// Every band replays the list from its beginning, so it must start from the same settings.
// Otherwise the last fill, mask or map of one band would reach the first operations of the next.
void Rasteriser::reset_band_state() {
    fill_mode_ = 0;
    fill_value_ = 0xFFFE;
    dither_ = &RAST_DITHER_PATTERNS;
    mask_ = 0xFFFF;
    map_on_ = false;
    map_ = &RAST_IDENTITY_MAP;
    text_kind_ = false;
}

int Rasteriser::rast_print_page() {
    if (ops_.empty()) {
        return RAST_BEGUN;
    }
    if (!begun_) {
        return RAST_NO_GRAPHICS;
    }
    // Grown only now, when the display list has its memory.
    if (const int rc = rast_alloc_band(true); rc != 0) {
        return rc;
    }
    prn_call(PRN_RASTER_BEGIN, mode_);
    // Remembers that the driver is inside a raster block, so that rast_end_page can close it if
    // printing did not get to the end.
    raster_open_ = true;
    int first_error = 0;
    for (int start = 0; start < page_lines_; start += lines_per_band_) {
        std::fill(band_.begin(), band_.end(), 0xFF);
        reset_band_state();
        const int end = start + lines_per_band_ - 1;
        for (DisplayOp& op : ops_) {
            qrv::brk_poll();
            const int rc = run_op(op, start, end, start == 0);
            // The first error is kept and printing goes on, so the remaining operations and bands
            // are still sent.
            if (rc != 0 && first_error == 0) {
                first_error = rc;
            }
        }
        rast_send_band(start);
    }
    prn_call(PRN_RASTER_END);
    raster_open_ = false;
    return first_error;
}

// Fill, mask and map only change settings, so their place in the list matters: they apply to the
// operations after them.
int Rasteriser::run_op(DisplayOp& op, int band_start, int band_end, bool first_band) {
    switch (op.type) {
    case OpType::image:
        return op.active ? draw_image(op, band_start, band_end) : 0;
    case OpType::fill:
        fill_mode_ = op.fill_mode;
        fill_value_ = op.fill_value;
        dither_ = op.dither;
        return 0;
    case OpType::text:
        if (op.y2 >= band_start && op.y1 <= band_end) {
            draw_text(op, band_start, band_end);
        }
        return 0;
    case OpType::mask:
        mask_ = op.mask;
        return 0;
    case OpType::palette:
        // The palette goes to the printer once, in the first band, although the operation is
        // replayed in each.
        if (first_band && device_.colour && op.palette != nullptr) {
            for (int i = 0; i < 16; ++i) {
                const PaletteEntry& e = (*op.palette)[static_cast<std::size_t>(i)];
                prn_call(PRN_PALETTE, i, 0, e[0] >= 16 ? nullptr : e.data());
            }
        }
        return 0;
    case OpType::map:
        map_on_ = op.map_on;
        map_ = op.map;
        return 0;
    }
    return 0;
}

// The vertical stepper lives in the operation and moves one step per printed line, so a picture
// cut by a band edge carries on at the right row in the next band.
int Rasteriser::draw_image(DisplayOp& op, int band_start, int band_end) {
    const qrv::gfx::Bitmap* pic = op.picture;
    if (pic == nullptr) {
        return 0;
    }
    const int src_w = pic->width();
    const int dst_w = op.x2 - op.x1 + 1;
    if (src_w >= 32767 || dst_w >= 32767 || src_w <= 0 || dst_w <= 0) {
        return 0;
    }
    // Makes rast_scale_row test pixels against the mask rather than treat them as text.
    text_kind_ = false;
    // The row buffer is shared by all operations: the row is fetched again in every band.
    op.fetched_row = -1;
    const bool one_bit = pic->colours() <= 2;
    Stepper h;
    rast_step_init(h, src_w, dst_w);
    const int from = std::max(op.y1, band_start);
    const int to = std::min(band_end, op.y2);
    for (int line = from; line <= to; ++line) {
        if (line < op.y1) {
            continue;
        }
        const int src_row = op.vstep.index;
        // When magnifying, several printer lines share a source row, which is then unpacked only
        // once.
        if (src_row != op.fetched_row) {
            if (src_row >= pic->height()) {
                return 7;
            }
            std::fill(row_.begin(), row_.end(), 0);
            // The row as the kit's buffers hold it: 1 bit a dot, or 4 bits a dot.
            for (int x = 0; x < src_w; ++x) {
                const std::uint8_t c = pic->at(x, src_row);
                if (one_bit) {
                    const std::size_t byte = static_cast<std::size_t>(x) / 8;
                    if (byte < row_.size() && c != 0) {
                        row_[byte] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                    }
                } else {
                    const std::size_t byte = static_cast<std::size_t>(x) / 2;
                    if (byte < row_.size()) {
                        // Even pixels go into the high half of the byte and odd ones into the low
                        // half, as read_pixel expects.
                        row_[byte] |= static_cast<std::uint8_t>((c & 15) << (x % 2 == 0 ? 4 : 0));
                    }
                }
            }
            op.fetched_row = src_row;
        }
        // The horizontal stepper is passed by value, so each line begins again at the left edge.
        rast_scale_row(op.x1, line, src_w, dst_w, h, one_bit);
        rast_step_next(op.vstep);
    }
    return 0;
}

void Rasteriser::draw_text(DisplayOp& op, int band_start, int band_end) {
    const qrv::gfx::Font& font = *op.font;
    text_kind_ = true;
    fg_ = op.fg;
    bg_ = op.bg;
    // The same count that rast_text_place used for the width. It holds because op.hstep is never
    // advanced itself.
    const int target = rast_step_count(op.hstep, op.text_width_px);
    op.fetched_row = -1;
    const int from = std::max(op.y1, band_start);
    const int to = std::min(band_end, op.y2);
    for (int line = from; line <= to; ++line) {
        const int glyph_row = op.vstep.index;
        if (glyph_row != op.fetched_row) {
            std::fill(row_.begin(), row_.end(), 0);
            // A row below the glyphs stays blank.
            if (glyph_row < font.height()) {
                const auto strike = font.strike_row(glyph_row);
                std::size_t bit = 0;
                // Lays the glyphs of the whole string side by side as one row of bits, so that it
                // can be scaled like a one-bit picture row.
                for (unsigned char c : op.text) {
                    const int w = font.char_width(c);
                    const std::uint32_t off = font.bit_offset(c);
                    for (int i = 0; i < w; ++i, ++bit) {
                        const std::uint32_t sb = off + static_cast<std::uint32_t>(i);
                        const std::size_t sbyte = sb / 8;
                        if (sbyte >= strike.size() || bit / 8 >= row_.size()) {
                            // The loop still advances `bit`, so later characters keep their
                            // positions.
                            continue;
                        }
                        if ((strike[sbyte] & (0x80 >> (sb % 8))) != 0) {
                            row_[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
                        }
                    }
                }
            }
            op.fetched_row = glyph_row;
        }
        rast_scale_row(op.x1, line, op.text_width_px, target, op.hstep, true);
        rast_step_next(op.vstep);
    }
}

// Gives a colour from 0 to 15. A set bit of a one-bit row counts as colour 15, and positions
// outside the buffer read as 0.
int Rasteriser::read_pixel(int index, bool one_bit) const {
    if (index < 0) {
        return 0;
    }
    const auto i = static_cast<std::size_t>(index);
    if (one_bit) {
        return i / 8 < row_.size() && (row_[i / 8] & (0x80 >> (i % 8))) != 0 ? 15 : 0;
    }
    if (i / 2 >= row_.size()) {
        return 0;
    }
    return i % 2 == 0 ? row_[i / 2] >> 4 : row_[i / 2] & 15;
}

void Rasteriser::rast_scale_row(int x0, int line, int source_count, int target_count, Stepper h,
                                bool one_bit) {
    if (lines_per_band_ <= 0) {
        return;
    }
    std::uint8_t* row =
        band_.data() + static_cast<std::size_t>(line % lines_per_band_) * line_bytes_;
    const bool nibbles = device_.colour && device_.planes > 1;
    int last_src = -1;
    bool skip = true;
    MappedColour dot;
    for (int t = 0, x = x0; t < target_count && x < m_.dots_per_line && h.index < source_count;
         ++t, ++x) {
        // The colour is looked up only when the source pixel changes; its repeats reuse `skip` and
        // `dot`.
        if (h.index != last_src) {
            const int pixel = read_pixel(h.index, one_bit);
            last_src = h.index;
            // Zero pixels of text are transparent: they leave what earlier operations drew.
            skip = text_kind_ ? pixel == 0 : ((mask_ >> pixel) & 1) == 0;
            if (!skip) {
                dot = rast_map_colour(pixel, line);
            }
        }
        // Dots left of the paper are not drawn, but the stepper still advances, so the visible
        // part stays in place.
        if (!skip && x >= 0) {
            rast_put_dot(row, x, dot.dithered ? (dot.pattern >> (x % 8)) & 1 : dot.value, nibbles);
        }
        rast_step_next(h);
    }
}

Rasteriser::MappedColour Rasteriser::rast_map_colour(int colour, int line) const {
    if (text_kind_) {
        colour = colour != 0 ? fg_ : bg_;
    }
    // Keeps the number within the sixteen table entries and the sixteen bits of fill_value_.
    colour %= 16;
    MappedColour m;
    if (device_.colour) {
        m.value =
            map_on_ && map_ != nullptr ? (*map_)[static_cast<std::size_t>(colour)] & 15 : colour;
    } else if (fill_mode_ == 3) {
        const DitherTable& d = dither_ != nullptr ? *dither_ : RAST_DITHER_PATTERNS;
        m.dithered = true;
        m.pattern = d[static_cast<std::size_t>(colour)][static_cast<std::size_t>(line % 8)];
    } else {
        // With 0xFFFE, colour 0 gives 0 and the others give 1.
        m.value = (fill_value_ >> colour) & 1;
    }
    return m;
}

void Rasteriser::rast_send_band(int band_start) {
    const int pass = std::max(1, static_cast<int>(m_.lines_per_pass));
    const std::size_t pass_bytes = static_cast<std::size_t>(pass) * line_bytes_;
    // The last band may reach beyond the page, so sending stops at page_lines_. With 1008 page
    // lines, 24 lines a pass and 240 a band, the band at 960 sends two passes.
    for (int p = 0; p * pass < lines_per_band_ && band_start + p * pass < page_lines_; ++p) {
        qrv::brk_poll();
        prn_call(PRN_RASTER_LINES, 0, 0, band_.data() + static_cast<std::size_t>(p) * pass_bytes);
        qrv::brk_poll();
    }
}

// Can be called in any state, also after a failed rast_begin_page or twice in a row, since each
// resource is returned only if it is held.
void Rasteriser::rast_end_page() {
    if (begun_) {
        free_band();
        begun_ = false;
        if (raster_open_) {
            prn_call(PRN_RASTER_END);
            raster_open_ = false;
        }
    }
    ops_.clear();
    if (ops_taken_ > 0) {
        qrv::heap_give(ops_taken_);
        ops_taken_ = 0;
    }
    row_.clear();
    if (row_taken_) {
        qrv::heap_give(kRowBufferBytes);
        row_taken_ = false;
    }
}

// Shrinks the box to the picture's proportions and centres it. A 200 by 100 picture in a box from
// 0 to 99 both ways keeps its width and gets y1 = 25 and y2 = 74. Empty pictures or boxes leave
// the corners unchanged.
void rast_fit_aspect(int pic_width, int pic_height, int& x1, int& y1, int& x2, int& y2) {
    if (pic_width <= 0 || pic_height <= 0) {
        return;
    }
    const double d = static_cast<double>(pic_height) / pic_width;
    const int e = y2 - y1 + 1;
    const int f = x2 - x1 + 1;
    if (e <= 0 || f <= 0) {
        return;
    }
    // The picture is flatter than the box or has the same shape, so the full width is kept and the
    // height reduced; otherwise the reverse.
    if (d <= static_cast<double>(e) / f) {
        const int h = std::min(e, static_cast<int>(f * d + 0.5));
        y1 += (e - h) / 2;
        y2 = y1 + h - 1;
    } else {
        const int h = std::min(f, static_cast<int>(e / d + 0.5));
        x1 += (f - h) / 2;
        x2 = x1 + h - 1;
    }
}

} // namespace qrv::tsaxprnt
