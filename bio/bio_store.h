// Storing a written biography: the text file becomes a member of the agent's library, and
// AGENTBIO.DAT remembers the library.
//
// The steps are ordered so that an interruption before any of them leaves the typed biography
// reachable at the next start: the text file is written whole first (the next start reads it when
// the library does not hold it yet), AGENTBIO.DAT then names the library (created when missing,
// so that an invented name is never forgotten), and only then is the library rewritten, the loose
// text file removed and the description set.
#pragma once

#include "bio/agent_record.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace qrv::bio {

// Result of bio_store besides 0 and the description's result: the library update failed (the
// old library is as it was).
inline constexpr int kBioUpdateFailed = -100;
// The text file could not be written (nothing else was touched).
inline constexpr int kBioWriteFailed = -101;

struct BioStoreHooks {
    // Called before each write to disk (tests stop the program there).
    std::function<void()> before_write;
};

// Writes `file_bytes` as the text file `member_path` (current directory), stores it in the
// library that `record` names, and writes `record` (with `agent_name`) to AGENTBIO.DAT in the
// program directory. Returns 0, kBioWriteFailed, kBioUpdateFailed, or libfile_set_description's
// non-zero result.
int bio_store(const std::string& program_dir, AgentBioRecord& record,
              const std::string& member_path, std::span<const std::uint8_t> file_bytes,
              const std::string& agent_name, const BioStoreHooks& hooks = {});

// At start: removes the leftovers of a killed save by their exact names only: the library's
// temporary beside the library the record names, and the temporaries of AGENTBIO.DAT and of
// the member files.
void bio_remove_leftovers(const std::string& program_dir, const AgentBioRecord& record,
                          std::initializer_list<const char*> members);

} // namespace qrv::bio
