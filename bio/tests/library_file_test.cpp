// The library operations on real files: creating, replacing, keeping, extracting, the
// description, and that a failure leaves the old library as it was.
#include "bio/library_file.h"

#include "platform/bytes/le_bytes.h"
#include "platform/dos/tests/temp_tree.h"
#include "platform/gfx/library.h"

#include <gtest/gtest.h>

namespace qrv::bio {
namespace {

namespace fs = std::filesystem;
using dos_test::TempTree;

// A failed open is reported but does not stop the test; the caller then works with whatever the
// library object holds.
qrv::gfx::Library open_library(const fs::path& p) {
    qrv::gfx::Library lib;
    EXPECT_EQ(lib.open(p.string()), 0) << p;
    return lib;
}

// The bytes are copied into a string of their own, so the result stays valid when the library
// passed in is a temporary.
std::string member(const qrv::gfx::Library& lib, const std::string& name) {
    const auto d = lib.member(name);
    return {d.begin(), d.end()};
}

std::uint32_t u32_at(const std::string& s, std::size_t at) {
    return get_u32(std::vector<std::uint8_t>(s.begin(), s.end()), at);
}

TEST(LibraryFile, BackupAndTemporaryNamesChangeOnlyTheFileNamesExtension) {
    struct Case {
        const char* library;
        const char* backup;
    };
    // Only a dot after the last backslash starts an extension. "C:\AGENT.DIR\LIBRARY" has none
    // there, so ".BAK" is appended; cutting at the last dot of the whole path would give
    // "C:\AGENT.BAK", in another directory.
    const Case cases[] = {
        {"C:\\AGENT\\AB12ab34.BIO", "C:\\AGENT\\AB12ab34.BAK"},
        {"C:\\AGENT.DIR\\LIBRARY", "C:\\AGENT.DIR\\LIBRARY.BAK"},
        {"C:\\AGENT.DIR\\LIB.X", "C:\\AGENT.DIR\\LIB.BAK"},
        {"LIB", "LIB.BAK"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(libfile_backup_name(c.library), c.backup);
    }
    EXPECT_EQ(libfile_temp_name("C:\\AGENT.DIR\\LIB.BIO"), "C:\\AGENT.DIR\\LIB.$$$");
}

TEST(LibraryFile, FirstUpdateCreatesTheLibrary) {
    TempTree tree;
    tree.file(tree.c() / "AGENTBIO.TXT", "biography");
    ASSERT_EQ(libfile_update("C:\\AB00cafe.BIO", false, {"AGENTBIO.TXT"}), 0);
    ASSERT_EQ(libfile_set_description("C:\\AB00cafe.BIO", std::string(50, 'N')), 0);
    const std::string raw = TempTree::read(tree.c() / "AB00cafe.BIO");
    // A 128-byte header, one directory entry of 26 bytes and the 9 bytes of "biography" make 163
    // bytes.
    ASSERT_EQ(raw.size(), 128u + 26u + 9u);
    EXPECT_EQ(raw.substr(0, 2), "\x01\xCA");
    EXPECT_EQ(raw.substr(2, std::string(kLibraryText).size()), kLibraryText);
    EXPECT_EQ(raw[52], 64);
    // The description field is 40 bytes with its closing NUL, so 50 letters are cut to 39.
    EXPECT_EQ(raw.substr(54, 40), std::string(39, 'N') + '\0');
    EXPECT_EQ(raw[94], 1);
    // The entry begins with a zero byte, then the 12 name characters and a NUL, 14 bytes in all.
    // The data offset follows at 14 and the size at 18; with a single entry the data starts at 128
    // + 26 = 154.
    EXPECT_EQ(raw.substr(128, 14), std::string("\0AGENTBIO.TXT\0", 14));
    EXPECT_EQ(u32_at(raw, 128 + 14), 154u);
    EXPECT_EQ(u32_at(raw, 128 + 18), 9u);
    EXPECT_EQ(raw.substr(154), "biography");
    // Neither the temporary file nor a backup may remain, as the update was called with false for
    // keeping the backup.
    EXPECT_FALSE(fs::exists(tree.c() / "AB00cafe.$$$"));
    EXPECT_FALSE(fs::exists(tree.c() / "AB00cafe.BAK"));
}

TEST(LibraryFile, ReplacingAMemberKeepsTheOthersBehindItSortedByName) {
    TempTree tree;
    // The members are added out of name order, and PHOTO.PCX carries a date and time, so the test
    // can see both the sorting and what is carried over for a kept member.
    qrv::gfx::LibraryWriter w("Agent pictures", "Old name");
    w.add("PHOTO.PCX", {'p', 'h', 'o', 't', 'o'}, 0x1234, 0x5678);
    w.add("AGENTBIO.TXT", {'o', 'l', 'd'});
    w.add("AB.X", {'a', 'b'});
    const auto old = w.build();
    tree.file(tree.c() / "LIB" / "AGENT.BIO", std::string(old.begin(), old.end()));
    tree.file(tree.c() / "AGENTBIO.TXT", "new text");
    tree.file(tree.c() / "AGENTBIO.VGA", "vga");
    // One name replaces an existing member and the other is new, so three old members become four.
    ASSERT_EQ(libfile_update("C:\\LIB\\AGENT.BIO", false, {"AGENTBIO.TXT", "AGENTBIO.VGA"}), 0);

    const qrv::gfx::Library lib = open_library(tree.c() / "LIB" / "AGENT.BIO");
    EXPECT_EQ(lib.header().text, "Agent pictures");
    EXPECT_EQ(lib.header().description, "Old name");
    // The indexed checks below need four entries, hence an assertion that ends the test here.
    ASSERT_EQ(lib.entries().size(), 4u);
    // Sorted by name; a two-letter base is padded with six blanks.
    EXPECT_EQ(lib.entries()[0].name, "AB      .X  ");
    EXPECT_EQ(lib.entries()[1].name, "AGENTBIO.TXT");
    EXPECT_EQ(lib.entries()[2].name, "AGENTBIO.VGA");
    EXPECT_EQ(lib.entries()[3].name, "PHOTO   .PCX");
    // Data order: the added members in the order given, then the kept ones in directory order.
    const std::uint32_t start = 128 + 4 * 26;
    // The data starts at 128 + 4 * 26 = 232. "new text" takes 8 bytes, "vga" 3 and "ab" 2, which
    // gives the steps 8, 11 and 13. Lookups take the plain name although the directory holds it
    // padded with blanks.
    EXPECT_EQ(lib.find("AGENTBIO.TXT")->offset, start);
    EXPECT_EQ(lib.find("AGENTBIO.VGA")->offset, start + 8);
    EXPECT_EQ(lib.find("AB.X")->offset, start + 11);
    EXPECT_EQ(lib.find("PHOTO.PCX")->offset, start + 13);
    EXPECT_EQ(member(lib, "AGENTBIO.TXT"), "new text");
    EXPECT_EQ(member(lib, "PHOTO.PCX"), "photo");
    // A kept member keeps its own date and time; the update does not stamp it anew.
    EXPECT_EQ(lib.find("PHOTO.PCX")->date, 0x1234);
    EXPECT_EQ(lib.find("PHOTO.PCX")->time, 0x5678);
    EXPECT_EQ(member(lib, "AB.X"), "ab");
}

TEST(LibraryFile, KeepingTheBackupLeavesTheOldLibraryBesideTheNewOne) {
    TempTree tree;
    qrv::gfx::LibraryWriter w;
    w.add("AGENTBIO.TXT", {'o', 'l', 'd'});
    const auto old = w.build();
    // The library has no extension and its directory has a dot, so a backup name built from the
    // wrong dot would leave A.DIR. The unrelated AGENT.BAK in the root must survive as well.
    tree.file(tree.c() / "A.DIR" / "AGENT", std::string(old.begin(), old.end()));
    tree.file(tree.c() / "AGENT.BAK", "not mine");
    tree.file(tree.c() / "AGENTBIO.TXT", "new");
    ASSERT_EQ(libfile_update("C:\\A.DIR\\AGENT", true, {"AGENTBIO.TXT"}), 0);
    // The backup is the old library byte for byte, not a rebuilt one.
    EXPECT_EQ(TempTree::read(tree.c() / "A.DIR" / "AGENT.BAK"),
              std::string(old.begin(), old.end()));
    EXPECT_EQ(TempTree::read(tree.c() / "AGENT.BAK"), "not mine");
    EXPECT_EQ(member(open_library(tree.c() / "A.DIR" / "AGENT"), "AGENTBIO.TXT"), "new");
}

TEST(LibraryFile, FailuresLeaveTheOldLibraryUntouched) {
    TempTree tree;
    qrv::gfx::LibraryWriter w;
    w.add("PHOTO.PCX", {'p'});
    const auto bytes = w.build();
    const std::string old(bytes.begin(), bytes.end());
    const fs::path lib = tree.c() / "AGENT.BIO";
    tree.file(lib, old);

    // A member that is not there: the search's error (no more files), and nothing happens.
    EXPECT_EQ(libfile_update("C:\\AGENT.BIO", false, {"AGENTBIO.TXT"}), 18);
    EXPECT_EQ(TempTree::read(lib), old);

    // A member that vanishes after it was found: the sizes do not add up.
    tree.file(tree.c() / "AGENTBIO.TXT", "text");
    LibUpdateHooks hooks;
    // The hook runs once the sizes have been collected but before the members are copied, so the
    // directory already promises 4 bytes when the file disappears.
    hooks.after_scan = [&] { fs::remove(tree.c() / "AGENTBIO.TXT"); };
    EXPECT_EQ(libfile_update("C:\\AGENT.BIO", false, {"AGENTBIO.TXT"}, hooks), kLibSizeMismatch);
    EXPECT_EQ(TempTree::read(lib), old);

    // A member that grew after it was found.
    tree.file(tree.c() / "AGENTBIO.TXT", "text");
    // The file was removed by the previous step, so it is written again first. The scan counts 4
    // bytes and the copy then meets 11; growth has to fail just like loss, or the offsets of later
    // members would be wrong.
    hooks.after_scan = [&] { tree.file(tree.c() / "AGENTBIO.TXT", "longer text"); };
    EXPECT_EQ(libfile_update("C:\\AGENT.BIO", false, {"AGENTBIO.TXT"}, hooks), kLibSizeMismatch);
    EXPECT_EQ(TempTree::read(lib), old);

    // An old member whose data lies past the end of the file.
    std::string cut = old.substr(0, old.size() - 1);
    tree.file(lib, cut);
    EXPECT_EQ(libfile_update("C:\\AGENT.BIO", false, {"AGENTBIO.TXT"}), kLibSizeMismatch);
    EXPECT_EQ(TempTree::read(lib), cut);

    // A file of that name that is no library, and one too short for a header.
    tree.file(lib, std::string(200, 'z'));
    // 200 bytes are enough for the 128-byte header, so the content decides here. The next file
    // starts with the right two bytes but is too short, and it gets a different code from each of
    // the two operations.
    EXPECT_EQ(libfile_update("C:\\AGENT.BIO", false, {"AGENTBIO.TXT"}), kLibNotALibrary);
    EXPECT_EQ(TempTree::read(lib), std::string(200, 'z'));
    tree.file(lib, "\x01\xCA short");
    EXPECT_EQ(libfile_update("C:\\AGENT.BIO", false, {"AGENTBIO.TXT"}), kLibShort);
    EXPECT_EQ(libfile_set_description("C:\\AGENT.BIO", "x"), kLibSeek);
    EXPECT_EQ(TempTree::read(lib), "\x01\xCA short");
    // Failed updates must not leave their temporary file behind either.
    EXPECT_FALSE(fs::exists(tree.c() / "AGENT.$$$"));
}

TEST(LibraryFile, ExtractWritesTheNamedMembersIntoTheCurrentDirectory) {
    TempTree tree;
    qrv::gfx::LibraryWriter w;
    w.add("AGENTBIO.TXT", {'b', 'i', 'o'});
    w.add("PHOTO.PCX", {'p'});
    const auto bytes = w.build();
    tree.file(tree.c() / "LIB" / "AGENT.BIO", std::string(bytes.begin(), bytes.end()));
    // A requested member the library lacks is skipped without an error, and a member that was not
    // requested is not written. Only a library that cannot be opened gives a nonzero result.
    EXPECT_EQ(libfile_extract("C:\\LIB\\AGENT.BIO", {"AGENTBIO.TXT", "AGENTBIO.VGA"}), 0);
    EXPECT_EQ(TempTree::read(tree.c() / "AGENTBIO.TXT"), "bio");
    EXPECT_FALSE(fs::exists(tree.c() / "AGENTBIO.VGA"));
    EXPECT_FALSE(fs::exists(tree.c() / "PHOTO.PCX"));
    EXPECT_NE(libfile_extract("C:\\LIB\\NONE.BIO", {"AGENTBIO.TXT"}), 0);
}

} // namespace
} // namespace qrv::bio
