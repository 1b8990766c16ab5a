#include "lib/printer/printer_descriptor.h"

#include <algorithm>
#include <string>

#include "lib/store/store_record.h"

namespace qrv {

PrinterDescriptor decode_descriptor(const std::uint8_t* p) {
    PrinterDescriptor d;
    for (std::size_t i = 0; i < d.name.size(); ++i) {
        d.name[i] = static_cast<char>(p[i]);
    }
    d.name.back() = '\0';
    d.graphics = get_u16(p + 9);
    d.hres = get_u16(p + 11);
    d.line_dots = get_u16(p + 13);
    d.cell_cpi10 = get_u16(p + 15);
    d.colour = get_u16(p + 17);
    for (std::size_t i = 0; i < 3; ++i) {
        d.cpi10[i] = get_u16(p + 19 + 2 * i);
        d.columns[i] = get_u16(p + 25 + 2 * i);
    }
    d.raw_output = get_u32(p + 31);
    d.description_offset = get_u16(p + 35);
    d.version = p[37];
    d.byte38 = p[38];
    d.vres = p[39];
    d.work_size = get_u16(p + 40);
    std::copy(p + 42, p + 54, d.unused42.begin());
    d.kind = p[54];
    std::copy(p + 55, p + 60, d.unused55.begin());
    d.raster_width_pt = get_u16(p + 60);
    d.page_limit = get_u16(p + 62);
    d.mode_count = p[64];
    d.planes = p[65];
    std::copy(p + 66, p + 155, d.mode_table.begin());
    return d;
}

void encode_descriptor(const PrinterDescriptor& d, std::uint8_t* p) {
    for (std::size_t i = 0; i < d.name.size(); ++i) {
        p[i] = static_cast<std::uint8_t>(d.name[i]);
    }
    p[8] = 0;
    put_u16(p + 9, d.graphics);
    put_u16(p + 11, d.hres);
    put_u16(p + 13, d.line_dots);
    put_u16(p + 15, d.cell_cpi10);
    put_u16(p + 17, d.colour);
    for (std::size_t i = 0; i < 3; ++i) {
        put_u16(p + 19 + 2 * i, d.cpi10[i]);
        put_u16(p + 25 + 2 * i, d.columns[i]);
    }
    put_u32(p + 31, d.raw_output);
    put_u16(p + 35, d.description_offset);
    p[37] = d.version;
    p[38] = d.byte38;
    p[39] = d.vres;
    put_u16(p + 40, d.work_size);
    std::copy(d.unused42.begin(), d.unused42.end(), p + 42);
    p[54] = d.kind;
    std::copy(d.unused55.begin(), d.unused55.end(), p + 55);
    put_u16(p + 60, d.raster_width_pt);
    put_u16(p + 62, d.page_limit);
    p[64] = d.mode_count;
    p[65] = d.planes;
    std::copy(d.mode_table.begin(), d.mode_table.end(), p + 66);
}

PrinterDescriptor builtin_descriptor() {
    PrinterDescriptor d;
    const std::string_view name = "DEFAULT";
    std::copy(name.begin(), name.end(), d.name.begin());
    d.hres = 100;
    d.line_dots = 100;
    d.cell_cpi10 = 100;
    d.cpi10 = {100, 100, 100};
    d.columns = {80, 80, 80};
    d.version = 5;
    d.byte38 = 1;
    return d;
}

std::vector<printers::PrinterGraphicsMode> descriptor_modes(const PrinterDescriptor& d) {
    std::vector<printers::PrinterGraphicsMode> modes;
    const std::size_t n = std::min<std::size_t>(d.mode_count, kMaxModes);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* e = d.mode_table.data() + i * kModeEntrySize;
        modes.push_back({get_u16(e), get_u16(e + 2), e[4], get_u16(e + 7)});
    }
    return modes;
}

void set_descriptor_modes(PrinterDescriptor& d,
                          const std::vector<printers::PrinterGraphicsMode>& modes) {
    d.mode_table.fill(0);
    const std::size_t n = std::min(modes.size(), kMaxModes);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t* e = d.mode_table.data() + i * kModeEntrySize;
        put_u16(e, modes[i].hdpi);
        put_u16(e + 2, modes[i].vdpi);
        e[4] = modes[i].lines_per_pass;
        put_u16(e + 7, modes[i].dots_per_line);
    }
    d.mode_count = static_cast<std::uint8_t>(n);
}

printers::EngineSetup engine_setup(const PrinterDescriptor& d, std::string settings) {
    printers::EngineSetup s;
    s.graphics = d.graphics != 0;
    s.hres = d.hres;
    s.line_dots = d.line_dots;
    s.cell_cpi10 = d.cell_cpi10;
    s.colour = d.colour != 0;
    for (std::size_t i = 0; i < 3; ++i) {
        s.cpi10[i] = d.cpi10[i];
        s.columns[i] = d.columns[i];
    }
    s.vres = d.vres;
    s.raster_width_pt = d.raster_width_pt;
    s.page_limit = d.page_limit;
    s.planes = d.planes == 0 ? 1 : d.planes;
    s.modes = descriptor_modes(d);
    s.settings = std::move(settings);
    return s;
}

} // namespace qrv
