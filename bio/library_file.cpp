/*
 * Builds, reads and changes library files entirely in memory, then puts the finished bytes on disk
 * through one replacing write. An update looks up the member files, merges them with the entries
 * of the old library, lays out the data and only then sorts and encodes the directory. Data order
 * and directory order are therefore independent, tied together only by each entry's offset.
 * Setting the description patches a copy of the whole file and uses the same replacing write.
 * Extraction goes through the graphics kit's reader instead of the directory reader here.
 */
#include "bio/library_file.h"

#include "platform/bytes/le_bytes.h"
#include "platform/dos/dos_atomic_write.h"
#include "platform/dos/dos_dir.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_find.h"
#include "platform/dos/dos_path.h"
#include "platform/gfx/library.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace qrv::bio {

namespace {

using Bytes = std::vector<std::uint8_t>;

using qrv::gfx::library_entry_size;
using qrv::gfx::library_header_size;

// Used on failure paths: when no DOS error was recorded, the non-zero fallback keeps the failure
// from being returned as 0, which means success.
int dos_code(int fallback) {
    const int code = dos::last_error().code;
    return code != 0 ? code : fallback;
}

// Where the file name's extension starts (its dot), or npos.
std::size_t extension_dot(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/:");
    const std::size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a directory. "C:\A.B\LIB" has no extension, so
    // its backup becomes "C:\A.B\LIB.BAK" and not "C:\A.BAK".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return std::string::npos;
    }
    return dot;
}

std::string with_extension(const std::string& path, const std::string& ext) {
    const std::size_t dot = extension_dot(path);
    return (dot == std::string::npos ? path : path.substr(0, dot)) + ext;
}

// Reads a whole file; false with the DOS error in code.
bool read_all(const std::string& dos_path, Bytes& out, int& code) {
    dos::File f = dos::open(dos_path, dos::Access::read);
    if (!f) {
        code = dos_code(2);
        return false;
    }
    // Cleared only after the open succeeded. A read error later on leaves the part read so far in
    // the buffer, so callers must check the result before using it.
    out.clear();
    std::uint8_t buffer[32768];
    for (;;) {
        const long n = f.read(buffer, sizeof buffer);
        if (n < 0) {
            code = dos_code(kLibShort);
            return false;
        }
        if (n == 0) {
            break;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    return true;
}

// Writes the bytes beside the target under the library's temporary name, commits them and
// renames them over the target in one step. Returns 0 or an error code; on failure the target
// is as it was.
int write_replacing(const std::string& target, const Bytes& bytes) {
    const auto to = dos::host_target(target);
    const auto temp = dos::host_target(libfile_temp_name(target));
    // Both names must map to host paths before anything is written. The temporary shares the
    // target's directory, since only the extension differs, and that is what lets a rename replace
    // the target in one step.
    if (!to || !temp) {
        return dos_code(3);
    }
    dos::AtomicWrite how;
    how.temp_path = temp->path;
    const int e = dos::write_atomically(to->path, bytes, how);
    if (e == 0) {
        return 0;
    }
    const int code = dos::error_from_host(e).code;
    // A host error without a DOS counterpart becomes 5, so that 0 is returned only when the
    // replacement was made.
    return code != 0 ? code : 5;
}

} // namespace

std::string libfile_backup_name(const std::string& library_path) {
    return with_extension(library_path, ".BAK");
}

std::string libfile_temp_name(const std::string& library_path) {
    return with_extension(library_path, ".$$$");
}

namespace {

// The members to add, as found in the current directory (in the order given, each name once).
struct AddedMembers {
    std::vector<LibFileEntry> entries;
    std::vector<std::string> paths;
};

int scan_members(const std::vector<std::string>& members, AddedMembers& out) {
    for (const std::string& m : members) {
        dos::FindRecord found;
        dos::Finder finder;
        if (!finder.first(m, 0, found)) {
            return dos_code(2);
        }
        // Names are compared and stored in the library's fixed 12-character form, taken from the
        // name the search found and not from the text of the request. A name that has no such form
        // ends the scan with 2.
        const auto name = qrv::gfx::library_entry_name(std::string(found.name_view()));
        if (!name) {
            return 2;
        }
        if (std::any_of(out.entries.begin(), out.entries.end(),
                        [&](const LibFileEntry& e) { return e.Name == *name; })) {
            continue;
        }
        // The offset is a placeholder until assemble_data sets it. The size is the one seen by the
        // search, and the data read later is measured against it.
        out.entries.push_back({*name, 0, found.size, found.date, found.time});
        out.paths.push_back(m);
    }
    return 0;
}

// The data of the new library: the added members in the order given, then the kept ones in
// their old order (a kept entry still holds its old offset), each entry given its new offset.
// kLibSizeMismatch when the bytes found differ from the sizes the directory announces.
int assemble_data(const AddedMembers& added, const Bytes& old, std::vector<LibFileEntry>& entries,
                  Bytes& out) {
    // Data begins behind the directory, so the entry count must be final here. With two entries it
    // begins at 128 + 2 * 26 = 180, and if the first member has 100 bytes the second gets offset
    // 280.
    const std::size_t data_start = library_header_size + entries.size() * library_entry_size;
    out.assign(data_start, 0);
    // Kept in 64 bits so that the sum of the sizes cannot wrap. An offset cut to 32 bits below
    // does no harm, because the total then exceeds the limit tested at the end and the call fails.
    std::uint64_t expected_end = data_start;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        LibFileEntry& e = entries[i];
        // Saved before the entry is overwritten, since it is the only record of where a kept
        // member lies in the old file.
        const std::uint32_t old_offset = e.Offset;
        e.Offset = static_cast<std::uint32_t>(expected_end);
        expected_end += e.Size;
        // Position alone tells added from kept: the first added.entries.size() entries must be the
        // added ones, in scan order.
        if (i < added.entries.size()) {
            Bytes data;
            int code = 0;
            // A file that can no longer be read adds no bytes; unless its size was 0, the output
            // falls short of the expected end.
            if (read_all(added.paths[i], data, code)) {
                out.insert(out.end(), data.begin(), data.end());
            }
        } else if (old_offset < old.size()) {
            // Cut off at the end of the old file, so a damaged entry cannot cause a read beyond
            // the buffer. The missing bytes also show up as a shortfall in the total.
            const std::size_t n = std::min<std::size_t>(e.Size, old.size() - old_offset);
            out.insert(out.end(), old.begin() + old_offset, old.begin() + old_offset + n);
        }
    }
    return out.size() == expected_end && expected_end <= 0xFFFFFFFFull ? 0 : kLibSizeMismatch;
}

} // namespace

std::uint16_t LibFileHeader::HeaderWord() const {
    return qrv::get_u16(bytes, kHeaderWordAt);
}

std::uint16_t LibFileHeader::EntryCount() const {
    return qrv::get_u16(bytes, kEntryCountAt);
}

// Changes two bytes of the raw header in place, which leaves the rest of an existing library's
// header as it was read.
void LibFileHeader::set_entry_count(std::uint16_t count) {
    qrv::put_u16(bytes, kEntryCountAt, count);
}

LibFileHeader new_library_header() {
    LibFileHeader h;
    qrv::put_u16(h.bytes, 0, qrv::gfx::library_magic);
    qrv::put_text(h.bytes, 2, 50, kLibraryText);
    qrv::put_u16(h.bytes, kHeaderWordAt, 64);
    return h;
}

int read_library_directory(std::span<const std::uint8_t> file, LibFileHeader& header,
                           std::vector<LibFileEntry>& entries) {
    qrv::ByteReader r(file);
    if (!r.bytes(header.bytes)) {
        return kLibShort;
    }
    if (qrv::get_u16(header.bytes, 0) != qrv::gfx::library_magic) {
        return kLibNotALibrary;
    }
    const std::size_t count = header.EntryCount();
    // Checked before the reserve, so a count larger than the file can hold neither allocates nor
    // starts the loop.
    if (!r.has(count * library_entry_size)) {
        return kLibShort;
    }
    entries.clear();
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        LibFileEntry e;
        // An entry is 1 + 12 + 1 + 4 + 4 + 2 + 2 = 26 bytes. The two single bytes around the name
        // are skipped without a look at their value.
        r.skip(1);
        const auto name = r.take(kEntryNameSize);
        e.Name.assign(name.begin(), name.end());
        r.skip(1);
        e.Offset = r.u32();
        e.Size = r.u32();
        e.Date = r.u16();
        e.Time = r.u16();
        entries.push_back(std::move(e));
    }
    return r.ok() ? 0 : kLibShort;
}

void encode_library_entry(const LibFileEntry& e, std::span<std::uint8_t> out) {
    // Clearing first supplies the zero bytes around the name and pads a short one. The caller must
    // pass room for all 26 bytes.
    std::fill(out.begin(), out.end(), 0);
    for (std::size_t i = 0; i < kEntryNameSize && i < e.Name.size(); ++i) {
        out[1 + i] = static_cast<std::uint8_t>(e.Name[i]);
    }
    qrv::put_u32(out, 14, e.Offset);
    qrv::put_u32(out, 18, e.Size);
    qrv::put_u16(out, 22, e.Date);
    qrv::put_u16(out, 24, e.Time);
}

int libfile_update(const std::string& library_path, bool keep_backup,
                   const std::vector<std::string>& members, const LibUpdateHooks& hooks) {
    try {
        LibFileHeader header = new_library_header();
        AddedMembers added;
        if (const int code = scan_members(members, added); code != 0) {
            return code;
        }
        if (hooks.after_scan) {
            hooks.after_scan();
        }

        // The old library: its header and the members it keeps behind the added ones.
        std::vector<LibFileEntry> entries = added.entries;
        std::vector<LibFileEntry> old_entries;
        Bytes old;
        const bool have_old = dos::exists(library_path);
        if (have_old) {
            int code = 0;
            if (!read_all(library_path, old, code)) {
                return code;
            }
            // Replaces the header made above with the one from the old file, so its identification
            // text and description survive the update.
            if (code = read_library_directory(old, header, old_entries); code != 0) {
                return code;
            }
            for (const LibFileEntry& e : old_entries) {
                // The list grows during the loop, so this drops old members that are being
                // replaced and also the later ones of any duplicates within the old library.
                if (std::none_of(entries.begin(), entries.end(),
                                 [&](const LibFileEntry& x) { return x.Name == e.Name; })) {
                    entries.push_back(e);
                }
            }
        }
        // The count field has 16 bits; one entry more would be stored as 0.
        if (entries.size() > 0xFFFF) {
            return kLibNoMemory;
        }
        header.set_entry_count(static_cast<std::uint16_t>(entries.size()));

        Bytes out;
        if (const int code = assemble_data(added, old, entries, out); code != 0) {
            return code;
        }
        std::copy(header.bytes.begin(), header.bytes.end(), out.begin());
        // The directory, sorted by name.
        std::sort(entries.begin(), entries.end(),
                  [](const LibFileEntry& a, const LibFileEntry& b) { return a.Name < b.Name; });
        for (std::size_t i = 0; i < entries.size(); ++i) {
            encode_library_entry(
                entries[i], std::span(out).subspan(library_header_size + i * library_entry_size,
                                                   library_entry_size));
        }

        const std::string backup = libfile_backup_name(library_path);
        // Nothing on disk has changed up to here. An earlier backup goes even when keep_backup is
        // false, so none older than the library being replaced is left beside it.
        if (have_old) {
            dos::remove(backup);
        }
        if (have_old && keep_backup) {
            // The old library becomes the backup; it comes back when the new one cannot be put
            // in its place.
            if (!dos::rename(library_path, backup)) {
                return dos_code(5);
            }
            const int code = write_replacing(library_path, out);
            if (code != 0) {
                dos::rename(backup, library_path);
            }
            return code;
        }
        return write_replacing(library_path, out);
    } catch (const std::bad_alloc&) {
        return kLibNoMemory;
    }
}

int libfile_extract(const std::string& library_path, const std::vector<std::string>& members) {
    const auto host = dos::host_path(library_path);
    if (!host) {
        return dos_code(2);
    }
    qrv::gfx::Library lib;
    if (lib.open(*host) != 0) {
        return kLibShort;
    }
    for (const std::string& m : members) {
        const qrv::gfx::LibraryEntry* e = lib.find(m);
        // Skipped before the create, so an unknown name leaves no empty file behind.
        if (e == nullptr) {
            continue;
        }
        const auto data = lib.data(*e);
        dos::File f = dos::create(m);
        if (!f) {
            return dos_code(5);
        }
        // An empty member makes no write call and still passes the length test, which leaves an
        // empty file. Files extracted before a failure stay on disk.
        const long n = data.empty() ? 0 : f.write(data.data(), data.size());
        if (n != static_cast<long>(data.size())) {
            return kLibSizeMismatch;
        }
        if (!f.close()) {
            return kLibSizeMismatch;
        }
    }
    return 0;
}

int libfile_set_description(const std::string& library_path, const std::string& text) {
    Bytes bytes;
    int code = 0;
    if (!read_all(library_path, bytes, code)) {
        return code;
    }
    if (bytes.size() < qrv::gfx::library_header_size) {
        return kLibSeek;
    }
    Bytes wanted = bytes;
    // The field covers bytes 54 to 93 and ends right before the entry count at 94, so members and
    // directory keep their places.
    qrv::put_text(wanted, kDescriptionAt, kDescriptionField, text);
    // An unchanged description costs no rewrite of the library.
    if (wanted == bytes) {
        return 0;
    }
    return write_replacing(library_path, wanted) == 0 ? 0 : 1;
}

} // namespace qrv::bio
