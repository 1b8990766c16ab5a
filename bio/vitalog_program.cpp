/*
 * Runs one editing session on a biography, from extracting its text out of the library to storing
 * it again. The run picks a display, parses the text into the section store, loads four fonts,
 * derives the section rectangles from their heights and then edits one field at a time until Esc.
 * Fields work directly on the stored strings, so soft breaks placed by a layout stay in them and
 * must be renewed whenever fonts or rectangles change. Fatal errors show a box and unwind by
 * exception to the entry point, which runs the exit routines on either way out.
 */
#include "bio/vitalog_program.h"

#include "bio/agent_record.h"
#include "bio/bio_document.h"
#include "bio/bio_screen.h"
#include "bio/bio_store.h"
#include "bio/bio_text_file.h"
#include "bio/library_file.h"
#include "bio/text_field.h"
#include "lib/path/path_search.h"
#include "lib/startup/program_dirs.h"
#include "platform/console/console.h"
#include "platform/dos/dos_dir.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_exec.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/gfx/kit.h"

#include <array>
#include <csignal>
#include <optional>

namespace qrv::bio {

namespace gfx = qrv::gfx;
using gfx::kit;

namespace {

constexpr const char* kTextMember = "AGENTBIO.TXT";
constexpr const char* kVgaMember = "AGENTBIO.VGA";
constexpr int kVgaHeight = 480; // rows of the VGA screen

const std::array<const char*, 4> BIO_FONTS_VGA = {"ROMABV24.GFT", "ROMABV16.GFT", "ROMABV24.GFT",
                                                  "ROMABV18.GFT"};
const std::array<const char*, 4> BIO_FONTS_CGA = {"SANSNC20.GFT", "SANSNC16.GFT", "SANSBC16.GFT",
                                                  "SANSNC16.GFT"};

// Ends the run with an exit code (the exit routine has put the screen back in text mode).
struct BioExit {
    int code;
};

// Seconds since 1970 of the console's wall clock (virtual in headless runs).
std::uint32_t wall_seconds() {
    const auto t = qrv::console::Console::instance().wall_time();
    // Days from the civil date (proleptic Gregorian calendar).
    const int y = t.year - (t.month <= 2 ? 1 : 0);
    // Years start in March here, so a leap day ends its year. For 1 January 1970, y is 1969, era
    // 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives day 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int m = t.month;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + t.day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
    return static_cast<std::uint32_t>(days * 86400 + t.hour * 3600 + t.minute * 60 + t.second);
}

// Holds one session's state. fonts_, font_list_, rects_ and marker_rows_ belong together:
// load_fonts sets the first two, layout_sections the others, and both must have run before a
// section is laid out or drawn.
class Editor {
public:
    int run(const std::string& program_path, const std::vector<std::string>& args);

private:
    void start_graphics();
    void read_file();
    void load_fonts(const std::array<const char*, 4>& list);
    void free_fonts();
    // The section rectangles from the current fonts' heights for a screen of `screen_height`
    // rows.
    void layout_sections(int screen_height);
    void layout_all();
    TextFieldDesc desc(int k, int colour);
    int edit_section(int k);
    void draw_section(int k, int colour);
    void draw_marker(int kind, MarkerLook look, bool shadow = false);
    void edit_loop();
    int save(const std::string& path, const std::string& display);
    [[noreturn]] void fail(const std::string& message);

    BioSectionStore doc_;
    AgentBioRecord record_;
    std::array<std::optional<gfx::Font>, 4> fonts_;
    const std::array<const char*, 4>* font_list_ = &BIO_FONTS_VGA;
    std::array<SectionRect, 4> rects_{};
    std::array<int, 4> marker_rows_{};
    int page_colour_ = 15;
    int display_ = gfx::display_vga;
    bool error_shown_ = false; // an error box was shown: the run ends with code 3
};

void Editor::start_graphics() {
    // Can be called twice: fail needs the graphics screen even when read_file stops the run before
    // it was entered.
    if (kit().in_graphics()) {
        return;
    }
    kit().select_display(display_);
    kit().enter_graphics();
}

void Editor::fail(const std::string& message) {
    start_graphics();
    bio_error_box(message);
    throw BioExit{3};
}

void Editor::read_file() {
    libfile_extract(record_.library_path, {kTextMember});
    for (auto& s : doc_.text) {
        s.clear();
    }
    dos::File f = dos::open(kTextMember, dos::Access::read);
    // Having no text member is a normal start: the sections stay empty and the run goes on.
    if (!f) {
        return;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[4096];
    for (;;) {
        const long n = f.read(buffer, sizeof buffer);
        if (n < 0) {
            fail("Error reading BIO file");
        }
        if (n == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    bio_parse_file(bytes, doc_);
}

void Editor::load_fonts(const std::array<const char*, 4>& list) {
    // save hands these names to the file's formatter, so they must be the fonts the layout used.
    // Only the address is kept, so the list has to outlive the editor, as the two constants do.
    font_list_ = &list;
    for (int kind = 0; kind < 4; ++kind) {
        std::string dir;
        if (qrv::path_search_restricted(dir, list[kind], "WQCE") != 1) {
            fail("Cannot find font.");
        }
        const auto host = dos::host_path(dir + list[kind]);
        gfx::Font font;
        if (!host || font.load(*host) < 0) {
            fail("Cannot load font.");
        }
        if (!font.valid()) {
            fail("Can't load required font files.");
        }
        fonts_[kind] = std::move(font);
    }
}

void Editor::free_fonts() {
    for (auto& f : fonts_) {
        f.reset();
    }
}

void Editor::layout_sections(int screen_height) {
    std::array<int, 4> h{};
    for (int kind = 0; kind < 4; ++kind) {
        // At least 1, since the detail height is a divisor below.
        h[kind] = std::max(fonts_[kind]->height(), 1);
    }
    // With heights 32, 24, 32 and 24 on 480 rows the name takes rows 8 to 72, the designations 73
    // to 97, the heading 113 to 177, and the detail starts at 178: 302 / 24 gives 12 whole lines,
    // so it ends at 466. On 200 rows the same heights leave 22 / 24, no line at all.
    const int e = screen_height;
    SectionRect& r0 = rects_[kind_name];
    r0 = {h[0] / 4, 330, h[0] / 4 + 2 * h[0], 631};
    marker_rows_[kind_name] = r0.top + h[0] / 2;
    SectionRect& r1 = rects_[kind_designations];
    r1 = {r0.bottom + 1, 330, r0.bottom + 1 + h[1], 631};
    marker_rows_[kind_designations] = r1.top + h[1] / 2;
    SectionRect& r2 = rects_[kind_heading];
    r2 = {r1.bottom + h[2] / 2, 330, r1.bottom + h[2] / 2 + 2 * h[2], 631};
    marker_rows_[kind_heading] = r2.top + h[2] / 2;
    SectionRect& r3 = rects_[kind_detail];
    const int top3 = r2.bottom + 1;
    r3 = {top3, 350, top3 + std::max(e - top3, 0) / h[3] * h[3], 631};
    marker_rows_[kind_detail] = top3 + h[3] / 2;
}

TextFieldDesc Editor::desc(int k, int colour) {
    const int kind = bio_section_kind(k);
    TextFieldDesc d;
    d.text = &doc_.text[k];
    d.max_length = static_cast<int>(kSectionMax);
    d.text_colour = static_cast<std::uint8_t>(colour);
    d.background = kit().colours() == 16 ? 1 : 0;
    d.alignment = kind <= kind_designations ? 'C' : 'L';
    d.rect = rects_[kind];
    // Ending the field on these four keys makes edit return them to edit_loop, which does the
    // moving. F1 is used up here, and other keys go on to the field.
    d.key_hook = [this](int& key) {
        switch (key) {
        case kKeyTab:
        case kKeyShiftTab:
        case kKeyPgUp:
        case kKeyPgDn:
            return -1;
        case kKeyF1:
            bio_help_overlay(page_colour_);
            return 1;
        default:
            return 0;
        }
    };
    return d;
}

// Only the wrapping matters here: each short-lived field leaves its soft breaks in doc_. Pages not
// opened in the session, or last wrapped for other fonts, get breaks for the current fonts this
// way.
void Editor::layout_all() {
    for (int k = 0; k < kSectionCount; ++k) {
        KitFieldDevice dev(*fonts_[bio_section_kind(k)]);
        TextField field(desc(k, page_colour_), dev);
        field.layout(false);
    }
}

int Editor::edit_section(int k) {
    KitFieldDevice dev(*fonts_[bio_section_kind(k)]);
    TextField field(desc(k, page_colour_), dev);
    return field.edit();
}

void Editor::draw_section(int k, int colour) {
    KitFieldDevice dev(*fonts_[bio_section_kind(k)]);
    // Without 16 colours there is no separate grey to draw with, so the colour asked for gives way
    // to the page's.
    TextField field(desc(k, kit().colours() == 16 ? colour : page_colour_), dev);
    field.layout(true);
}

void Editor::draw_marker(int kind, MarkerLook look, bool shadow) {
    bio_draw_marker(marker_rows_[kind], look, shadow);
}

// Each pass edits one section and lets the returned key choose the next. Name and designations can
// be reached from page 0 only, so on later pages the section is that page's detail; headings are
// drawn but not edited.
void Editor::edit_loop() {
    const bool v = kit().colours() == 16;
    for (int k = 0; k < 4; ++k) {
        draw_section(k, page_colour_);
    }
    for (int kind : {kind_name, kind_designations, kind_detail}) {
        draw_marker(kind, MarkerLook::inactive, v);
    }
    int count = 1;
    int page = bio_compact_pages(doc_, 0, count);
    bio_page_indicator(page, count, page_colour_);
    int section = kind_name;
    for (;;) {
        draw_marker(bio_section_kind(section), MarkerLook::active);
        const int key = edit_section(section);
        draw_marker(bio_section_kind(section), MarkerLook::inactive);
        bool page_changed = false;
        switch (key) {
        case kKeyTab:
            if (section == kind_name) {
                section = kind_designations;
            } else if (section == kind_designations) {
                section = detail_section(page);
            } else {
                bio_beep();
            }
            break;
        case kKeyShiftTab:
            if (page == 0 && section == detail_section(0)) {
                section = kind_designations;
            } else if (page == 0 && section == kind_designations) {
                section = kind_name;
            } else {
                bio_beep();
            }
            break;
        case kKeyPgUp:
            if (page == 0) {
                bio_beep();
                break;
            }
            --page;
            if (page == 0) {
                draw_section(kind_name, page_colour_);
                draw_section(kind_designations, page_colour_);
                draw_marker(kind_name, MarkerLook::inactive);
                draw_marker(kind_designations, MarkerLook::inactive);
            }
            page_changed = true;
            break;
        case kKeyPgDn:
            if (page == kPageCount - 1) {
                bio_beep();
                break;
            }
            if (page == 0) {
                draw_section(kind_name, 7);
                draw_section(kind_designations, 7);
                draw_marker(kind_name, MarkerLook::greyed);
                draw_marker(kind_designations, MarkerLook::greyed);
            }
            ++page;
            page_changed = true;
            break;
        // The hook ends a field on the four keys above alone, so what is left is Esc.
        default: // Esc
            return;
        }
        if (page_changed) {
            // The page asked for may not be the page given: the result replaces page before
            // anything is drawn or a detail section is chosen from it.
            page = bio_compact_pages(doc_, page, count);
            draw_section(heading_section(page), page_colour_);
            draw_section(detail_section(page), page_colour_);
            bio_page_indicator(page, count, page_colour_);
            section = detail_section(page);
        }
    }
}

int Editor::save(const std::string& path, const std::string& display) {
    // Wrapping comes first, with the fonts and rectangles now in use, because the same font names
    // and rectangles go to the formatter below; text wrapped for others would not match them.
    layout_all();
    std::array<KindLayout, 4> kinds;
    for (int kind = 0; kind < 4; ++kind) {
        kinds[kind] = {(*font_list_)[kind], rects_[kind]};
    }
    for (int k = 0; k < kSectionCount; ++k) {
        bio_trim_section(doc_, k);
    }
    const std::vector<std::uint8_t> bytes = bio_format_file(doc_, display, kinds);
    const int result = bio_store(qrv::g_program_dir, record_, path, bytes, bio_flatten_name(doc_));
    if (result == kBioWriteFailed) {
        fail("Error writing Bio file.");
    }
    if (result == kBioUpdateFailed) {
        fail("Error updating Bio File.");
    }
    return result;
}

int Editor::run(const std::string& program_path, const std::vector<std::string>& args) {
    // Ctrl-C must not end the process while it is in graphics with edits unsaved.
    std::signal(SIGINT, SIG_IGN);
    qrv::path_program_dir("VITALOG.EXE", program_path);
    record_ = bio_read_agent_record(qrv::g_program_dir, wall_seconds());
    bio_remove_leftovers(qrv::g_program_dir, record_, {kTextMember, kVgaMember});

    auto upper = [](std::string s) {
        for (char& c : s) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return s;
    };
    const bool want_cga = !args.empty() && upper(args[0]) == "CGA";
    display_ =
        !want_cga && kit().adapter_has(gfx::display_vga) ? gfx::display_vga : gfx::display_cga;
    if (!kit().adapter_has(display_)) {
        return 3; // no graphics display at all: nothing can be shown
    }
    // Registered before read_file can fail and enter graphics; the test covers runs that end while
    // still in text mode.
    dos::add_exit_routine([] {
        if (kit().in_graphics()) {
            kit().leave_graphics();
        }
    });

    read_file();
    bio_default_name(doc_, record_.agent_name);
    bio_restore_headings(doc_);

    start_graphics();
    const bool vga = display_ == gfx::display_vga;
    if (vga) {
        page_colour_ = 15;
        kit().draw().background = 1;
        kit().clear(1);
        bio_fill(0, 0, 319, 479, 15);
        load_fonts(BIO_FONTS_VGA);
        gfx::Bitmap picture;
        gfx::PcxHeader header;
        const auto host = dos::host_path("BIOVHELP.PCX");
        int r = host ? gfx::Kit::read_pcx_file(*host, picture, &header) : gfx::err_not_found;
        if (r == 0) {
            r = kit().display_pcx(picture, header, 0, 0);
        }
        if (r != 0) {
            // Unlike fail, this lets the session go on without the picture; the text is still
            // saved, but the final code becomes 3.
            error_shown_ = true;
            bio_error_box(r == gfx::err_not_found  ? "Can't find Help image."
                          : r == gfx::err_bad_file ? "Error reading Help image."
                                                   : "Can't load Help image.");
            bio_text(bio_builtin_font(), 160, 240, gfx::align_centre, gfx::align_middle,
                     " Press F1 for Help ", 14, 1);
        }
    } else {
        page_colour_ = 1;
        kit().clear(0);
        bio_fill(0, 0, 319, 199, 1);
        load_fonts(BIO_FONTS_CGA);
    }
    // Needs the fonts just loaded, and must come before the legend and the loop, which use
    // marker_rows_ and rects_.
    layout_sections(kit().height());
    if (!vga) {
        bio_cga_legend(*fonts_[kind_heading], marker_rows_[kind_name],
                       marker_rows_[kind_designations], marker_rows_[kind_detail]);
    }
    edit_loop();

    // Repeated because the name section may have been edited since the first call.
    bio_default_name(doc_, record_.agent_name);
    bio_drop_blank_pages(doc_);
    const int done = error_shown_ ? 3 : 0;
    if (vga) {
        return save(kTextMember, "VGA") != 0 ? 3 : done;
    }
    // A CGA session stores twice: the text wrapped for the CGA fonts, then a second member
    // rewrapped for the VGA fonts. A failure of the first skips the second.
    if (save(kTextMember, "CGA") != 0) {
        return 3;
    }
    free_fonts();
    load_fonts(BIO_FONTS_VGA);
    // The VGA copy is laid out for the screen it is shown on: the VGA fonts' detail lines
    // against 200 rows would leave no room for a single one of them.
    layout_sections(kVgaHeight);
    return save(kVgaMember, "VGA") != 0 ? 3 : done;
}

} // namespace

int vitalog_run(const std::string& program_path, const std::vector<std::string>& args) {
    // The editor outlives the exception, and the exit routines run whether run returned or threw,
    // so the screen leaves graphics before the code is returned.
    Editor editor;
    int code = 0;
    try {
        code = editor.run(program_path, args);
    } catch (const BioExit& e) {
        code = e.code;
    }
    dos::run_exit_routines();
    return code;
}

} // namespace qrv::bio
