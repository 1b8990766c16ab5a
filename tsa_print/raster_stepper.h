// Integer steppers that scale n source units (pixels, rows) onto m target units (printer dots),
// Bresenham fashion: magnifying repeats each source unit q or q + 1 times, reducing skips q or
// q + 1 source units per target unit.
#pragma once

namespace qrv::tsaxprnt {

struct Stepper {
    int index = 0;  // current source unit
    int last = 0;   // last source unit; the index never passes it
    int repeat = 0; // target units left on the current source unit (magnifying)
    int denom = 1;
    int acc = 0;
    int q = 1;
    int r = 0;
    bool magnify = false;
};

void rast_step_init(Stepper& s, int n, int m);
// Sets the stepper up for n onto m, or onto the nearest exact multiple (magnifying) or 1:1
// (reducing) when that is within 20 percent of m; returns the target size used.
int rast_step_fit(Stepper& s, int n, int m);
// Advances by one target unit; 1 when a new source unit starts.
inline int rast_step_next(Stepper& s) {
    if (s.repeat > 0) {
        --s.repeat;
        return 0;
    }
    s.acc += s.r;
    int step = s.q;
    if (s.acc > s.denom) {
        ++step;
        s.acc -= s.denom;
    }
    if (s.magnify) {
        s.index = s.index + 1 > s.last ? s.last : s.index + 1;
        s.repeat = step - 1;
    } else {
        s.index = s.index + step > s.last ? s.last : s.index + step;
    }
    return 1;
}

// Target units that n source units take (from the stepper's start).
int rast_step_count(const Stepper& s, int n);
// Source units that m target units cover (from the stepper's start).
int rast_step_span(const Stepper& s, int m);

} // namespace qrv::tsaxprnt
