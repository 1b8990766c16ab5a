// Picture libraries (.GXL, and the agent's .BIO presentation library): a 128-byte header, a
// directory of 26-byte entries sorted by name, then the members' data.
//
//   header  0 u16 magic CA01h | 2 text[50] | 52 u16 header word | 54 description[40]
//           94 u16 entry count | 96 reserved[32]
//   entry   0 0 | 1 name[12] "BASE    .EXT" | 13 0 | 14 u32 offset | 18 u32 size
//           22 u16 DOS date | 24 u16 DOS time
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qrv::gfx {

inline constexpr std::uint16_t library_magic = 0xCA01;
inline constexpr std::size_t library_header_size = 128;
inline constexpr std::size_t library_entry_size = 26;

// The 12-character directory form of an 8.3 name ("ab.txt" -> "AB      .TXT"); nullopt when the
// name does not fit 8.3 or holds a path separator.
std::optional<std::string> library_entry_name(const std::string& name);

struct LibraryEntry {
    std::string name; // 12 characters, as stored
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::uint16_t date = 0;
    std::uint16_t time = 0;
    // The name as a file name: "AB.TXT".
    std::string file_name() const;
};

struct LibraryHeader {
    std::string text;
    std::uint16_t header_word = 64;
    std::string description;
    std::vector<std::uint8_t> reserved = std::vector<std::uint8_t>(32, 0);
};

class Library {
public:
    // Parses a whole library held in memory: ok or err_bad_file (bad magic, a directory that
    // runs past the end, a member whose data lies outside the file).
    int parse(std::vector<std::uint8_t> bytes);
    // Opens a library file: ok, err_not_found or err_bad_file.
    int open(const std::string& host_path);

    const LibraryHeader& header() const { return header_; }
    const std::vector<LibraryEntry>& entries() const { return entries_; }
    // The member of that 8.3 name, compared without regard to case; null when absent.
    const LibraryEntry* find(const std::string& name) const;
    // The member's data; empty span when the name is not found.
    std::span<const std::uint8_t> data(const LibraryEntry& e) const;
    std::span<const std::uint8_t> member(const std::string& name) const;

private:
    LibraryHeader header_;
    std::vector<LibraryEntry> entries_;
    std::vector<std::uint8_t> bytes_;
};

// Builds a library file: members' data in the order added, the directory sorted by name.
class LibraryWriter {
public:
    explicit LibraryWriter(std::string text = "Picture library", std::string description = "");
    // false when the name does not fit 8.3 or is already present.
    bool add(const std::string& name, std::vector<std::uint8_t> data, std::uint16_t date = 0,
             std::uint16_t time = 0);
    std::vector<std::uint8_t> build() const;

private:
    struct Member {
        std::string name;
        std::vector<std::uint8_t> data;
        std::uint16_t date;
        std::uint16_t time;
    };
    LibraryHeader header_;
    std::vector<Member> members_;
};

} // namespace qrv::gfx
