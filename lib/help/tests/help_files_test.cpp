/*
 * Checks how HelpFileList picks among several help files: the first that opens is kept, later ones
 * serve lookups it cannot. Most tests feed it compiled documents from memory through Files, whose
 * counter shows when a file is opened; the last uses real files in a scratch directory. In each
 * test open_first() runs before any lookup, and load_first_line() reduces a lookup to one
 * comparable string.
 */
#include "lib/help/help_files.h"

#include <gtest/gtest.h>

#include <map>

#include "lib/help/tests/help_test_util.h"
#include "tests/support/scratch_dir.h"

namespace qrv::help {
namespace {

using testing::compile;

// An opener over named in-memory files that counts how often each is opened.
struct Files {
    std::map<std::string, std::vector<std::uint8_t>> bytes;
    std::map<std::string, int> opened;
    // The returned opener captures this, so the Files object must stay in place and outlive the
    // list that uses it.
    HelpOpener opener() {
        return [this](const std::string& path, std::string* error) -> std::unique_ptr<HelpSource> {
            const auto it = bytes.find(path);
            if (it == bytes.end()) {
                if (error != nullptr) {
                    *error = "No such file or directory";
                }
                return nullptr;
            }
            // Only successful opens are counted; a path that is not in bytes leaves no entry.
            ++opened[path];
            return std::make_unique<MemorySource>(it->second);
        };
    }
};

// Returns a copy of the line, because the topic and its memory budget end with this function.
std::string load_first_line(HelpFileList& list, std::string_view name) {
    HelpMemory memory;
    const auto loaded = list.help_load_topic(name, memory);
    if (loaded.status == HelpLoadStatus::NotFound) {
        return "<not found>";
    }
    return std::string(loaded.topic->line(0));
}

TEST(HelpFileList, SearchesTheFilesInOrderKeepingTheFirstOpen) {
    Files files;
    files.bytes["B.HLP"] = helpc::write_hashed(compile("@topic Common\nfrom B\n@topic OnlyB\nb\n"));
    files.bytes["C.HLP"] =
        helpc::write_chained(compile("@topic Common\nfrom C\n@topic OnlyC\nc\n"));
    // A.HLP has no bytes, so B.HLP is the first file that opens.
    HelpFileList list({"A.HLP", "B.HLP", "C.HLP"}, files.opener());
    ASSERT_TRUE(list.open_first());
    EXPECT_EQ(files.opened["B.HLP"], 1);
    const std::pair<const char*, const char*> cases[] = {
        {"Common", "from B"}, {"OnlyB", "b"}, {"OnlyC", "c"}, {"Nowhere", "<not found>"}};
    for (const auto& [name, line] : cases) {
        EXPECT_EQ(load_first_line(list, name), line) << name;
    }
    // The kept file is never opened again; the later one is opened for each lookup it serves.
    EXPECT_EQ(files.opened["B.HLP"], 1);
    // OnlyC is served here and Nowhere is looked for here in vain, which makes two; Common and
    // OnlyB already ended at B.HLP.
    EXPECT_EQ(files.opened["C.HLP"], 2);
    EXPECT_TRUE(list.has_topic("OnlyC"));
    EXPECT_FALSE(list.has_topic("Nowhere"));
}

TEST(HelpFileList, NoFileOpensReportsTheReason) {
    Files files;
    HelpFileList list({"A.HLP", "B.HLP"}, files.opener());
    EXPECT_FALSE(list.open_first());
    EXPECT_FALSE(list.is_open());
    EXPECT_EQ(list.first_error(), "No such file or directory");
    // A lookup with no file open still answers, with NotFound.
    EXPECT_EQ(load_first_line(list, "Any"), "<not found>");
}

TEST(HelpFileList, ADamagedRecordLetsTheSearchGoOn) {
    Files files;
    // Both files hold T, so the line read back tells which one served it.
    auto bad = helpc::write_chained(compile("@topic T\nbad\n"));
    bad.resize(bad.size() - 2); // the text is cut short
    files.bytes["A.HLP"] = bad;
    files.bytes["B.HLP"] = helpc::write_chained(compile("@topic T\ngood\n"));
    HelpFileList list({"A.HLP", "B.HLP"}, files.opener());
    ASSERT_TRUE(list.open_first());
    EXPECT_EQ(load_first_line(list, "T"), "good");
}

TEST(HelpFileList, ReadsHostFiles) {
    const test_support::ScratchDir dir("qrv_help_files");
    const auto path = (dir / "HOST.HLP").string();
    test_support::write_file(path, helpc::write_hashed(compile("@topic Host\nhost text\n")));
    // No opener is passed here, so the list falls back on its default, which reads host files.
    HelpFileList list({(dir / "MISSING.HLP").string(), path});
    ASSERT_TRUE(list.open_first());
    EXPECT_EQ(load_first_line(list, "Host"), "host text");
    HelpFileList none({(dir / "MISSING.HLP").string()});
    EXPECT_FALSE(none.open_first());
    EXPECT_FALSE(none.first_error().empty());
}

} // namespace
} // namespace qrv::help
