#include "bio/library_file.h"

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

namespace bio {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kDescriptionAt = 54;
constexpr std::size_t kDescriptionField = 40;
constexpr std::size_t kCountAt = 94;

struct Entry {
    std::string name; // 12 characters
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::uint16_t date = 0;
    std::uint16_t time = 0;
};

std::uint16_t get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

int dos_code(int fallback) {
    const int code = dos::last_error().code;
    return code != 0 ? code : fallback;
}

// Where the file name's extension starts (its dot), or npos.
std::size_t extension_dot(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/:");
    const std::size_t dot = path.rfind('.');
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

bool sync_host_dir_of(const std::string& host_path) {
    const std::size_t slash = host_path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : host_path.substr(0, slash + 1);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Writes the bytes beside the target, commits them and renames them over the target in one
// step. Returns 0 or an error code; on failure the target is as it was.
int write_replacing(const std::string& target, const Bytes& bytes) {
    const std::string temp = libfile_temp_name(target);
    dos::remove(temp); // a leftover of an interrupted run
    {
        dos::File f = dos::create(temp);
        if (!f) {
            return dos_code(5);
        }
        const long n = bytes.empty() ? 0 : f.write(bytes.data(), bytes.size());
        if (n != static_cast<long>(bytes.size()) || ::fsync(f.fd()) != 0) {
            const int code = n < 0 ? dos_code(kLibShort) : kLibShort;
            f.close();
            dos::remove(temp);
            return code;
        }
        if (!f.close()) {
            dos::remove(temp);
            return dos_code(kLibShort);
        }
    }
    const auto from = dos::host_path(temp);
    const auto to = dos::host_target(target);
    if (!from || !to) {
        dos::remove(temp);
        return dos_code(3);
    }
    if (std::rename(from->c_str(), to->path.c_str()) != 0) {
        const int code = dos::error_from_host(errno).code;
        dos::remove(temp);
        return code != 0 ? code : 5;
    }
    sync_host_dir_of(to->path);
    return 0;
}

void put_text(Bytes& out, std::size_t at, std::size_t width, const std::string& s) {
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at), width, 0);
    std::copy_n(s.begin(), std::min(s.size(), width - 1),
                out.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace

std::string libfile_backup_name(const std::string& library_path) {
    return with_extension(library_path, ".BAK");
}

std::string libfile_temp_name(const std::string& library_path) {
    return with_extension(library_path, ".$$$");
}

int libfile_update(const std::string& library_path, bool keep_backup,
                   const std::vector<std::string>& members, const LibUpdateHooks& hooks) {
    try {
        // The header of a new library and the added members' entries.
        Bytes header(qrv::gfx::library_header_size, 0);
        put16(header.data(), qrv::gfx::library_magic);
        put_text(header, 2, 50, kLibraryText);
        put16(header.data() + 52, 64);
        std::vector<Entry> entries;
        std::vector<std::string> member_paths;
        for (const std::string& m : members) {
            dos::FindRecord found;
            dos::Finder finder;
            if (!finder.first(m, 0, found)) {
                return dos_code(2);
            }
            const auto name = qrv::gfx::library_entry_name(std::string(found.name_view()));
            if (!name) {
                return 2;
            }
            if (std::any_of(entries.begin(), entries.end(),
                            [&](const Entry& e) { return e.name == *name; })) {
                continue;
            }
            entries.push_back({*name, 0, found.size, found.date, found.time});
            member_paths.push_back(m);
        }
        const std::size_t added = entries.size();
        if (hooks.after_scan) {
            hooks.after_scan();
        }

        // The old library: its header and the members it keeps.
        Bytes old;
        const bool have_old = dos::exists(library_path);
        if (have_old) {
            int code = 0;
            if (!read_all(library_path, old, code)) {
                return code;
            }
            if (old.size() < qrv::gfx::library_header_size) {
                return kLibShort;
            }
            if (get16(old.data()) != qrv::gfx::library_magic) {
                return kLibNotALibrary;
            }
            std::copy_n(old.begin(), qrv::gfx::library_header_size, header.begin());
            const std::size_t count = get16(old.data() + kCountAt);
            if (old.size() < qrv::gfx::library_header_size + count * qrv::gfx::library_entry_size) {
                return kLibShort;
            }
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint8_t* p =
                    old.data() + qrv::gfx::library_header_size + i * qrv::gfx::library_entry_size;
                Entry e;
                e.name.assign(reinterpret_cast<const char*>(p + 1), 12);
                e.offset = get32(p + 14);
                e.size = get32(p + 18);
                e.date = get16(p + 22);
                e.time = get16(p + 24);
                if (std::none_of(entries.begin(), entries.end(),
                                 [&](const Entry& x) { return x.name == e.name; })) {
                    entries.push_back(e);
                }
            }
        }
        if (entries.size() > 0xFFFF) {
            return kLibNoMemory;
        }
        put16(header.data() + kCountAt, static_cast<std::uint16_t>(entries.size()));

        // The data: the added members in the order given, then the kept ones in their old order.
        const std::size_t data_start =
            qrv::gfx::library_header_size + entries.size() * qrv::gfx::library_entry_size;
        Bytes out(data_start, 0);
        std::copy(header.begin(), header.end(), out.begin());
        std::uint64_t expected_end = data_start;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            e.offset = static_cast<std::uint32_t>(expected_end);
            expected_end += e.size;
            if (i < added) {
                Bytes data;
                int code = 0;
                if (read_all(member_paths[i], data, code)) {
                    out.insert(out.end(), data.begin(), data.end());
                }
            } else {
                const std::uint32_t old_offset = [&] {
                    for (std::size_t k = 0; k < get16(old.data() + kCountAt); ++k) {
                        const std::uint8_t* p = old.data() + qrv::gfx::library_header_size +
                                                k * qrv::gfx::library_entry_size;
                        if (std::memcmp(p + 1, e.name.data(), 12) == 0) {
                            return get32(p + 14);
                        }
                    }
                    return std::uint32_t{0};
                }();
                if (old_offset < old.size()) {
                    const std::size_t n = std::min<std::size_t>(e.size, old.size() - old_offset);
                    out.insert(out.end(), old.begin() + old_offset, old.begin() + old_offset + n);
                }
            }
        }
        if (out.size() != expected_end || expected_end > 0xFFFFFFFFull) {
            return kLibSizeMismatch;
        }

        // The directory, sorted by name.
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.name < b.name; });
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::uint8_t* p =
                out.data() + qrv::gfx::library_header_size + i * qrv::gfx::library_entry_size;
            std::fill_n(p, qrv::gfx::library_entry_size, 0);
            std::memcpy(p + 1, entries[i].name.data(), 12);
            put32(p + 14, entries[i].offset);
            put32(p + 18, entries[i].size);
            put16(p + 22, entries[i].date);
            put16(p + 24, entries[i].time);
        }

        const std::string backup = libfile_backup_name(library_path);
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
        if (e == nullptr) {
            continue;
        }
        const auto data = lib.data(*e);
        dos::File f = dos::create(m);
        if (!f) {
            return dos_code(5);
        }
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
    put_text(wanted, kDescriptionAt, kDescriptionField, text);
    if (wanted == bytes) {
        return 0;
    }
    return write_replacing(library_path, wanted) == 0 ? 0 : 1;
}

} // namespace bio
