// The slide show's static tables: the pictures of the picture library and the text blocks the
// scripts draw, in VGA coordinates (640 x 480).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace qrv::rtv {

struct SlideImage {
    const char* member;
    int x = 0; // x and y both 0: the place stored in the picture's header
    int y = 0;
    int effect = 0;
    int page = 0;
    int delay = 0;
    int grain_x = 8;
    int grain_y = 8;
    int grain_third = 2;
};

inline constexpr int kSlideImageCount = 13;
extern const std::array<SlideImage, kSlideImageCount> SLIDE_IMAGES;

enum class FontRole { heading, body, summary };

struct SlideTextBlock {
    FontRole font = FontRole::body;
    int x = 0;
    int y = 0;
    int halign = 1; // 1 left at x, 2 centred on x
    int valign = 8; // the kit's codes: 8 top, 4 centre
    bool bullet = false;
    std::vector<std::string> lines;
    int colour = 14;
    int background = 0;
    int bullet_dx = 6;
    int bullet_size = 4;
    int bullet_colour = 14;
};

inline constexpr int kTextBlockCount = 82;
// Mutable: each slide adjusts positions, fonts and lines for the display before it runs, and the
// summary slide fills its lines.
extern std::array<SlideTextBlock, kTextBlockCount> SLIDE_TEXT_BLOCKS;

// The five lines of the summary's footnote (blocks 75 and 80).
extern const std::vector<std::string> kSummaryFootnote;

} // namespace qrv::rtv
