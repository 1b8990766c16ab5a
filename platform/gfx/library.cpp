/*
 * Reads and writes a picture library as one block of bytes. Library::parse checks header,
 * directory and member extents before it replaces the object's state, and open hands it the bytes
 * of a file. Lookups turn the wanted name into the same padded upper-case form that LibraryWriter
 * stores. Data comes back as spans into the bytes the Library owns, so spans and entry pointers
 * must not be used after a later successful parse. On the writing side, add collects members and
 * build lays them all out.
 */
#include "platform/gfx/library.h"

#include "platform/gfx/bytes.h"
#include "platform/gfx/result.h"

#include <algorithm>
#include <cctype>

namespace qrv::gfx {

namespace {

std::string upper(std::string s) {
    for (char& c : s) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which bytes above 127 give where char is signed.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

std::string trim_right(const std::string& s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') {
        --n;
    }
    return s.substr(0, n);
}

} // namespace

// Splits at the first dot, so a second dot lands in the extension and is refused there. "readme"
// has no dot and becomes "README  .   ", the same shape as a name with an extension. A success is
// always 12 characters long, which find and build rely on.
std::optional<std::string> library_entry_name(const std::string& name) {
    const std::size_t dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 || ext.find('.') != std::string::npos) {
        return std::nullopt;
    }
    for (char c : name) {
        // The unsigned comparison refuses control characters but lets bytes above 127 through.
        if (c == '\\' || c == '/' || c == ':' || c == ' ' || static_cast<unsigned char>(c) < 33) {
            return std::nullopt;
        }
    }
    std::string out = upper(base);
    out.resize(8, ' ');
    out += '.';
    std::string e = upper(ext);
    e.resize(3, ' ');
    return out + e;
}

// Undoes the padding: "AB      .TXT" gives "AB.TXT", and a blank extension drops the dot too. A
// parsed name can be shorter than 12 characters, so the length is tested before position 9 is
// used.
std::string LibraryEntry::file_name() const {
    const std::string base = trim_right(name.substr(0, std::min<std::size_t>(8, name.size())));
    const std::string ext = name.size() > 9 ? trim_right(name.substr(9)) : "";
    return ext.empty() ? base : base + "." + ext;
}

// Works on locals and assigns the members only after the last check, so a refused file leaves the
// library loaded before it intact.
int Library::parse(std::vector<std::uint8_t> bytes) {
    const std::span<const std::uint8_t> b(bytes);
    if (b.size() < library_header_size || get_u16(b, 0) != library_magic) {
        return err_bad_file;
    }
    LibraryHeader h;
    h.text = get_text(b, 2, 50);
    h.header_word = get_u16(b, 52);
    h.description = get_text(b, 54, 40);
    h.reserved.assign(b.begin() + 96, b.begin() + 128);
    const std::size_t count = get_u16(b, 94);
    // The count is 16 bits wide, so the sum is at most 128 + 65535 * 26 = 1704038 and cannot wrap.
    if (library_header_size + count * library_entry_size > b.size()) {
        return err_bad_file;
    }
    std::vector<LibraryEntry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = library_header_size + i * library_entry_size;
        LibraryEntry e;
        e.name.assign(reinterpret_cast<const char*>(b.data() + at + 1), 12);
        // Cuts the name at a NUL if there is one; otherwise all 12 characters stay.
        e.name = e.name.substr(0, e.name.find('\0'));
        e.offset = get_u32(b, at + 14);
        e.size = get_u32(b, at + 18);
        e.date = get_u16(b, at + 22);
        e.time = get_u16(b, at + 24);
        // The offset is tested first so that the subtraction cannot wrap, and offset + size is
        // never formed. In a 1000-byte file, offset 900 allows a size up to 100. This check is
        // what lets data() slice without testing again.
        if (e.offset > b.size() || e.size > b.size() - e.offset) {
            return err_bad_file;
        }
        entries.push_back(std::move(e));
    }
    header_ = std::move(h);
    entries_ = std::move(entries);
    bytes_ = std::move(bytes);
    return ok;
}

int Library::open(const std::string& host_path) {
    std::vector<std::uint8_t> bytes;
    if (const int r = read_kit_file(host_path, bytes); r != ok) {
        return r;
    }
    return parse(std::move(bytes));
}

// Scans in directory order and returns the first match, so it does not depend on the entries being
// sorted. Stored names are upper-cased for the comparison because parse keeps their case.
const LibraryEntry* Library::find(const std::string& name) const {
    const auto key = library_entry_name(name);
    if (!key) {
        return nullptr;
    }
    for (const LibraryEntry& e : entries_) {
        if (upper(e.name) == *key) {
            return &e;
        }
    }
    return nullptr;
}

// The entry must come from this library as now loaded, since subspan does not check its range.
std::span<const std::uint8_t> Library::data(const LibraryEntry& e) const {
    return std::span<const std::uint8_t>(bytes_).subspan(e.offset, e.size);
}

// An empty member also gives an empty span; call find to tell it from a missing one.
std::span<const std::uint8_t> Library::member(const std::string& name) const {
    const LibraryEntry* e = find(name);
    return e == nullptr ? std::span<const std::uint8_t>() : data(*e);
}

LibraryWriter::LibraryWriter(std::string text, std::string description) {
    header_.text = std::move(text);
    header_.description = std::move(description);
}

// Compares the padded form, so "a.pcx" and "A.PCX" count as the same name.
bool LibraryWriter::add(const std::string& name, std::vector<std::uint8_t> data, std::uint16_t date,
                        std::uint16_t time) {
    const auto key = library_entry_name(name);
    if (!key) {
        return false;
    }
    for (const Member& m : members_) {
        if (m.name == *key) {
            return false;
        }
    }
    members_.push_back(Member{*key, std::move(data), date, time});
    return true;
}

std::vector<std::uint8_t> LibraryWriter::build() const {
    const std::size_t n = members_.size();
    // Zero filling supplies the bytes not written below: the reserved header area and bytes 0 and
    // 13 of each entry.
    std::vector<std::uint8_t> out(library_header_size + n * library_entry_size, 0);
    put_u16(out, 0, library_magic);
    put_text(out, 2, 50, header_.text);
    put_u16(out, 52, header_.header_word);
    put_text(out, 54, 40, header_.description);
    put_u16(out, 94, static_cast<std::uint16_t>(n));
    std::vector<LibraryEntry> dir;
    // Data starts right after the directory. With two members that is 128 + 2 * 26 = 180, and if
    // the first holds 10 bytes the second starts at 190.
    std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    for (const Member& m : members_) {
        dir.push_back(LibraryEntry{m.name, offset, static_cast<std::uint32_t>(m.data.size()),
                                   m.date, m.time});
        offset += static_cast<std::uint32_t>(m.data.size());
        out.insert(out.end(), m.data.begin(), m.data.end());
    }
    // Sorting comes after the offsets are set, so each entry keeps pointing at its own data while
    // the data stays in the order added.
    std::sort(dir.begin(), dir.end(),
              [](const LibraryEntry& a, const LibraryEntry& b) { return a.name < b.name; });
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = library_header_size + i * library_entry_size;
        for (std::size_t k = 0; k < 12; ++k) {
            out[at + 1 + k] = static_cast<std::uint8_t>(dir[i].name[k]);
        }
        put_u32(out, at + 14, dir[i].offset);
        put_u32(out, at + 18, dir[i].size);
        put_u16(out, at + 22, dir[i].date);
        put_u16(out, at + 24, dir[i].time);
    }
    return out;
}

} // namespace qrv::gfx
