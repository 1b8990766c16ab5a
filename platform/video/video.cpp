/*
 * Keeps the video mode, the text page and the graphics page in step. A mode change first checks
 * that the adapter offers the mode, then prepares the matching screen, and only then records the
 * mode and moves the version. Once memory is attached, the mode is written there too, so the next
 * program can pick it up.
 */
#include "platform/video/video.h"

namespace qrv::video {

std::optional<GraphicsGeometry> graphics_geometry(std::uint8_t mode) {
    switch (mode) {
    case kModeCga640:
        // The last value in each entry equals height * 4 / (width * 3), here 200 * 4 / (640 * 3) =
        // 5/12.
        return GraphicsGeometry{640, 200, 2, 5.0 / 12.0};
    case kModeEga640x200:
        return GraphicsGeometry{640, 200, 16, 5.0 / 12.0};
    case kModeEga640x350:
        return GraphicsGeometry{640, 350, 16, 35.0 / 48.0};
    case kModeVga640x480x2:
        return GraphicsGeometry{640, 480, 2, 1.0};
    case kModeVga640x480:
        return GraphicsGeometry{640, 480, 16, 1.0};
    default:
        return std::nullopt;
    }
}

Video::Video(Adapter adapter)
    : adapter_(adapter),
      mode_(adapter == Adapter::monochrome ? kModeText80Mono : kModeText80Colour) {
    text_.set_cursor_shape(adapter == Adapter::monochrome ? kCursorMono : kCursorColour);
}

void Video::attach(VideoMemory* memory) {
    const std::uint8_t left = memory->mode;
    text_.attach(&memory->text);
    // Both the text page and this pointer must be in place before set_mode below, so that the
    // clearing and the new mode reach the attached memory.
    memory_ = memory;
    const std::uint8_t own = adapter_ == Adapter::monochrome ? kModeText80Mono : kModeText80Colour;
    if (!is_text_mode(left) || (left == kModeText80Mono) != (adapter_ == Adapter::monochrome)) {
        set_mode(own);
    } else {
        // Adopting the mode directly, without set_mode, leaves the cells, cursor position and
        // cursor shape as they were found.
        mode_ = left;
        ++mode_version_;
    }
}

bool Video::set_mode(std::uint8_t requested) {
    const bool keep = (requested & kModeKeepContents) != 0;
    // The keep flag is bit 7, so 0x82 asks for mode 2 with its contents kept.
    const std::uint8_t mode = requested & 0x7F;
    // A monochrome adapter has only its own text mode; a colour adapter has no mode 7.
    if (adapter_ == Adapter::monochrome ? mode != kModeText80Mono : mode == kModeText80Mono) {
        return false;
    }
    if (is_text_mode(mode)) {
        if (!keep) {
            text_.clear(0x07);
        }
        text_.set_cursor(0, 0);
        text_.set_cursor_shape(mode == kModeText80Mono ? kCursorMono : kCursorColour);
    } else if (auto geometry = graphics_geometry(mode)) {
        // Keeping works only between equal geometries: going from mode 0x11 to 0x12 changes the
        // colour count and resets the pixels.
        if (!keep || graphics_.width() != geometry->width ||
            graphics_.height() != geometry->height || graphics_.colours() != geometry->colours) {
            graphics_.reset(*geometry);
        }
        text_.set_cursor(0, 0);
    } else {
        return false;
    }
    mode_ = mode;
    if (memory_ != nullptr) {
        memory_->mode = mode;
    }
    ++mode_version_;
    return true;
}

std::uint16_t Video::equipment_word() const {
    return adapter_ == Adapter::monochrome ? 0x0030 : 0x0020;
}

} // namespace qrv::video
