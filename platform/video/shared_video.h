// The video memory of the process, kept in an anonymous shared file that is handed on across
// exec (its descriptor number in QRV_SCREEN_FD), so that the next program finds the screen the
// previous one left, as programs chained under DOS do.
#pragma once

#include "platform/video/video.h"

namespace qrv::video {

inline constexpr const char* kScreenFdVariable = "QRV_SCREEN_FD";

// The memory handed on by the program before, or a new blank one (mode `fresh_mode`). Mapped
// once per process; nothing when no such memory can be made (the caller keeps its own).
VideoMemory* shared_video_memory(std::uint8_t fresh_mode = kModeText80Colour);

} // namespace qrv::video
