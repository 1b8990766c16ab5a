// The first save of a biography, stopped before each of its writes: the next start always finds
// the text that was typed.
#include "bio/bio_store.h"
#include "bio/library_file.h"
#include "platform/dos/tests/temp_tree.h"

#include <gtest/gtest.h>

namespace qrv::bio {
namespace {

namespace fs = std::filesystem;
struct Killed {};

// What the next start sees: the record (or a new invented name), the member extracted from the
// library, else the loose text file.
std::string text_found_at_next_start() {
    const AgentBioRecord r = bio_read_agent_record("C:\\", 0x00bb0000u);
    bio_remove_leftovers("C:\\", r, {"AGENTBIO.TXT"});
    libfile_extract(r.library_path, {"AGENTBIO.TXT"});
    return dos_test::TempTree::read(fs::current_path() / "AGENTBIO.TXT");
}

TEST(BioStore, AKillBeforeAnyWriteOfTheFirstSaveLeavesTheTextReachable) {
    const std::string typed = "Pat Agent\r\nThirty years with the company.\r\n";
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(typed.data()),
                                              typed.size());
    for (int stop = 1;; ++stop) {
        dos_test::TempTree tree; // a new installation: no AGENTBIO.DAT, no library
        AgentBioRecord record = bio_read_agent_record("C:\\", 0x00aa0000u);
        int writes = 0;
        BioStoreHooks hooks;
        hooks.before_write = [&] {
            if (++writes == stop) {
                throw Killed{};
            }
        };
        bool killed = false;
        try {
            EXPECT_EQ(bio_store("C:\\", record, "AGENTBIO.TXT", bytes, "Pat Agent", hooks), 0);
        } catch (const Killed&) {
            killed = true;
        }
        if (stop > 1 || !killed) {
            EXPECT_EQ(text_found_at_next_start(), typed) << "killed before write " << stop;
        }
        for (const auto& e : fs::directory_iterator(tree.c())) {
            const std::string name = e.path().filename().string();
            EXPECT_EQ(name.find("~tmp"), std::string::npos) << name << " after write " << stop;
            EXPECT_EQ(name.find(".$$$"), std::string::npos) << name << " after write " << stop;
        }
        if (!killed) {
            // Done: the library holds the text, AGENTBIO.DAT names it with the agent's name.
            EXPECT_FALSE(fs::exists(tree.c() / "AGENTBIO.TXT.~tmp"));
            const AgentBioRecord stored = bio_read_agent_record("C:\\", 0);
            EXPECT_EQ(stored.library_path, record.library_path);
            EXPECT_EQ(stored.agent_name, "Pat Agent");
            EXPECT_GE(stop, 4);
            break;
        }
    }
}

TEST(BioStore, LeftoversGoByTheirExactNamesOnly) {
    dos_test::TempTree tree;
    const AgentBioRecord record{"C:\\LIB\\AGENT.BIO", "Pat"};
    tree.file(tree.c() / "LIB" / "AGENT.$$$", "half a library");
    tree.file(tree.c() / "LIB" / "AGENT.$$$4", "");
    tree.file(tree.c() / "LIB" / "OTHER.$$$", "someone else's");
    tree.file(tree.c() / "AGENTBIO.DAT.~tmp", "");
    tree.file(tree.c() / "AGENTBIO.TXT.~tmp12", "");
    tree.file(tree.c() / "AGENTBIO.TXT.~tmpX", "not ours");
    bio_remove_leftovers("C:\\", record, {"AGENTBIO.TXT"});
    EXPECT_FALSE(fs::exists(tree.c() / "LIB" / "AGENT.$$$"));
    EXPECT_FALSE(fs::exists(tree.c() / "LIB" / "AGENT.$$$4"));
    EXPECT_FALSE(fs::exists(tree.c() / "AGENTBIO.DAT.~tmp"));
    EXPECT_FALSE(fs::exists(tree.c() / "AGENTBIO.TXT.~tmp12"));
    EXPECT_TRUE(fs::exists(tree.c() / "LIB" / "OTHER.$$$"));
    EXPECT_TRUE(fs::exists(tree.c() / "AGENTBIO.TXT.~tmpX"));
}

} // namespace
} // namespace qrv::bio
