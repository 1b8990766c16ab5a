// AGENTBIO.DAT from any bytes: the fields stay inside the record, and what is decoded encodes to a
// record that decodes to the same fields.
#include "bio/agent_record.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qrv::bio::AgentBioRecord r = qrv::bio::decode_agent_record(std::span(data, size));
    if (r.library_path.size() >= qrv::bio::kLibraryPathField ||
        r.agent_name.size() >= qrv::bio::kAgentNameField) {
        __builtin_trap();
    }
    const auto bytes = qrv::bio::encode_agent_record(r);
    if (!(qrv::bio::decode_agent_record(bytes) == r)) {
        __builtin_trap();
    }
    return 0;
}
