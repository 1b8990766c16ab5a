// AGENTBIO.DAT in the program directory: the path of the agent's presentation library and the
// agent's name, 120 bytes.
//
//   0  80  LibraryPath  full DOS path of the library, NUL-terminated
//  80  40  AgentName    the agent's name, at most 39 characters and a NUL
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace qrv::bio {

inline constexpr std::size_t kAgentRecordSize = 120;
inline constexpr const char* kAgentRecordFile = "AGENTBIO.DAT";
inline constexpr std::size_t kLibraryPathField = 80;
inline constexpr std::size_t kAgentNameField = 40;

struct AgentBioRecord {
    std::string library_path;
    std::string agent_name;
    bool operator==(const AgentBioRecord&) const = default;
};

// Reads the fields from up to 120 bytes (missing bytes read as zeros); each text ends at its
// first NUL or its field's end.
AgentBioRecord decode_agent_record(std::span<const std::uint8_t> bytes);
// The 120 bytes. A library path that does not fit its field is stored empty (a cut path would
// name another file); the name is cut to 39 characters.
std::array<std::uint8_t, kAgentRecordSize> encode_agent_record(const AgentBioRecord& r);

// A library name that no file has yet: directory + "AB" + the last six lowercase hexadecimal
// digits of the time in seconds (counting up from `seconds` until the name is free) + "." +
// extension.
std::string bio_new_library_name(const std::string& directory, const std::string& prefix,
                                 const std::string& extension, std::uint32_t seconds,
                                 const std::function<bool(const std::string&)>& exists);

// The record from program_dir + "AGENTBIO.DAT" (zeros when missing or short); an empty library
// path is replaced by a new name in the program directory.
AgentBioRecord bio_read_agent_record(const std::string& program_dir, std::uint32_t seconds);

// Writes the record as program_dir + "AGENTBIO.DAT", atomically (the old record or the new one);
// a missing file is created, so that the library a first save makes is remembered. Returns 0 or
// the DOS error.
int bio_write_agent_record(const std::string& program_dir, const AgentBioRecord& r);

} // namespace qrv::bio
