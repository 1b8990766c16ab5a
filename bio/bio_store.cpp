/*
 * Runs a save as a chain of separate disk writes. A failed text file or library update ends it
 * early, while a failed description is carried to the end and returned. The record is written up
 * to twice, first with only a new library path and last with the agent name too. A second routine
 * clears what an interrupted save can leave behind.
 */
#include "bio/bio_store.h"

#include "bio/library_file.h"
#include "platform/dos/dos_atomic_write.h"
#include "platform/dos/dos_dir.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"

namespace qrv::bio {

namespace {

void before_write(const BioStoreHooks& hooks) {
    // The hook may be unset, and calling an empty std::function would throw.
    if (hooks.before_write) {
        hooks.before_write();
    }
}

void remove_temporaries_of(const std::string& dos_path, const std::string& first_temp = {}) {
    if (const auto host = dos::host_target(dos_path)) {
        dos::remove_temp_leftovers(first_temp.empty() ? host->path + dos::kTempSuffix : first_temp);
    }
}

} // namespace

int bio_store(const std::string& program_dir, AgentBioRecord& record,
              const std::string& member_path, std::span<const std::uint8_t> file_bytes,
              const std::string& agent_name, const BioStoreHooks& hooks) {
    before_write(hooks);
    if (!dos::write_file_atomically(member_path, file_bytes)) {
        return kBioWriteFailed;
    }
    // AGENTBIO.DAT names the library before the library exists (the name already stored stays
    // until the save is done).
    const AgentBioRecord stored = bio_read_agent_record(program_dir, 0);
    if (stored.library_path != record.library_path) {
        before_write(hooks);
        bio_write_agent_record(program_dir, {record.library_path, stored.agent_name});
    }
    before_write(hooks);
    if (libfile_update(record.library_path, false, {member_path}) != 0) {
        return kBioUpdateFailed;
    }
    // Reached only once the update returned 0, so the text is in the library before its loose copy
    // goes. After kBioUpdateFailed the text file stays on disk.
    dos::remove(member_path);
    before_write(hooks);
    const int result = libfile_set_description(record.library_path, agent_name);
    // The library holds the biography now, so the record names it even when the description
    // could not be rewritten.
    record.agent_name = agent_name.substr(0, kAgentNameField - 1);
    before_write(hooks);
    bio_write_agent_record(program_dir, record);
    return result;
}

void bio_remove_leftovers(const std::string& program_dir, const AgentBioRecord& record,
                          std::initializer_list<const char*> members) {
    // The library's temporary replaces the extension instead of adding kTempSuffix, so its name
    // must come from the function the library writer uses.
    if (const auto temp = dos::host_target(libfile_temp_name(record.library_path))) {
        dos::remove_temp_leftovers(temp->path);
    }
    remove_temporaries_of(program_dir + kAgentRecordFile);
    for (const char* m : members) {
        remove_temporaries_of(m);
    }
}

} // namespace qrv::bio
