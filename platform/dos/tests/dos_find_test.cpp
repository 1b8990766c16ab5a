// Find-first/find-next: attributes, order, aliases, time and size fields.
#include "platform/dos/dos_dir.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_find.h"
#include "platform/dos/tests/temp_tree.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

using qrv::dos_test::TempTree;

// Joins the names with single spaces in the order found, so one comparison checks both contents
// and order. No records give an empty string, as the volume row expects.
std::string names(const std::vector<qrv::dos::FindRecord>& recs) {
    std::string out;
    for (const auto& r : recs) {
        if (!out.empty()) {
            out += ' ';
        }
        out += r.name_view();
    }
    return out;
}

// A directory with one entry of every kind.
void populate(const TempTree& t) {
    // The sizes differ so that records can be told apart. A leading dot makes a file hidden, a
    // pipe counts as a system file, and the dangling link must appear in none of the results.
    t.file(t.c() / "dir" / "alpha.txt", "12345");
    t.file(t.c() / "dir" / "Beta.TXT", "1");
    t.file(t.c() / "dir" / "readme");
    t.file(t.c() / "dir" / ".hidden");
    // Becomes AVERYL~1.TEX: spaces are dropped, six letters are kept before ~1, and the extension
    // is cut to three.
    t.file(t.c() / "dir" / "a very long name.text");
    t.dir(t.c() / "dir" / "sub");
    ::mkfifo((t.c() / "dir" / "pipe").c_str(), 0644);
    ::symlink("nowhere", (t.c() / "dir" / "dangling").c_str());
}

// Search attributes widen a search. Plain files are found with 0, and directory, hidden or system
// add entries of that kind; read-only and archive add nothing, and volume alone finds nothing.
TEST(DosFind, AttributeAndPatternRules) {
    TempTree t;
    populate(t);
    struct Case {
        const char* pattern;
        std::uint8_t attrib;
        const char* expected;
    };
    // Widening does not bypass the pattern: *.TXT with the directory bit lists neither SUB nor the
    // dot entries, since their names do not match. A name without wildcards, even an alias, works
    // as a pattern for one file.
    const Case cases[] = {
        {"C:\\DIR\\*.*", 0, "ALPHA.TXT AVERYL~1.TEX BETA.TXT README"},
        {"C:\\DIR\\*.*", qrv::dos::attr_read_only | qrv::dos::attr_archive,
         "ALPHA.TXT AVERYL~1.TEX BETA.TXT README"},
        {"C:\\DIR\\*.*", qrv::dos::attr_directory,
         ". .. ALPHA.TXT AVERYL~1.TEX BETA.TXT README SUB"},
        {"C:\\DIR\\*.*", qrv::dos::attr_hidden, "ALPHA.TXT AVERYL~1.TEX BETA.TXT HIDDEN~1 README"},
        {"C:\\DIR\\*.*", qrv::dos::attr_system, "ALPHA.TXT AVERYL~1.TEX BETA.TXT PIPE README"},
        {"C:\\DIR\\*", qrv::dos::attr_directory, ". .. README SUB"},
        {"C:\\DIR\\*.TXT", qrv::dos::attr_directory, "ALPHA.TXT BETA.TXT"},
        {"c:\\dir\\b*.t?t", 0, "BETA.TXT"},
        {"C:\\DIR\\AVERYL~1.TEX", 0, "AVERYL~1.TEX"},
        {"C:\\DIR\\README", 0, "README"},
        {"C:\\*.*", qrv::dos::attr_directory, "DIR"}, // no "." or ".." at a root
        {"C:\\DIR\\*.*", qrv::dos::attr_volume, ""},
    };
    for (const auto& c : cases) {
        // The attribute is printed as an int because a std::uint8_t would come out as a character.
        EXPECT_EQ(names(qrv::dos::find_all(c.pattern, c.attrib)), c.expected)
            << c.pattern << " attrib " << int(c.attrib);
    }
}

// Sets a known time and mode on the host and checks how they arrive in the packed DOS fields.
TEST(DosFind, RecordFields) {
    TempTree t;
    populate(t);
    ::chmod((t.c() / "dir" / "readme").c_str(), 0444);
    // 1999-12-31 23:59:58 local time.
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so 99 and 11 mean December 1999.
    tm.tm_year = 99;
    tm.tm_mon = 11;
    tm.tm_mday = 31;
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 58;
    // A negative value lets mktime work out whether daylight saving applies. Records hold local
    // time, so the result is the same in every time zone.
    tm.tm_isdst = -1;
    std::time_t when = std::mktime(&tm);
    timeval tv[2] = {{when, 0}, {when, 0}};
    ::utimes((t.c() / "dir" / "alpha.txt").c_str(), tv);

    // The directory bit is needed to get SUB and ".." into the results checked below.
    auto recs = qrv::dos::find_all("C:\\DIR\\*.*", qrv::dos::attr_directory);
    std::map<std::string, qrv::dos::FindRecord> by_name;
    for (const auto& r : recs) {
        by_name[std::string(r.name_view())] = r;
    }
    const auto& alpha = by_name.at("ALPHA.TXT");
    EXPECT_EQ(alpha.attrib, qrv::dos::attr_archive);
    EXPECT_EQ(alpha.size, 5u);
    // The year counts from 1980, so 1999 is 19: 19 * 512 + 12 * 32 + 31 = 10143.
    EXPECT_EQ(alpha.date, (19 << 9) | (12 << 5) | 31);
    // Seconds are stored in steps of two, so 58 becomes 29: 23 * 2048 + 59 * 32 + 29 = 49021.
    EXPECT_EQ(alpha.time, (23 << 11) | (59 << 5) | 29);
    EXPECT_EQ(by_name.at("README").attrib, qrv::dos::attr_archive | qrv::dos::attr_read_only);
    EXPECT_EQ(by_name.at("SUB").attrib, qrv::dos::attr_directory);
    EXPECT_EQ(by_name.at("SUB").size, 0u);
    EXPECT_EQ(by_name.at("..").attrib, qrv::dos::attr_directory);
    // The name is followed by a zero byte, so it can also be read as a C string.
    EXPECT_EQ(alpha.name[alpha.name_view().size()], '\0');
}

// DOS dates run from 1980 to 2107, with seven bits for the year. Times outside are moved to the
// nearest end: the first is 1 January 1980 at midnight, the last 31 December 2107 at 23:59:58.
TEST(DosFind, DateAndTimeWordsAreClamped) {
    EXPECT_EQ(qrv::dos::dos_date(0), (0 << 9) | (1 << 5) | 1); // 1970: before DOS dates
    EXPECT_EQ(qrv::dos::dos_time(0), 0);
    std::int64_t far_future = 5000000000LL; // the year 2128
    EXPECT_EQ(qrv::dos::dos_date(far_future), (127 << 9) | (12 << 5) | 31);
    EXPECT_EQ(qrv::dos::dos_time(far_future), (23 << 11) | (59 << 5) | 29);
}

TEST(DosFind, SizesAreCutTo32Bits) {
    TempTree t;
    t.file(t.c() / "big.dat");
    // The size is 4 GB plus 5 bytes. Keeping only the low 32 bits would report 5, while the record
    // must hold the largest value instead.
    ASSERT_EQ(::truncate((t.c() / "big.dat").c_str(), 0x100000005LL), 0); // sparse
    auto recs = qrv::dos::find_all("C:\\BIG.DAT", 0);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].size, 0xFFFFFFFFu);
}

// One Finder is used throughout: first starts a search, next continues it, and a further first
// starts over even after the previous search ran out or failed.
TEST(DosFind, FirstNextAndErrors) {
    TempTree t;
    populate(t);
    qrv::dos::Finder f;
    qrv::dos::FindRecord r;
    ASSERT_TRUE(f.first("C:\\DIR\\*.TXT", 0, r));
    EXPECT_EQ(r.name_view(), "ALPHA.TXT");
    EXPECT_TRUE(qrv::dos::last_error().ok());
    ASSERT_TRUE(f.next(r));
    EXPECT_EQ(r.name_view(), "BETA.TXT");
    // The end of the list is reported as an error, so a caller has to look at the code to tell it
    // from a real failure.
    EXPECT_FALSE(f.next(r));
    EXPECT_EQ(qrv::dos::last_error().code, qrv::dos::err_no_more_files);
    EXPECT_EQ(qrv::dos::last_error().runtime_errno, qrv::dos::rt_enoent);

    struct Case {
        const char* pattern;
        std::uint16_t code;
    };
    // A pattern that matches nothing gives no more files, not file not found, provided the
    // directory exists. A: is a known drive without a medium, whereas Q: is no drive at all.
    const Case cases[] = {
        {"C:\\DIR\\*.XYZ", qrv::dos::err_no_more_files},
        {"C:\\NODIR\\*.*", qrv::dos::err_path_not_found},
        {"C:\\DIR\\README\\*.*", qrv::dos::err_path_not_found},
        {"Q:\\*.*", qrv::dos::err_invalid_drive},
        {"A:\\*.*", qrv::dos::err_drive_not_ready},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(f.first(c.pattern, 0, r)) << c.pattern;
        EXPECT_EQ(qrv::dos::last_error().code, c.code) << c.pattern;
    }
}

TEST(DosFind, OrderIsStableAndFoundNamesOpen) {
    TempTree t;
    // Each file contains its own name, so the two with nearly equal long names differ in size, 19
    // and 21 bytes.
    for (const char* n : {"zeta.dat", "Alpha long name.dat", "mid.dat", "alpha long name 2.dat"}) {
        t.file(t.c() / "w" / n, n);
    }
    auto a = qrv::dos::find_all("C:\\W\\*.DAT", 0);
    auto b = qrv::dos::find_all("C:\\W\\*.DAT", 0);
    // Whole records are compared, so a change in order or in an alias between two searches would
    // show.
    EXPECT_EQ(a, b);
    EXPECT_EQ(names(a), "ALPHAL~1.DAT ALPHAL~2.DAT MID.DAT ZETA.DAT");
    for (const auto& r : a) {
        std::string path = "C:\\W\\" + std::string(r.name_view());
        qrv::dos::File f = qrv::dos::open(path, qrv::dos::Access::read);
        ASSERT_TRUE(f) << path;
        // Opening by alias must lead to the file the alias was made for; a swap of ALPHAL~1 and
        // ALPHAL~2 would show as 19 against 21 bytes.
        EXPECT_EQ(f.size(), static_cast<std::int64_t>(r.size)) << path;
    }
}

} // namespace
