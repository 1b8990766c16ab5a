/*
 * Checks the library container: how names become directory entries, which bytes LibraryWriter lays
 * out, and what Library accepts and finds when it parses them. The tests fill a writer, call
 * build, and then either read the result at fixed offsets or hand it to parse. The layout they pin
 * down is a 128-byte header, 26 bytes per directory entry, then the member data. Damaged input is
 * made by cutting a good file short or changing one of its fields.
 */
#include "platform/gfx/library.h"

#include "platform/gfx/bytes.h"
#include "platform/gfx/result.h"

#include <gtest/gtest.h>

namespace qrv::gfx {
namespace {

std::vector<std::uint8_t> bytes_of(const std::string& s) {
    return {s.begin(), s.end()};
}

// Accepted names are upper-cased and both parts are filled with blanks, eight characters before
// the dot and three after it, so an entry name is 12 characters long even without an extension.
TEST(LibraryName, EntryNamesArePaddedEightDotThree) {
    struct Case {
        const char* in;
        const char* out; // null = rejected
    } cases[] = {{"AGENTBIO.TXT", "AGENTBIO.TXT"},
                 {"ab.txt", "AB      .TXT"},
                 {"W.pcx", "W       .PCX"},
                 {"NOEXT", "NOEXT   .   "},
                 {"toolongname.pcx", nullptr},
                 {"A.PCXX", nullptr},
                 {".PCX", nullptr},
                 {"A.B.C", nullptr},
                 {"DIR\\A.PCX", nullptr},
                 {"A B.PCX", nullptr}};
    for (const Case& c : cases) {
        const auto got = library_entry_name(c.in);
        if (c.out == nullptr) {
            EXPECT_FALSE(got) << c.in;
        } else {
            ASSERT_TRUE(got) << c.in;
            EXPECT_EQ(*got, c.out) << c.in;
        }
    }
}

TEST(Library, WrittenLayoutDataOrderAndSortedDirectory) {
    LibraryWriter w("Test pictures", "Jane Agent");
    ASSERT_TRUE(w.add("zeta.pcx", bytes_of("ZZZ"), 0x1234, 0x5678));
    ASSERT_TRUE(w.add("Alpha.GIF", bytes_of("aa")));
    ASSERT_TRUE(w.add("mid.txt", bytes_of("")));
    // Both spellings pad to the same entry name. The refused call must leave no trace: the count
    // checked below is still 3.
    EXPECT_FALSE(w.add("ZETA.PCX", bytes_of("again"))) << "duplicate names are refused";
    const auto file = w.build();
    const std::span<const std::uint8_t> b(file);
    EXPECT_EQ(get_u16(b, 0), 0xCA01);
    EXPECT_EQ(file[0], 0x01);
    EXPECT_EQ(file[1], 0xCA);
    EXPECT_EQ(get_text(b, 2, 50), "Test pictures");
    EXPECT_EQ(get_u16(b, 52), 64);
    EXPECT_EQ(get_text(b, 54, 40), "Jane Agent");
    EXPECT_EQ(get_u16(b, 94), 3);
    // Directory sorted by name; data in the order added, right behind the directory.
    const std::size_t data0 = 128 + 3 * 26;
    // The data starts at 128 + 78 = 206: zeta at 206 with 3 bytes, alpha at 209 with 2, the empty
    // mid at 211. An empty member still gets an entry, with the offset where its data would begin.
    struct Want {
        const char* name;
        std::uint32_t offset;
        std::uint32_t size;
    } want[] = {
        {"ALPHA   .GIF", data0 + 3, 2}, {"MID     .TXT", data0 + 5, 0}, {"ZETA    .PCX", data0, 3}};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t at = 128 + 26 * i;
        EXPECT_EQ(file[at], 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[at + 1]), 12), want[i].name);
        EXPECT_EQ(file[at + 13], 0);
        EXPECT_EQ(get_u32(b, at + 14), want[i].offset) << want[i].name;
        EXPECT_EQ(get_u32(b, at + 18), want[i].size) << want[i].name;
    }
    // Sorting puts ZETA in the third entry, at 128 + 52 = 180, and the two extra values given to
    // add must move there with it.
    EXPECT_EQ(get_u16(b, 128 + 2 * 26 + 22), 0x1234);
    EXPECT_EQ(get_u16(b, 128 + 2 * 26 + 24), 0x5678);
    EXPECT_EQ(file.size(), data0 + 5);
}

TEST(Library, ReadsBackAndFindsMembersWithoutRegardToCase) {
    LibraryWriter w;
    w.add("TSAXKG1.PCX", bytes_of("backdrop"));
    w.add("w.pcx", bytes_of("letter"));
    Library lib;
    ASSERT_EQ(lib.parse(w.build()), ok);
    ASSERT_EQ(lib.entries().size(), 2u);
    for (const char* name : {"tsaxkg1.pcx", "TsaxKg1.Pcx", "TSAXKG1.PCX"}) {
        const auto m = lib.member(name);
        EXPECT_EQ(std::string(m.begin(), m.end()), "backdrop") << name;
    }
    EXPECT_EQ(lib.find("W.PCX")->file_name(), "W.PCX");
    EXPECT_EQ(lib.find("missing.pcx"), nullptr);
    EXPECT_EQ(lib.find("tsaxkg1"), nullptr);
    EXPECT_TRUE(lib.member("nothing.gif").empty());
}

TEST(Library, OneMemberSitsAtOffset154) {
    LibraryWriter w("x", "Agent Name");
    w.add("AGENTBIO.TXT", bytes_of("bio"));
    Library lib;
    ASSERT_EQ(lib.parse(w.build()), ok);
    // With a single entry the data begins at 128 + 26 = 154.
    EXPECT_EQ(lib.entries()[0].offset, 154u);
    EXPECT_EQ(lib.header().description, "Agent Name");
}

TEST(Library, RejectsDamagedFiles) {
    LibraryWriter w;
    w.add("A.PCX", bytes_of("12345"));
    const auto good = w.build();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"short header", {good.begin(), good.begin() + 100}});
    auto bad = good;
    bad[0] = 0;
    cases.push_back({"magic", bad});
    bad = good;
    bad[94] = 200; // directory runs past the end
    cases.push_back({"entry count", bad});
    bad = good;
    // The only member starts at 154 and has 5 bytes, so the file ends at 159; a size of 6 would
    // reach 160.
    put_u32(bad, 128 + 18, 6); // size beyond the file
    cases.push_back({"member size", bad});
    bad = good;
    put_u32(bad, 128 + 14, 0xFFFFFFF0u);
    cases.push_back({"member offset", bad});
    for (const Case& c : cases) {
        Library lib;
        EXPECT_EQ(lib.parse(c.bytes), err_bad_file) << c.what;
    }
    Library lib;
    EXPECT_EQ(lib.open("/nonexistent/dir/none.gxl"), err_not_found);
}

TEST(Library, FieldsAreBoundedAndTerminated) {
    LibraryWriter w(std::string(80, 'T'), std::string(80, 'D'));
    auto file = w.build();
    // The text fields cover offsets 2 to 51 and 54 to 93. Texts of 80 characters have to be cut so
    // that the last byte of each field stays zero.
    EXPECT_EQ(file[51], 0);
    EXPECT_EQ(file[93], 0);
    // A file whose text fields have no NUL at all still reads within its fields.
    for (std::size_t i = 2; i < 94; ++i) {
        // Offsets 52 and 53 hold the 16-bit value 64 that sits between the two text fields, so
        // they are left as written.
        if (i != 52 && i != 53) {
            file[i] = 'X';
        }
    }
    Library lib;
    ASSERT_EQ(lib.parse(file), ok);
    EXPECT_EQ(lib.header().text.size(), 50u);
    EXPECT_EQ(lib.header().description.size(), 40u);
}

} // namespace
} // namespace qrv::gfx
