/*
 * Turns the text of a printer driver definition, made of "key = value" lines, into a driver.
 * parse_definition takes one line at a time and stores its value at once, except for modes, which
 * are gathered and put into the descriptor after the last line. Numeric values pass through
 * numbers, which checks form and range before they are narrowed to their fields. The first bad
 * line ends the parse with its number in error. A caller has to look at error before using the
 * driver, which may be only partly filled.
 */
#include "tools/drivergen/driver_definition.h"

#include <charconv>
#include <vector>

namespace qrv::drivergen {
namespace {

// The result is a view into the caller's text, with nothing copied. A carriage return is dropped
// at the end only, which lets files with CRLF line ends parse.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Whitespace-separated unsigned numbers, each at most `max`.
bool numbers(std::string_view s, std::vector<unsigned>& out, unsigned max) {
    out.clear();
    // Trimming on each turn steps over the gap before the next number. Empty text gives true with
    // no numbers, so callers check the count themselves.
    while (!(s = trim(s)).empty()) {
        unsigned v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // Signs and values too large for unsigned are already refused by from_chars. The last test
        // refuses text stuck to a number, as in "12x", and reads *end only when it lies inside the
        // view.
        if (ec != std::errc() || v > max || (end != s.data() + s.size() && *end != ' ')) {
            return false;
        }
        out.push_back(v);
        s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    }
    return true;
}

} // namespace

ParseResult parse_definition(std::string_view text) {
    ParseResult r;
    PrinterDescriptor& d = r.driver.descriptor;
    std::vector<printers::PrinterGraphicsMode> modes;
    int line_no = 0;
    while (!text.empty()) {
        // With no newline left, find gives npos, which is cut to the text's size, so a last line
        // without a line end is still read. The same limit below keeps remove_prefix within the
        // text.
        const std::size_t nl = std::min(text.find('\n'), text.size());
        std::string_view line = trim(text.substr(0, nl));
        text.remove_prefix(std::min(nl + 1, text.size()));
        // Counted before blank lines and comments are skipped, so that errors give the line number
        // an editor shows.
        ++line_no;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Only the first '=' divides the line; later ones belong to the value.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            r.error = "line " + std::to_string(line_no) + ": no '='";
            return r;
        }
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        auto fail = [&](const char* why) {
            r.error = "line " + std::to_string(line_no) + ": " + std::string(key) + ": " + why;
            return r;
        };
        std::vector<unsigned> n;
        // Takes exactly one number. The cast narrows without a check, so max must not exceed what
        // the field can hold.
        auto one = [&](unsigned max, auto& field) {
            if (!numbers(value, n, max) || n.size() != 1) {
                return false;
            }
            field = static_cast<std::remove_reference_t<decltype(field)>>(n[0]);
            return true;
        };
        bool ok = true;
        if (key == "engine") {
            r.driver.engine = std::string(value);
        } else if (key == "settings") {
            r.driver.settings = std::string(value);
        } else if (key == "name") {
            r.driver.texts.name = std::string(value);
        } else if (key == "info1") {
            r.driver.texts.info1 = std::string(value);
        } else if (key == "info2") {
            r.driver.texts.info2 = std::string(value);
        } else if (key == "short") {
            if (value.size() > 8) {
                return fail("longer than 8 characters");
            }
            // Cleared first, so that a shorter name given later leaves no letters of an earlier
            // one. A name of eight characters fills the space with no closing zero.
            d.name.fill('\0');
            std::copy(value.begin(), value.end(), d.name.begin());
        } else if (key == "graphics") {
            ok = one(0xFFFF, d.graphics);
        } else if (key == "hres") {
            ok = one(0xFFFF, d.hres);
        } else if (key == "line_dots") {
            ok = one(0xFFFF, d.line_dots);
        } else if (key == "cell_cpi10") {
            ok = one(0xFFFF, d.cell_cpi10);
        } else if (key == "colour") {
            ok = one(0xFFFF, d.colour);
        } else if (key == "version") {
            ok = one(0xFF, d.version);
        } else if (key == "vres") {
            ok = one(0xFF, d.vres);
        } else if (key == "work_size") {
            ok = one(0xFFFF, d.work_size);
        } else if (key == "kind") {
            ok = one(0xFF, d.kind);
        } else if (key == "raster_width") {
            ok = one(0xFFFF, d.raster_width_pt);
        } else if (key == "page_limit") {
            ok = one(0xFFFF, d.page_limit);
        } else if (key == "planes") {
            ok = one(0xFF, d.planes);
        } else if (key == "cpi10" || key == "columns") {
            ok = numbers(value, n, 0xFFFF) && n.size() == 3;
            auto& field = key == "cpi10" ? d.cpi10 : d.columns;
            // Testing ok in the loop keeps n from being read past its end when the count was
            // wrong.
            for (std::size_t i = 0; ok && i < 3; ++i) {
                field[i] = static_cast<std::uint16_t>(n[i]);
            }
        } else if (key == "mode") {
            // The count is tested before n[2] is read. The third number goes into a byte and has a
            // tighter limit: "1 2 300 4" is refused.
            ok = numbers(value, n, 0xFFFF) && n.size() == 4 && n[2] <= 0xFF;
            if (ok) {
                if (modes.size() == kMaxModes) {
                    return fail("more than 9 modes");
                }
                modes.push_back({static_cast<std::uint16_t>(n[0]), static_cast<std::uint16_t>(n[1]),
                                 static_cast<std::uint8_t>(n[2]),
                                 static_cast<std::uint16_t>(n[3])});
            }
        } else {
            return fail("unknown key");
        }
        if (!ok) {
            return fail("bad number");
        }
    }
    set_descriptor_modes(d, modes);
    // These can be checked only now, since keys may come in any order. An empty value counts as
    // missing, and "version = 0" passes the range test but is refused here.
    if (r.driver.engine.empty()) {
        r.error = "no engine";
    } else if (r.driver.texts.name.empty()) {
        r.error = "no name";
    } else if (d.version == 0) {
        r.error = "no version";
    }
    return r;
}

} // namespace qrv::drivergen
