// The worksheet booklet: the explanation of the 403(b) exclusion allowance with filled-in
// worksheets for the standard calculation, elections A, B and C, the 15-year catch-up and, for
// state teachers, the state plan estimate. Pages count 63 lines of body and a footer.
#pragma once

#include <string>

namespace qrv::tsax {

inline constexpr int kBookletPageLines = 63;

// The insurer's address lines on the cover.
struct BookletSettings {
    std::string street = "1200 Harbor Boulevard";
    std::string city = "Hartwell, CT 06100";
};
BookletSettings& booklet_settings();

// F10: the figures recomputed, then the booklet through the output producer.
void ea_print_booklet();
// The report function.
void ea_booklet_pages();

// For tests: called at every numbered page end with the body lines the page used.
void booklet_set_page_observer(void (*observer)(int page, int lines));

} // namespace qrv::tsax
