// AGENTBIO.DAT and the invented library names.
#include "bio/agent_record.h"

#include "platform/dos/tests/temp_tree.h"

#include <gtest/gtest.h>

#include <set>

namespace qrv::bio {
namespace {

TEST(AgentRecord, FieldsAreBoundedAndTerminated) {
    AgentBioRecord r{"C:\\AGENT\\AB123456.BIO", "Pat Agent"};
    const auto bytes = encode_agent_record(r);
    EXPECT_EQ(bytes[21], 0);
    EXPECT_EQ(bytes[80], 'P');
    EXPECT_EQ(decode_agent_record(bytes), r);

    // A name longer than its field is cut to 39 characters; a path that does not fit is not
    // stored at all.
    AgentBioRecord big{std::string(80, 'p'), std::string(60, 'n')};
    const auto cut = encode_agent_record(big);
    EXPECT_EQ(cut[0], 0);
    EXPECT_EQ(cut[80 + 39], 0);
    const AgentBioRecord back = decode_agent_record(cut);
    EXPECT_EQ(back.library_path, "");
    EXPECT_EQ(back.agent_name, std::string(39, 'n'));

    // Short and unterminated records.
    EXPECT_EQ(decode_agent_record(std::vector<std::uint8_t>{'C', ':'}), (AgentBioRecord{"C:", ""}));
    std::vector<std::uint8_t> full(120, 'x');
    const AgentBioRecord junk = decode_agent_record(full);
    EXPECT_EQ(junk.library_path, "");
    EXPECT_EQ(junk.agent_name, std::string(39, 'x'));
}

TEST(AgentRecord, NewLibraryNamesCountUpFromTheTimeUntilOneIsFree) {
    std::set<std::string> taken = {"C:\\P\\AB345678.BIO", "C:\\P\\AB345679.BIO"};
    auto exists = [&](const std::string& n) { return taken.count(n) != 0; };
    EXPECT_EQ(bio_new_library_name("C:\\P\\", "AB", "BIO", 0x12345670u, exists),
              "C:\\P\\AB345670.BIO");
    EXPECT_EQ(bio_new_library_name("C:\\P\\", "AB", "BIO", 0x12345678u, exists),
              "C:\\P\\AB34567a.BIO");
    EXPECT_EQ(bio_new_library_name("C:\\P\\", "AB", "BIO", 0xabcu, exists), "C:\\P\\AB000abc.BIO");
}

TEST(AgentRecord, ReadAndWriteInTheProgramDirectory) {
    dos_test::TempTree tree;
    // No record: a new name, and writing creates the file so the name is remembered.
    AgentBioRecord r = bio_read_agent_record("C:\\", 0x00fe0001u);
    EXPECT_EQ(r.library_path, "C:\\ABfe0001.BIO");
    EXPECT_EQ(r.agent_name, "");
    r.agent_name = "Pat Agent";
    EXPECT_EQ(bio_write_agent_record("C:\\", r), 0);
    EXPECT_EQ(bio_read_agent_record("C:\\", 0), r);
    std::filesystem::remove(tree.c() / "AGENTBIO.DAT");

    // An empty record file is filled in.
    tree.file(tree.c() / "AGENTBIO.DAT", "");
    EXPECT_EQ(bio_write_agent_record("C:\\", r), 0);
    const std::string stored = dos_test::TempTree::read(tree.c() / "AGENTBIO.DAT");
    ASSERT_EQ(stored.size(), 120u);
    EXPECT_EQ(bio_read_agent_record("C:\\", 0), r);
}

} // namespace
} // namespace qrv::bio
