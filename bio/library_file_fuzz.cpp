// The biography library's own directory reader on any bytes: it never reads outside the file,
// and a directory it accepts is written back to the same bytes.
#include "bio/library_file.h"
#include "platform/gfx/library.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Decodes the input, encodes the result and decodes it again, then compares the two decoded forms.
// A trap ends the process, which the fuzzer reports as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    qrv::bio::LibFileHeader header;
    std::vector<qrv::bio::LibFileEntry> entries;
    // Most arbitrary inputs end here; a refusal is a valid outcome.
    if (qrv::bio::read_library_directory(file, header, entries) != 0) {
        return 0;
    }
    if (entries.size() != header.EntryCount()) {
        __builtin_trap();
    }
    // Header and directory are enough for the second pass, because the reader does not follow the
    // offsets to member data.
    std::vector<std::uint8_t> back(header.bytes.begin(), header.bytes.end());
    for (const qrv::bio::LibFileEntry& e : entries) {
        std::vector<std::uint8_t> entry(qrv::gfx::library_entry_size);
        qrv::bio::encode_library_entry(e, entry);
        back.insert(back.end(), entry.begin(), entry.end());
    }
    qrv::bio::LibFileHeader header2;
    std::vector<qrv::bio::LibFileEntry> entries2;
    if (qrv::bio::read_library_directory(back, header2, entries2) != 0 ||
        header2.bytes != header.bytes || entries2.size() != entries.size()) {
        __builtin_trap();
    }
    // Fields are compared, not raw bytes: the reader skips the bytes around a name, and the
    // encoder writes them as 0.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& a = entries[i];
        const auto& b = entries2[i];
        if (a.Name != b.Name || a.Offset != b.Offset || a.Size != b.Size || a.Date != b.Date ||
            a.Time != b.Time) {
            __builtin_trap();
        }
    }
    return 0;
}
