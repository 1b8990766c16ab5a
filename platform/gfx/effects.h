// Transition effects: a picture appears over what the screen shows in a sequence of frames.
//
// Effects: 0 Blind, 1 Crush, 2 Diagonal, 3 Drip, 4 Explode, 5 Random, 6 Sand, 7 Slide, 8 Spiral,
// 9 Split, 10 Weave, 11 Wipe. The grain (x, y, z): the rectangle is cut into cells of x by y
// dots; each effect gives every cell a moment (a step number), and a frame shows the cells of z
// consecutive moments. Effects with more than 96 moments are spread over 96, so a scattered
// effect on many small cells still ends in a bounded number of frames.
//   Blind    rows revealed within bands of 4 x y dots, all bands at once, top row first
//   Crush    rings of cells from the outer edge inwards
//   Diagonal cells along diagonals from the top-left corner
//   Drip     columns of cells run down, each starting a little later than another
//   Explode  rings of cells from the middle outwards
//   Random   cells in a random (but repeatable) order
//   Sand     cells settle from the bottom up, scattered within each row
//   Slide    the picture slides in from the left, z cells a frame
//   Spiral   cells along a clockwise spiral from the top-left corner inwards
//   Split    columns of cells from the middle outwards to both sides
//   Weave    rows of cells, alternately from the left and from the right
//   Wipe     columns of cells from left to right
// Applying every frame in order leaves exactly what a plain copy gives.
#pragma once

#include "platform/gfx/bitmap.h"

#include <vector>

namespace qrv::gfx {

enum Effect : int {
    fx_blind = 0,
    fx_crush,
    fx_diagonal,
    fx_drip,
    fx_explode,
    fx_random,
    fx_sand,
    fx_slide,
    fx_spiral,
    fx_split,
    fx_weave,
    fx_wipe,
};
inline constexpr int effect_count = 12;
inline constexpr int effect_max_moments = 96;

struct Grain {
    int x = 8;
    int y = 8;
    int z = 8;
    bool operator==(const Grain&) const = default;
};

class Transition {
public:
    // An effect over a rectangle of width x height dots; effect numbers outside 0..11 act as
    // Wipe.
    Transition(int effect, Grain grain, int width, int height);

    int frames() const { return frames_; }
    // Draws frame k (0 .. frames() - 1): the source rectangle's top-left corner is (sx, sy),
    // the destination's (dx, dy). Frames are drawn in order; the last completes the copy.
    void apply(int k, Bitmap& dst, int dx, int dy, const Bitmap& src, int sx, int sy) const;

private:
    struct Piece {
        Rect r; // relative to the rectangle
        int moment;
    };
    void add_cells();
    int effect_;
    Grain grain_;
    int width_;
    int height_;
    int frames_ = 1;
    std::vector<Piece> pieces_;
    std::vector<std::size_t> frame_start_; // pieces sorted by frame
};

} // namespace qrv::gfx
