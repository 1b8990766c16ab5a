// The video adapter as the BIOS presents it: the current video mode, the text screen of the text
// modes and the graphics screen of the graphics modes, and the adapter kind (colour or
// monochrome) that the equipment word reports.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/video/graphics_screen.h"
#include "platform/video/text_screen.h"

namespace qrv::video {

// BIOS video mode numbers.
inline constexpr std::uint8_t kModeText80Grey = 0x02;   // 80x25 text, colour adapter, grey
inline constexpr std::uint8_t kModeText80Colour = 0x03; // 80x25 text, 16 colours
inline constexpr std::uint8_t kModeCga640 = 0x06;       // 640x200, 2 colours
inline constexpr std::uint8_t kModeText80Mono = 0x07;   // 80x25 text, monochrome adapter
inline constexpr std::uint8_t kModeEga640x200 = 0x0E;   // 640x200, 16 colours
inline constexpr std::uint8_t kModeEga640x350 = 0x10;   // 640x350, 16 colours
inline constexpr std::uint8_t kModeVga640x480x2 = 0x11; // 640x480, 2 colours
inline constexpr std::uint8_t kModeVga640x480 = 0x12;   // 640x480, 16 colours
// Set in the mode number given to set_mode: keep the screen contents.
inline constexpr std::uint8_t kModeKeepContents = 0x80;

enum class Adapter { colour, monochrome };

constexpr bool is_text_mode(std::uint8_t mode) {
    return mode == kModeText80Grey || mode == kModeText80Colour || mode == kModeText80Mono;
}
// The geometry of a graphics mode, or nothing for text modes and modes we do not offer.
std::optional<GraphicsGeometry> graphics_geometry(std::uint8_t mode);

// What outlasts a program across exec, as the adapter's memory does under DOS: the video mode
// and the text screen.
struct VideoMemory {
    std::uint8_t mode;
    TextMemory text;
};

class Video {
public:
    explicit Video(Adapter adapter = Adapter::colour);

    // From now on keeps the mode and the text screen in `memory` (kept alive by the caller),
    // taking over what it holds: the screen the program before this one left. A graphics mode
    // left there (whose pixels are not kept) becomes the adapter's text mode, cleared.
    void attach(VideoMemory* memory);

    // BIOS set video mode: the text modes 2, 3 and 7 and the graphics modes above. The screen of
    // the new mode is cleared (unless kModeKeepContents is set) and the cursor goes home with the
    // adapter's default shape. Returns false, changing nothing, for a mode not offered.
    bool set_mode(std::uint8_t mode);
    std::uint8_t mode() const { return mode_; }
    bool text_mode() const { return is_text_mode(mode_); }
    int columns() const { return text_mode() ? kTextCols : graphics_.width() / 8; }

    Adapter adapter() const { return adapter_; }
    // Bits 4-5 of the BIOS equipment word: 10 for an 80-column colour adapter, 11 for monochrome.
    std::uint16_t equipment_word() const;

    TextScreen& text() { return text_; }
    const TextScreen& text() const { return text_; }
    GraphicsScreen& graphics() { return graphics_; }
    const GraphicsScreen& graphics() const { return graphics_; }

    // Changes whenever the mode or anything shown changes.
    std::uint64_t version() const { return mode_version_ + text_.version() + graphics_.version(); }

private:
    Adapter adapter_;
    std::uint8_t mode_;
    VideoMemory* memory_ = nullptr;
    std::uint64_t mode_version_ = 0;
    TextScreen text_;
    GraphicsScreen graphics_;
};

} // namespace qrv::video
