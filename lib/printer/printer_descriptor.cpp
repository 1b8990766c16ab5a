/*
 * Translates the fixed 155-byte descriptor to and from its structure and derives from it what a
 * print engine needs. decode_descriptor and encode_descriptor go through the fields in the same
 * order with a running position, so adding, removing or resizing a field in one of them shifts
 * everything behind it and must be matched in the other. The mode table travels as raw bytes and
 * is interpreted only by descriptor_modes and set_descriptor_modes, which share one entry layout.
 */
#include "lib/printer/printer_descriptor.h"

#include <algorithm>
#include <string>

#include "platform/bytes/le_bytes.h"

namespace qrv {

PrinterDescriptor decode_descriptor(std::span<const std::uint8_t> p) {
    ByteReader in(p);
    PrinterDescriptor d;
    for (char& c : d.name) {
        c = static_cast<char>(in.u8());
    }
    // All nine bytes are consumed to keep the position right, but the last is forced to 0, so a
    // name stored without a terminator still ends.
    d.name.back() = '\0';
    d.graphics = in.u16();
    d.hres = in.u16();
    d.line_dots = in.u16();
    d.cell_cpi10 = in.u16();
    d.colour = in.u16();
    for (std::uint16_t& cpi : d.cpi10) {
        cpi = in.u16();
    }
    for (std::uint16_t& columns : d.columns) {
        columns = in.u16();
    }
    d.raw_output = in.u32();
    d.description_offset = in.u16();
    d.version = in.u8();
    d.byte38 = in.u8();
    d.vres = in.u8();
    d.work_size = in.u16();
    in.bytes(d.unused42);
    d.kind = in.u8();
    in.bytes(d.unused55);
    d.raster_width_pt = in.u16();
    d.page_limit = in.u16();
    d.mode_count = in.u8();
    d.planes = in.u8();
    // The fields before the table take 66 bytes, and 66 + 89 = 155 uses up the descriptor exactly.
    in.bytes(d.mode_table);
    return d;
}

std::array<std::uint8_t, kDescriptorSize> encode_descriptor(const PrinterDescriptor& d) {
    std::vector<std::uint8_t> out;
    out.reserve(kDescriptorSize);
    ByteWriter w(out);
    // Writes the first eight characters and leaves the ninth place to the zero below.
    for (std::size_t i = 0; i + 1 < d.name.size(); ++i) {
        w.u8(static_cast<std::uint8_t>(d.name[i]));
    }
    w.u8(0);
    w.u16(d.graphics);
    w.u16(d.hres);
    w.u16(d.line_dots);
    w.u16(d.cell_cpi10);
    w.u16(d.colour);
    for (std::uint16_t cpi : d.cpi10) {
        w.u16(cpi);
    }
    for (std::uint16_t columns : d.columns) {
        w.u16(columns);
    }
    w.u32(d.raw_output);
    w.u16(d.description_offset);
    w.u8(d.version);
    w.u8(d.byte38);
    w.u8(d.vres);
    w.u16(d.work_size);
    w.bytes(d.unused42);
    w.u8(d.kind);
    w.bytes(d.unused55);
    w.u16(d.raster_width_pt);
    w.u16(d.page_limit);
    w.u8(d.mode_count);
    w.u8(d.planes);
    w.bytes(d.mode_table);
    std::array<std::uint8_t, kDescriptorSize> bytes{};
    std::copy_n(out.begin(), std::min(out.size(), bytes.size()), bytes.begin());
    return bytes;
}

// Fields not set here keep their zero defaults: no graphics, no colour, no raster modes and no
// description offset.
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
    // The count is a byte that may come from a file and can reach 255, while the table holds 9
    // whole entries. Without the limit, subspan would run past the table.
    const std::size_t n = std::min<std::size_t>(d.mode_count, kMaxModes);
    for (std::size_t i = 0; i < n; ++i) {
        const auto e = std::span(d.mode_table).subspan(i * kModeEntrySize, kModeEntrySize);
        // Of the nine bytes of an entry, 0-1 and 2-3 are the two resolutions, 4 the lines per pass
        // and 7-8 the dots per line. Bytes 5 and 6 are skipped. Entry 2, for example, starts at
        // byte 18 of the table.
        modes.push_back({get_u16(e, 0), get_u16(e, 2), e[4], get_u16(e, 7)});
    }
    return modes;
}

void set_descriptor_modes(PrinterDescriptor& d,
                          const std::vector<printers::PrinterGraphicsMode>& modes) {
    // Clearing first removes entries of a longer earlier list and leaves zeros in the bytes that
    // are not written below.
    d.mode_table.fill(0);
    const std::size_t n = std::min(modes.size(), kMaxModes);
    for (std::size_t i = 0; i < n; ++i) {
        const auto e = std::span(d.mode_table).subspan(i * kModeEntrySize, kModeEntrySize);
        put_u16(e, 0, modes[i].hdpi);
        put_u16(e, 2, modes[i].vdpi);
        e[4] = modes[i].lines_per_pass;
        put_u16(e, 7, modes[i].dots_per_line);
    }
    // The count stored is the limited one: twelve modes given are stored as nine, and the last
    // three are dropped.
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
    // A descriptor that leaves the plane count at 0, as the built-in one does, is treated as
    // having one bit per dot.
    s.planes = d.planes == 0 ? 1 : d.planes;
    s.modes = descriptor_modes(d);
    s.settings = std::move(settings);
    return s;
}

} // namespace qrv
