// ClientConfig: the shared configuration, the first record of DATA.QRV (869 bytes), its
// defaults, the display types and the colours each one sets.
//
// Every stored byte is kept: the reserved stretches are read and written back unchanged. Text
// fields are kept as their fixed byte arrays; decoding forces the last byte of each to NUL, so a
// field is always a terminated text, and `config_text` reads one bounded.
#pragma once

#include "lib/store/store_record.h" // the record header of DATA.QRV
#include "platform/bytes/le_bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace qrv {

inline constexpr std::size_t kClientConfigSize = 869;
inline constexpr std::uint16_t kClientConfigVersion = 691;
inline constexpr std::string_view kClientConfigTag = "QRVCLNT";

// Display types (offset 471).
inline constexpr std::uint16_t DISPLAY_MONO = 0;
inline constexpr std::uint16_t DISPLAY_COLOR = 1;
inline constexpr std::uint16_t DISPLAY_LCD = 2;

// OutputDest (offset 613).
inline constexpr std::uint16_t OUTPUT_SCREEN = 0;
inline constexpr std::uint16_t OUTPUT_LPT1 = 1;
inline constexpr std::uint16_t OUTPUT_NAMED = 3;

struct ClientConfig {
    RecordHeader header;                          // 0
    std::array<std::array<char, 76>, 6> cover{};  // 15, 91, 167, 243, 319, 395
    std::uint16_t display_type = 0;               // 471
    std::array<std::uint8_t, 2> reserved_473{};   // 473
    std::uint16_t colour_screen = 0;              // 475
    std::uint16_t colour_backdrop = 0;            // 477
    std::uint16_t colour_479 = 0;                 // 479
    std::uint16_t colour_481 = 0;                 // 481
    std::uint16_t colour_popup = 0;               // 483
    std::uint16_t colour_bar_menu = 0;            // 485
    std::uint16_t colour_message = 0;             // 487
    std::uint16_t colour_help_box = 0;            // 489
    std::uint16_t created = 0;                    // 491
    std::array<std::uint8_t, 24> reserved_493{};  // 493
    std::uint16_t colour_help_2 = 0;              // 517
    std::uint16_t colour_help_1 = 0;              // 519
    std::uint16_t output_option = 0;              // 521
    std::array<char, 31> personalization{};       // 523
    std::uint8_t print_quality = 0;               // 554
    std::array<std::uint8_t, 58> reserved_555{};  // 555
    std::uint16_t output_dest = 0;                // 613
    std::array<char, 65> output_name{};           // 615
    std::array<char, 26> prepared_for{};          // 680
    std::uint16_t rtv_word = 0;                   // 706
    std::array<std::uint8_t, 161> reserved_708{}; // 708
};

// Reads the 869 bytes of a stored configuration.
ClientConfig config_decode(std::span<const std::uint8_t, kClientConfigSize> bytes);
// Writes the 869 bytes of `config`.
void config_encode(const ClientConfig& config, std::span<std::uint8_t, kClientConfigSize> bytes);

// A text field up to its first NUL (never beyond the field).
template <std::size_t N>
std::string_view config_text(const std::array<char, N>& field) {
    std::size_t n = 0;
    while (n < N && field[n] != '\0')
        ++n;
    return std::string_view(field.data(), n);
}
// Stores a text, cut to N - 1 characters, and zeroes the rest of the field.
template <std::size_t N>
void config_set_text(std::array<char, N>& field, std::string_view text) {
    field.fill('\0');
    for (std::size_t i = 0; i + 1 < N && i < text.size(); ++i)
        field[i] = text[i];
}

// The ten stored colour slots as the first scr_set_colours of a run found them.
struct SavedColours {
    bool saved = false;
    std::array<std::uint16_t, 10> slots{};
};

// The module's state: the configuration of this run (read by the store at start-up and written
// back at exit), the colour words the display type sets (not stored), whether the display-type
// menu changed the type (callers repaint and clear it), and the colours scr_restore_colours puts
// back.
struct ConfigState {
    ClientConfig config;
    std::uint16_t field_colour = 0x70;
    std::uint16_t delete_colour = 0x70;
    std::uint16_t show_setup_colour = 0x07;
    int display_changed = 0;
    SavedColours saved_colours;

    // The state at program start; test fixtures call it before each case.
    void reset() { *this = ConfigState{}; }
};
extern ConfigState g_config_state;

// The names the library and the programs use, each a member of g_config_state.
extern ClientConfig& g_config;
extern std::uint16_t& g_field_colour;
extern std::uint16_t& g_delete_colour;
extern std::uint16_t& g_show_setup_colour;
extern int& g_display_changed;

// When colour_screen is 0 or the adapter is monochrome: the monochrome defaults. Otherwise
// nothing changes.
void scr_default_colours(ClientConfig& config, bool mono);
// Sets the colour slots and the program colour words for the configured display type; the first
// call of a run saves the ten stored slots first.
void scr_set_colours(ClientConfig& config);
// Puts the saved slots back when a save was made.
void scr_restore_colours(ClientConfig& config);

// The pop-up menu the display-type menu runs on: title and choice lines, the row and column of
// the menu, the choice it starts at (and that Esc answers). Returns the chosen index and sets
// `escaped` when the last key was Esc.
struct MenuRequest {
    std::array<std::string_view, 4> lines; // title, then three choices
    int row = 0;
    int column = 0;
    int start = 0;
};
using MenuPopupFn = std::function<int(const MenuRequest& request, bool& escaped)>;

// The "Select Display Type" menu.
void scr_display_type_menu(ClientConfig& config, bool mono, const MenuPopupFn& menu_popup);

} // namespace qrv
