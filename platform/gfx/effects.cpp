/*
 * Plans a transition once and then plays it frame by frame. The constructor settles the grain and
 * the frame count; except for the sliding effect, it also cuts the rectangle into pieces, gives
 * each a moment, sorts them and records where each frame begins. apply() only looks up its frame
 * and copies those pieces, so it must be called for frames in order from 0 to leave a complete
 * picture.
 */
#include "platform/gfx/effects.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace qrv::gfx {

namespace {

// A small fixed generator, so that the random effects are the same on every run and host.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : s_(seed) {}
    std::uint32_t next(std::uint32_t n) {
        s_ = s_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are shifted out
        // before the remainder is taken.
        return n == 0 ? 0 : (s_ >> 8) % n;
    }

private:
    std::uint32_t s_;
};

} // namespace

Transition::Transition(int effect, Grain grain, int width, int height)
    : effect_(effect >= 0 && effect < effect_count ? effect : fx_wipe), grain_(grain),
      width_(std::max(width, 0)), height_(std::max(height, 0)) {
    grain_.x = std::clamp(grain_.x, 1, 640);
    grain_.y = std::clamp(grain_.y, 1, 480);
    grain_.z = std::clamp(grain_.z, 1, 1000);
    // An empty rectangle still reports one frame, for which apply() draws nothing, and the cell
    // arithmetic is never reached with zero sizes.
    if (width_ == 0 || height_ == 0) {
        frames_ = 1;
        frame_start_ = {0, 0};
        return;
    }
    if (effect_ == fx_slide) {
        const int step = grain_.x * grain_.z;
        // Rounded up so that the last part-step gets a frame: width 320 with a step of 8 * 8 = 64
        // gives 5 frames. No pieces are needed, since apply() computes the strip.
        frames_ = std::clamp((width_ + step - 1) / step, 1, effect_max_moments);
        return;
    }
    add_cells();
}

void Transition::add_cells() {
    const int gx = grain_.x;
    const int gy = grain_.y;
    // Rounding up keeps a partial cell at the right and bottom edges. Width 20 with gx = 8 gives 3
    // cells, and cell() cuts the last one to columns 16 to 19.
    const int ncx = (width_ + gx - 1) / gx;
    const int ncy = (height_ + gy - 1) / gy;
    auto cell = [&](int cx, int cy) {
        return Rect{cx * gx, cy * gy, std::min(width_, (cx + 1) * gx) - 1,
                    std::min(height_, (cy + 1) * gy) - 1};
    };
    Lcg rng(0x5EEDu + static_cast<std::uint32_t>(effect_));
    if (effect_ == fx_blind) {
        const int band = 4 * gy;
        for (int y = 0; y < height_; ++y) {
            pieces_.push_back(Piece{Rect{0, y, width_ - 1, y}, y % band});
        }
    } else if (effect_ == fx_spiral) {
        int left = 0, top = 0, right = ncx - 1, bottom = ncy - 1, n = 0;
        while (left <= right && top <= bottom) {
            for (int x = left; x <= right; ++x) {
                pieces_.push_back(Piece{cell(x, top), n++});
            }
            for (int y = top + 1; y <= bottom; ++y) {
                pieces_.push_back(Piece{cell(right, y), n++});
            }
            // With one row left the top run has already covered it, so the way back is skipped;
            // the test on left and right does the same for a single column. Every cell is thus
            // listed once.
            if (top < bottom) {
                for (int x = right - 1; x >= left; --x) {
                    pieces_.push_back(Piece{cell(x, bottom), n++});
                }
            }
            if (left < right) {
                for (int y = bottom - 1; y > top; --y) {
                    pieces_.push_back(Piece{cell(left, y), n++});
                }
            }
            ++left;
            ++top;
            --right;
            --bottom;
        }
    } else if (effect_ == fx_random) {
        std::vector<int> order(static_cast<std::size_t>(ncx * ncy));
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = static_cast<int>(i);
        }
        // Fisher-Yates shuffle: each cell keeps exactly one rank, so none is missed or drawn
        // twice.
        for (std::size_t i = order.size(); i > 1; --i) {
            std::swap(order[i - 1], order[rng.next(static_cast<std::uint32_t>(i))]);
        }
        for (std::size_t rank = 0; rank < order.size(); ++rank) {
            const int c = order[rank];
            pieces_.push_back(Piece{cell(c % ncx, c / ncx), static_cast<int>(rank)});
        }
    } else {
        std::vector<int> delay(static_cast<std::size_t>(ncx));
        for (int& d : delay) {
            d = static_cast<int>(rng.next(static_cast<std::uint32_t>(std::max(1, ncy / 2))));
        }
        for (int cy = 0; cy < ncy; ++cy) {
            for (int cx = 0; cx < ncx; ++cx) {
                // Distance in cells to the nearest side, 0 on the outer ring. A grid of 5 by 3 has
                // 2 rings, so its middle cell, at distance 1, gets moment 0 when exploding.
                const int edge = std::min(std::min(cx, ncx - 1 - cx), std::min(cy, ncy - 1 - cy));
                const int rings = (std::min(ncx, ncy) + 1) / 2;
                int m = 0;
                switch (effect_) {
                case fx_crush:
                    m = edge;
                    break;
                case fx_diagonal:
                    m = cx + cy;
                    break;
                case fx_drip:
                    m = cy + delay[static_cast<std::size_t>(cx)];
                    break;
                case fx_explode:
                    m = rings - 1 - edge;
                    break;
                case fx_sand:
                    // Rows lie 4 moments apart but scatter over 8, so a row begins before the one
                    // below it is complete.
                    m = (ncy - 1 - cy) * 4 + static_cast<int>(rng.next(8));
                    break;
                case fx_split:
                    // Doubling avoids a fractional middle: 4 columns get the moments 1, 0, 0, 1.
                    m = std::abs(2 * cx + 1 - ncx) / 2;
                    break;
                case fx_weave:
                    m = cy % 2 == 0 ? cx : ncx - 1 - cx;
                    break;
                default: // Wipe
                    m = cx;
                    break;
                }
                pieces_.push_back(Piece{cell(cx, cy), m});
            }
        }
    }
    int top_moment = 0;
    for (const Piece& p : pieces_) {
        top_moment = std::max(top_moment, p.moment);
    }
    const int moments = top_moment + 1;
    for (Piece& p : pieces_) {
        // Scaling comes before grouping by z. With 200 moments the last, 199, becomes 199 * 96 /
        // 200 = 95, and z = 8 puts it in frame 11, making 12 frames.
        if (moments > effect_max_moments) {
            p.moment =
                static_cast<int>(static_cast<long long>(p.moment) * effect_max_moments / moments);
        }
        p.moment /= grain_.z;
    }
    std::stable_sort(pieces_.begin(), pieces_.end(),
                     [](const Piece& a, const Piece& b) { return a.moment < b.moment; });
    frames_ = pieces_.empty() ? 1 : pieces_.back().moment + 1;
    // The extra entry at the end equals the piece count, so frame k always spans from entry k to
    // entry k + 1.
    frame_start_.assign(static_cast<std::size_t>(frames_) + 1, pieces_.size());
    // Walking backwards lets the lowest index of each frame be written last and stay.
    for (std::size_t i = pieces_.size(); i-- > 0;) {
        frame_start_[static_cast<std::size_t>(pieces_[i].moment)] = i;
    }
    // A frame without pieces takes the start of the next one, which makes its range empty.
    for (std::size_t k = static_cast<std::size_t>(frames_); k-- > 0;) {
        frame_start_[k] = std::min(frame_start_[k], frame_start_[k + 1]);
    }
}

void Transition::apply(int k, Bitmap& dst, int dx, int dy, const Bitmap& src, int sx,
                       int sy) const {
    if (k < 0 || k >= frames_ || width_ == 0 || height_ == 0) {
        return;
    }
    if (effect_ == fx_slide) {
        // The last frame shows the full width whatever the step, which completes the picture even
        // when the frame count was capped.
        const int shown =
            k == frames_ - 1 ? width_ : std::min(width_, (k + 1) * grain_.x * grain_.z);
        // The strip at the left of the destination shows the rightmost columns of the source, so
        // the picture appears to move in. Each frame redraws the whole strip, wider than before.
        blit(dst, dx, dy, src, Rect{sx + width_ - shown, sy, sx + width_ - 1, sy + height_ - 1});
        return;
    }
    const std::size_t a = frame_start_[static_cast<std::size_t>(k)];
    const std::size_t b = frame_start_[static_cast<std::size_t>(k) + 1];
    for (std::size_t i = a; i < b; ++i) {
        const Rect& r = pieces_[i].r;
        blit(dst, dx + r.x1, dy + r.y1, src, Rect{sx + r.x1, sy + r.y1, sx + r.x2, sy + r.y2});
    }
}

} // namespace qrv::gfx
