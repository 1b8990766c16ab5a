/*
 * Converts the shared configuration between its 869 stored bytes and a ClientConfig, and sets,
 * saves and restores the colours that go with a display type. Decoding and encoding handle the
 * record header apart and then run one field walk, so both directions use the same order. The
 * colour functions change the configuration they are given, but the program colour words, the
 * change flag and the saved slots live in g_config_state. The display-type menu ties them
 * together: it clears colour_screen, applies the defaults, then the colours of the chosen type.
 */
#include "lib/config/client_config.h"

#include <algorithm>

namespace qrv {

ConfigState g_config_state;
// These references stay valid across reset(), which assigns into g_config_state and does not
// replace the object.
ClientConfig& g_config = g_config_state.config;
std::uint16_t& g_field_colour = g_config_state.field_colour;
std::uint16_t& g_delete_colour = g_config_state.delete_colour;
std::uint16_t& g_show_setup_colour = g_config_state.show_setup_colour;
int& g_display_changed = g_config_state.display_changed;

namespace {

// Field-by-field codec: one cursor walks the record in layout order.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> p) : in_(p, kRecordHeaderSize) {}
    std::uint16_t u16() { return in_.u16(); }
    std::uint8_t u8() { return in_.u8(); }
    template <std::size_t N>
    void bytes(std::array<std::uint8_t, N>& out) {
        in_.bytes(out);
    }
    template <std::size_t N>
    void text(std::array<char, N>& out) {
        // The full field width is consumed whatever the text length, so the next field starts in
        // the right place. A 76-byte cover line with no NUL in it loses its last byte and keeps 75
        // characters.
        const auto field = in_.take(N);
        for (std::size_t i = 0; i < field.size(); ++i)
            out[i] = static_cast<char>(field[i]);
        out[N - 1] = '\0';
    }

private:
    ByteReader in_;
};

class Writer {
public:
    explicit Writer(std::span<std::uint8_t> p) : p_(p) {}
    void u16(std::uint16_t v) {
        put_u16(p_, pos_, v);
        pos_ += 2;
    }
    void u8(std::uint8_t v) { raw(std::span(&v, 1)); }
    template <std::size_t N>
    void bytes(const std::array<std::uint8_t, N>& in) {
        raw(in);
    }
    template <std::size_t N>
    void text(const std::array<char, N>& in) {
        // The whole array is written, including bytes after the first NUL, so leftovers behind a
        // short text survive a load and a save.
        std::array<std::uint8_t, N> field{};
        std::ranges::transform(in, field.begin(),
                               [](char c) { return static_cast<std::uint8_t>(c); });
        raw(field);
    }

private:
    void raw(std::span<const std::uint8_t> in) {
        if (fits(p_.size(), pos_, in.size()))
            std::ranges::copy(in, p_.begin() + static_cast<std::ptrdiff_t>(pos_));
        // The position advances even when the bytes did not fit, so a skipped field never shifts
        // the ones after it.
        pos_ += in.size();
    }

    std::span<std::uint8_t> p_;
    std::size_t pos_ = kRecordHeaderSize;
};

// Overloads that let walk_fields read into or write from the same field list.
void io_u16(Reader& r, std::uint16_t& v) {
    v = r.u16();
}
// The const reference is needed because walk_fields runs over a const ClientConfig when encoding.
void io_u16(Writer& w, const std::uint16_t& v) {
    w.u16(v);
}
void io_u8(Reader& r, std::uint8_t& v) {
    v = r.u8();
}
void io_u8(Writer& w, const std::uint8_t& v) {
    w.u8(v);
}

// One walk over the fields in stored order serves both directions.
template <typename Io, typename Config>
void walk_fields(Io& io, Config& c) {
    // No offsets are given here: each field lies where the widths before it add up. Six lines of
    // 76 bytes from offset 15 put display_type at 471, so adding, resizing or moving an entry
    // shifts all that follow.
    for (auto& line : c.cover)
        io.text(line);
    io_u16(io, c.display_type);
    io.bytes(c.reserved_473);
    io_u16(io, c.colour_screen);
    io_u16(io, c.colour_backdrop);
    io_u16(io, c.colour_479);
    io_u16(io, c.colour_481);
    io_u16(io, c.colour_popup);
    io_u16(io, c.colour_bar_menu);
    io_u16(io, c.colour_message);
    io_u16(io, c.colour_help_box);
    io_u16(io, c.created);
    io.bytes(c.reserved_493);
    io_u16(io, c.colour_help_2);
    io_u16(io, c.colour_help_1);
    io_u16(io, c.output_option);
    io.text(c.personalization);
    io_u8(io, c.print_quality);
    io.bytes(c.reserved_555);
    io_u16(io, c.output_dest);
    io.text(c.output_name);
    io.text(c.prepared_for);
    io_u16(io, c.rtv_word);
    io.bytes(c.reserved_708);
}

} // namespace

ClientConfig config_decode(std::span<const std::uint8_t, kClientConfigSize> bytes) {
    ClientConfig c;
    c.header = decode_record_header(bytes);
    Reader r(bytes);
    walk_fields(r, c);
    return c;
}

void config_encode(const ClientConfig& config, std::span<std::uint8_t, kClientConfigSize> bytes) {
    encode_record_header(config.header, bytes);
    Writer w(bytes);
    walk_fields(w, config);
}

void scr_default_colours(ClientConfig& c, bool mono) {
    // A zero colour_screen marks colours that were not set yet. On a monochrome adapter the
    // defaults replace even colours that were set.
    if (c.colour_screen != 0 && !mono)
        return;
    c.colour_screen = 0x07;
    c.colour_backdrop = 0x07;
    c.colour_479 = c.colour_481 = c.colour_popup = c.colour_bar_menu = c.colour_message =
        c.colour_help_box = c.colour_help_2 = 0x70;
    c.colour_help_1 = 0x5F;
}

namespace {

// Saving and restoring both go through this list, so its order defines what each index of
// SavedColours::slots holds. It differs from the stored order: colour_backdrop comes last. The
// pointers are good only while `c` lives.
std::array<std::uint16_t*, 10> colour_slots(ClientConfig& c) {
    return {&c.colour_screen,   &c.colour_479,     &c.colour_481,      &c.colour_popup,
            &c.colour_bar_menu, &c.colour_message, &c.colour_help_box, &c.colour_help_2,
            &c.colour_help_1,   &c.colour_backdrop};
}

} // namespace

void scr_set_colours(ClientConfig& c) {
    // The save must come before the assignments below. It belongs to the run, not to `c`: later
    // calls keep the first values, even when given another configuration.
    if (SavedColours& saved = g_config_state.saved_colours; !saved.saved) {
        const auto slots = colour_slots(c);
        for (std::size_t i = 0; i < slots.size(); ++i)
            saved.slots[i] = *slots[i];
        saved.saved = true;
    }
    if (c.display_type == DISPLAY_MONO) {
        c.colour_screen = 0x07;
        c.colour_backdrop = c.colour_479 = c.colour_481 = c.colour_popup = c.colour_bar_menu =
            c.colour_message = c.colour_help_box = c.colour_help_2 = 0x70;
        c.colour_help_1 = 0x0F;
        g_field_colour = 0x70;
        g_delete_colour = 0x70;
        g_show_setup_colour = 0x07;
    } else if (c.display_type == DISPLAY_COLOR) {
        c.colour_screen = 0x1B;
        c.colour_backdrop = 0x1E;
        c.colour_479 = c.colour_481 = 0x30;
        c.colour_popup = 0x21;
        c.colour_bar_menu = 0x71;
        c.colour_message = 0x4E;
        c.colour_help_box = 0x30;
        c.colour_help_2 = 0x71;
        c.colour_help_1 = 0x1F;
        g_field_colour = 0x1F;
        g_delete_colour = 0x47;
        g_show_setup_colour = 0x5F;
    } else {
        // LCD and any other value; the two help viewer attributes stay as they were.
        c.colour_screen = 0x07;
        c.colour_backdrop = c.colour_479 = c.colour_481 = c.colour_popup = c.colour_bar_menu =
            c.colour_message = c.colour_help_box = 0x70;
        g_field_colour = 0x70;
        g_delete_colour = 0x70;
        g_show_setup_colour = 0x07;
    }
}

void scr_restore_colours(ClientConfig& c) {
    const SavedColours& saved = g_config_state.saved_colours;
    // The flag stays set, so the same colours can be put back repeatedly. The three program colour
    // words are not part of the save and keep their current values.
    if (!saved.saved)
        return;
    const auto slots = colour_slots(c);
    for (std::size_t i = 0; i < slots.size(); ++i)
        *slots[i] = saved.slots[i];
}

void scr_display_type_menu(ClientConfig& c, bool mono, const MenuPopupFn& menu_popup) {
    const std::uint16_t remembered = c.display_type;
    g_display_changed = 0;
    c.display_type = DISPLAY_MONO; // the menu is drawn in monochrome style
    MenuRequest request;
    request.lines = {"Select Display Type", "Monochrome", "Color     ", "LCD       "};
    request.row = 8;
    // Centres the title on column 40: 19 characters give 40 - 9 = 31.
    request.column = 40 - static_cast<int>(request.lines[0].size()) / 2;
    // A stored type above 2 has no choice line, so the menu then starts at Monochrome.
    request.start = remembered <= DISPLAY_LCD ? remembered : 0;
    bool escaped = false;
    // Without a menu function the call ends like Esc: the type is put back and nothing else
    // changes.
    const int answer = menu_popup ? menu_popup(request, escaped) : request.start;
    if (!menu_popup)
        escaped = true;
    if (escaped) {
        c.display_type = remembered;
        return;
    }
    // The choice lines stand in the order of the DISPLAY_ values, so the index is the type.
    c.display_type = static_cast<std::uint16_t>(answer);
    // Zero makes scr_default_colours apply its values on a colour adapter too. This matters for
    // LCD, whose branch leaves the help attributes alone: they end as 0x70 and 0x5F, not as the
    // previous type's colours.
    c.colour_screen = 0;
    scr_default_colours(c, mono);
    scr_set_colours(c);
    g_display_changed = 1;
}

} // namespace qrv
