// The page job of the printed presentation: the report function that F10 runs under the output
// producer. It opens the picture library "tsaxprnt.gxl" and prints the sixteen pages in order,
// each composed by its own routine from picture templates and marked-up texts.
#pragma once

#include <string>
#include <vector>

#include "tsa_print/page_layout.h"

namespace qrv::tsaxprnt {

inline constexpr char kPictureLibrary[] = "tsaxprnt.gxl";
inline constexpr int kPageLengthPt = 710;
inline constexpr int kPageCount = 16;

void page_print_job();
// Whether the installed printer can print the pages (graphics, a raster driver, print
// qualities); when it cannot, one box says so and the job is not started.
bool page_printer_ready();
void page_job_cleanup();

// Today as "December 20, 1993".
std::string page_format_today();

// One text of a page: position and box width in points, the marked-up text.
struct PageText {
    int x = 0;
    int y = 0;
    int width = 0;
    std::string text;
};
// What a page prints: slot sizes (T, X, S), pictures and texts.
struct PageSpec {
    std::array<int, 3> sizes{15, 15, 15};
    std::vector<PicturePlacement> pictures;
    std::vector<PageText> texts;
};

// The page of that number (2 to 16) as its composer lays it out, from the state record.
PageSpec page_spec(int page);
// The pictures of a page (1 to 16) as its composer places them, and the length in points of the
// raster page they are printed on (the cover's logo shares the cover's last strip).
struct PagePictures {
    int length_pt = 0;
    std::vector<PicturePlacement> pictures;
};
PagePictures page_pictures(int page);

// The cover's personal block ("|<S|" and the lines) and the number of lines in it.
std::string page_cover_block(int& lines);

void page_cover();
void page_compose(const PageSpec& spec);

} // namespace qrv::tsaxprnt
