/*
 * Sets up and measures integer steppers that spread n source units over m target units without
 * floating point. Counting and spanning work on a copy, so the caller's stepper does not move.
 */
#include "tsa_print/raster_stepper.h"

#include <climits>
#include <cstdlib>

namespace qrv::tsaxprnt {

// Sizes below 1 count as 1. For 3 onto 8, q is 2 and r is 2, and the source units come out as
// 0,0,1,1,2,2,2,2; for 8 onto 3 they are 0, 2, 5.
void rast_step_init(Stepper& s, int n, int m) {
    n = n < 1 ? 1 : n;
    m = m < 1 ? 1 : m;
    s = Stepper{};
    s.last = n - 1;
    if (m > n) {
        s.magnify = true;
        s.q = m / n;
        s.r = m % n;
        s.denom = n;
        s.repeat = s.q - 1;
    } else {
        s.q = n / m;
        s.r = n % m;
        s.denom = m;
        s.repeat = 0;
    }
}

int rast_step_fit(Stepper& s, int n, int m) {
    rast_step_init(s, n, m);
    const int nn = n < 1 ? 1 : n;
    const int mm = m < 1 ? 1 : m;
    // For 10 onto 23 the candidate is 20, which is 13 percent off, so 20 is used.
    const long candidate = s.magnify ? static_cast<long>(nn) * (2 * s.r > nn ? s.q + 1 : s.q) : nn;
    if (std::labs(mm - candidate) * 100 / mm <= 20) {
        rast_step_init(s, nn, static_cast<int>(candidate));
        return static_cast<int>(candidate);
    }
    return mm;
}

int rast_step_count(const Stepper& s, int n) {
    Stepper t = s;
    // Lifting the limit lets the index run past the last source unit; otherwise it would stick
    // there and the loop would not end at n. In the 3 onto 8 case, two source units take 4 target
    // units.
    t.last = INT_MAX / 2;
    int count = 0;
    while (t.index < n && count < INT_MAX / 2) {
        ++count;
        rast_step_next(t);
    }
    return count;
}

int rast_step_span(const Stepper& s, int m) {
    Stepper t = s;
    t.last = INT_MAX / 2;
    for (int i = 0; i < m; ++i) {
        rast_step_next(t);
    }
    return t.index;
}

} // namespace qrv::tsaxprnt
