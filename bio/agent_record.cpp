/*
 * Converts between the fixed-size agent record and its two strings, and loads and saves the record
 * file. Reading fills a zeroed buffer, decodes it and, when no library path comes out, picks a
 * file name that is not yet taken. Writing encodes the strings into the same layout and hands the
 * bytes to an atomic file write. Decoding and encoding cut to the same limits, so a decoded record
 * survives a round trip unchanged.
 */
#include "bio/agent_record.h"

#include "platform/dos/dos_atomic_write.h"
#include "platform/dos/dos_dir.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_file.h"

#include <algorithm>
#include <cstdio>

namespace qrv::bio {

namespace {

constexpr const char* kRecordFile = kAgentRecordFile;

std::string field(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
    std::string s;
    // Checking bytes.size() as well as the field's end lets a short or empty span yield a shorter
    // or empty text.
    for (std::size_t i = at; i < at + width && i < bytes.size() && bytes[i] != 0; ++i) {
        s += static_cast<char>(bytes[i]);
    }
    return s;
}

} // namespace

AgentBioRecord decode_agent_record(std::span<const std::uint8_t> bytes) {
    AgentBioRecord r;
    r.library_path = field(bytes, 0, kLibraryPathField);
    r.agent_name = field(bytes, kLibraryPathField, kAgentNameField);
    // A path that fills its whole field has no terminator: it may have been cut; keep only a
    // terminated one.
    if (r.library_path.size() >= kLibraryPathField) {
        r.library_path.clear();
    }
    // Unlike the path, an unterminated name is still useful when cut: 40 characters become 39, the
    // most encode_agent_record stores.
    if (r.agent_name.size() >= kAgentNameField) {
        r.agent_name.resize(kAgentNameField - 1);
    }
    return r;
}

std::array<std::uint8_t, kAgentRecordSize> encode_agent_record(const AgentBioRecord& r) {
    // The zero fill supplies both terminators and the padding; the copies below add only
    // characters.
    std::array<std::uint8_t, kAgentRecordSize> out{};
    if (r.library_path.size() < kLibraryPathField) {
        std::copy(r.library_path.begin(), r.library_path.end(), out.begin());
    }
    const std::size_t n = std::min(r.agent_name.size(), kAgentNameField - 1);
    std::copy_n(r.agent_name.begin(), n, out.begin() + kLibraryPathField);
    return out;
}

std::string bio_new_library_name(const std::string& directory, const std::string& prefix,
                                 const std::string& extension, std::uint32_t seconds,
                                 const std::function<bool(const std::string&)>& exists) {
    for (std::uint32_t t = seconds;; ++t) {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(t));
        std::string base(hex);
        // The prefix overwrites leading digits, so the base stays eight characters long: "AB" over
        // "65a1b2c3" gives "ABa1b2c3".
        base.replace(0, std::min(prefix.size(), base.size()), prefix.substr(0, base.size()));
        const std::string name = directory + base + "." + extension;
        if (!exists(name)) {
            return name;
        }
    }
}

AgentBioRecord bio_read_agent_record(const std::string& program_dir, std::uint32_t seconds) {
    std::array<std::uint8_t, kAgentRecordSize> bytes{};
    if (dos::File f = dos::open(program_dir + kRecordFile, dos::Access::read)) {
        std::size_t got = 0;
        // A read may deliver fewer bytes than asked for, so it repeats until the buffer is full,
        // the file ends or an error occurs.
        while (got < bytes.size()) {
            const long n = f.read(bytes.data() + got, bytes.size() - got);
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
    }
    AgentBioRecord r = decode_agent_record(bytes);
    if (r.library_path.empty()) {
        r.library_path = bio_new_library_name(program_dir, "AB", "BIO", seconds,
                                              [](const std::string& p) { return dos::exists(p); });
    }
    return r;
}

int bio_write_agent_record(const std::string& program_dir, const AgentBioRecord& r) {
    const auto bytes = encode_agent_record(r);
    if (!dos::write_file_atomically(program_dir + kRecordFile, bytes)) {
        // The fallback keeps a failed write from returning 0, which means success.
        return dos::last_error().code != 0 ? dos::last_error().code : 5;
    }
    return 0;
}

} // namespace qrv::bio
