/*
 * Exercises the directory scan, both hand-off imports, the newest-file and companion loaders and
 * the picker filters on real files in temporary directories. Fixture writers produce the files,
 * and each carries its own face amount or benefit, so that the loaded value tells which file was
 * chosen. File times are set explicitly where age decides, and the current time is a fixed number,
 * which makes the renamed files predictable. Several tests map the directory to drive H so that
 * the DOS path branch is taken too.
 */
#include <gtest/gtest.h>

#include "lib/trap/trap.h"
#include "platform/dos/dos_drives.h"
#include "source/fixtures/illustration_writers.h"
#include "source/fixtures/mapped_drive.h"
#include "source/fixtures/sample_case.h"
#include "source/fixtures/temp_dir.h"
#include "source/handoff/dir_scan.h"
#include "source/handoff/handoff_import.h"
#include "source/handoff/illustration_pickers.h"
#include "source/handoff/newest_loaders.h"
#include "source/illustration/ilx_format.h"
#include "source/illustration/load_by_extension.h"

namespace qrv {
namespace {

using fixtures::MappedDrive;
using fixtures::TempDir;

// File times are given in seconds, so multiples of kDay put files on different DOS dates.
constexpr long kDay = 24 * 3600;
// Its eight hexadecimal digits are the stem of the first unique name tried, hence the 2B3C4D5E
// names expected below.
constexpr std::uint32_t kNow = 0x2B3C4D5E;

// The face amount serves as a marker: after an import it shows which of several files was read.
PolicyIllustration life_with_face(std::int32_t face, int age = 45) {
    PolicyIllustration p = fixtures::sample_life(age);
    p.FaceAmount = face;
    return p;
}

// Expected lists below are written in name order, digits before letters, because the scan returns
// its entries sorted by name.
std::vector<std::string> names_in(const TempDir& dir) {
    std::vector<std::string> names;
    for (const DirEntry& e : scan_directory(dir.dir(), "*.*")) {
        names.push_back(e.name);
    }
    return names;
}

// The table covers the split into name and extension: "ASD" alone is a stem with an empty
// extension and fails "*.ASD", while "NOEXT" passes "*.*". In "C_AUTO_C.?S?" each question mark
// stands for one character, here the A and the T of AST.
TEST(DirScan, WildcardsAndDosTimes) {
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {{"*.ASD", "c_auto_c.asd", true}, {"*.ASD", "X.AST", false},
                 {"*.*", "NOEXT", true},          {"C_AUTO_C.?S?", "C_AUTO_C.AST", true},
                 {"*.ASD", "ASD", false},         {"A*.I*", "ABC.ILX", true},
                 {"A*.I*", "BAC.ILX", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(dos_wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    }
    TempDir dir;
    dir.write("A.ILX", "x");
    dir.set_time("A.ILX", 13 * 3600 + 14 * 60 + 16); // 2026-01-01 13:14:16
    // The lookup ignores case, but the entry returned keeps the spelling of the directory.
    const auto e = find_entry(dir.dir(), "a.ilx");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->name, "A.ILX");
    EXPECT_EQ(e->date, ((2026 - 1980) << 9) | (1 << 5) | 1);
    // DOS time counts in steps of two seconds, so 16 seconds are stored as 8.
    EXPECT_EQ(e->time, (13 << 11) | (14 << 5) | 8);
}

// The ILX file is a day newer, so it is loaded and the ASD file is only renamed. Both can take the
// stem of kNow because their extensions differ.
TEST(HandoffPolicy, TheNewestIsLoadedAndEveryOneIsRenamed) {
    TempDir dir;
    dir.write("C_AUTO_C.ILX", ill_encode_ilx(life_with_face(111), false));
    dir.write("C_AUTO_C.ASD", fixtures::asd_policy_file(life_with_face(222)));
    dir.set_time("C_AUTO_C.ILX", 10 * kDay);
    dir.set_time("C_AUTO_C.ASD", 9 * kDay);
    PolicyIllustration p;
    p.Directory.set(dir.dir());
    const HandoffPolicyResult r = ill_import_handoff_policy(p, "", kNow);
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(p.FaceAmount, 111);
    EXPECT_EQ(p.FileName.view(), "2B3C4D5E.ILX");
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"2B3C4D5E.ASD", "2B3C4D5E.ILX"}));
    // Nothing is imported twice: the next start finds no hand-off file.
    PolicyIllustration again;
    again.Directory.set(dir.dir());
    // The file name must be set here: with an empty one and no hand-off file left, the import
    // would fall back to the newest illustration and load a renamed file again.
    again.FileName.set("2B3C4D5E.ILX");
    EXPECT_FALSE(ill_import_handoff_policy(again, "", kNow + 5).loaded);
}

// The files are written in the reverse of the preferred order, so a result that followed creation
// order would show. Without an ASD file the AST file comes first in the tie, which gives face
// amount 222.
TEST(HandoffPolicy, EqualTimesPreferTheOrderAsdAstIlxAdt) {
    TempDir dir;
    dir.write("C_AUTO_C.ADT", fixtures::adt_file(life_with_face(444), 0));
    dir.write("C_AUTO_C.ILX", ill_encode_ilx(life_with_face(333), false));
    dir.write("C_AUTO_C.AST", fixtures::ast_policy_file(life_with_face(222)));
    for (const char* name : {"C_AUTO_C.ADT", "C_AUTO_C.ILX", "C_AUTO_C.AST"}) {
        dir.set_time(name, 10 * kDay);
    }
    PolicyIllustration p;
    p.Directory.set(dir.dir());
    ASSERT_TRUE(ill_import_handoff_policy(p, "", kNow).loaded);
    EXPECT_EQ(p.FaceAmount, 222);
    EXPECT_EQ(p.FileName.view(), "2B3C4D5E.AST");
}

// Covers a newer file that fails, a file that loads and an older one in a single run. AST and ADT
// share the newest time and are tried first, in that order, which is also the order in the notice.
// ILX then loads, and ASD, a day older, is renamed without being loaded.
TEST(HandoffPolicy, FilesThatLoadAsNothingKeepTheirNamesAndAreNamedInOneBox) {
    TempDir dir;
    dir.write("C_AUTO_C.AST", "not an illustration");
    dir.write("C_AUTO_C.ADT", "not one either");
    dir.write("C_AUTO_C.ILX", ill_encode_ilx(life_with_face(333), false));
    dir.write("C_AUTO_C.ASD", fixtures::asd_policy_file(life_with_face(222)));
    dir.set_time("C_AUTO_C.AST", 10 * kDay);
    dir.set_time("C_AUTO_C.ADT", 10 * kDay);
    dir.set_time("C_AUTO_C.ILX", 9 * kDay);
    dir.set_time("C_AUTO_C.ASD", 8 * kDay);
    PolicyIllustration p = life_with_face(1);
    p.Directory.set(dir.dir());
    const HandoffPolicyResult r = ill_import_handoff_policy(p, "", kNow);
    // The newest that loads is taken; the older one is renamed so that it never comes back.
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(p.FaceAmount, 333);
    EXPECT_EQ(p.FileName.view(), "2B3C4D5E.ILX");
    ASSERT_TRUE(r.notice.has_value());
    EXPECT_EQ(r.notice->text, kHandoffUnreadableText);
    EXPECT_EQ(r.notice->detail, "C_AUTO_C.AST, .ADT");
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"2B3C4D5E.ASD", "2B3C4D5E.ILX",
                                                       "C_AUTO_C.ADT", "C_AUTO_C.AST"}));
    // Nothing that loads is left, so the next start names the same two files and loads none.
    PolicyIllustration again = life_with_face(2);
    again.Directory.set(dir.dir());
    again.FileName.set("2B3C4D5E.ILX");
    // The two unreadable files still count as hand-off files, so no fallback load takes place. The
    // face amount of 2 checked below shows that the record was left alone.
    const HandoffPolicyResult next = ill_import_handoff_policy(again, "", kNow + 5);
    EXPECT_FALSE(next.loaded);
    ASSERT_TRUE(next.notice.has_value());
    EXPECT_EQ(next.notice->detail, "C_AUTO_C.AST, .ADT");
    EXPECT_EQ(again.FaceAmount, 2);
}

// The name for kNow is occupied, so the next second is used: 0x2B3C4D5E + 1 gives 2B3C4D5F.
// Reading the old file back proves that its contents were not overwritten.
TEST(HandoffPolicy, ATakenUniqueNameIsNeverReplaced) {
    TempDir dir;
    dir.write("2B3C4D5E.ILX", "someone else's file");
    dir.write("C_AUTO_C.ILX", ill_encode_ilx(life_with_face(333), false));
    PolicyIllustration p;
    p.Directory.set(dir.dir());
    ASSERT_TRUE(ill_import_handoff_policy(p, "", kNow).loaded);
    EXPECT_EQ(p.FileName.view(), "2B3C4D5F.ILX");
    EXPECT_EQ(dir.read("2B3C4D5E.ILX"), "someone else's file");
    EXPECT_FALSE(dir.exists("C_AUTO_C.ILX"));
}

// Without hand-off files the outcome depends on whether the case already names an illustration.
// The text file is the newest of all, which shows that a file that does not load is passed over in
// favour of the next newest.
TEST(HandoffPolicy, WithoutHandoffFiles) {
    TempDir dir;
    const MappedDrive drive('H', dir.dir());
    dir.write("OLD.ILX", ill_encode_ilx(life_with_face(100), false));
    dir.write("NEW.AST", fixtures::ast_policy_file(life_with_face(200)));
    dir.write("NEWEST.TXT", "not loadable");
    dir.set_time("OLD.ILX", 1 * kDay);
    dir.set_time("NEW.AST", 2 * kDay);
    dir.set_time("NEWEST.TXT", 3 * kDay);
    // An illustration already named: nothing is loaded.
    PolicyIllustration named = life_with_face(5);
    named.Directory.set(drive.dir());
    named.FileName.set("OLD.ILX");
    // A file name that is already set blocks the fallback, although NEW.AST is newer than the file
    // named.
    EXPECT_FALSE(ill_import_handoff_policy(named, "", kNow).loaded);
    EXPECT_EQ(named.FaceAmount, 5);
    // None named: the newest file that loads.
    PolicyIllustration p;
    p.Directory.set(drive.dir());
    ASSERT_TRUE(ill_import_handoff_policy(p, "", kNow).loaded);
    EXPECT_EQ(p.FaceAmount, 200);
    EXPECT_EQ(p.FileName.view(), "NEW.AST");
    EXPECT_EQ(p.Directory.view(), drive.dir());
    // The data directory stands in for an empty Directory.
    PolicyIllustration q;
    // The record q has no directory, so the second argument is the only place the loader can look.
    ASSERT_TRUE(ill_load_newest_policy(q, drive.dir()));
    EXPECT_EQ(q.FileName.view(), "NEW.AST");
    EXPECT_EQ(names_in(dir).size(), 3u); // nothing renamed
}

// Gives a life illustration with its directory and file name set; the companion tests compare its
// insured and age with those in the other files.
CaseIllustrations case_in(const MappedDrive& drive) {
    CaseIllustrations c;
    c.life = fixtures::sample_life(45);
    c.life.Directory.set(drive.dir());
    c.life.FileName.set("LIFE.ILX");
    return c;
}

// The age enters through the sample life and the name is then overwritten, so tests can vary
// either one alone. The monthly benefit marks the file.
std::vector<std::uint8_t> disability_of(const std::string& insured, int age, std::int32_t benefit) {
    PolicyIllustration life = fixtures::sample_life(age);
    life.Client.Name.set(insured);
    DisabilityBlock block = fixtures::sample_disability();
    block.MonthlyBenefit = benefit;
    return fixtures::old_asd_disability_file(life, block);
}

// Builds the long-term-care counterpart, with the daily benefit as the marker that shows which
// file was loaded.
LtcIllustration ltc_of(const std::string& insured, int age, std::int32_t daily) {
    ClientBlock client = fixtures::sample_life(age).Client;
    client.Name.set(insured);
    LtcIllustration l = fixtures::sample_ltc(client);
    l.Block.DailyBenefit = daily;
    return l;
}

// For each kind the newest files are the wrong ones: DI_AGE has another age, DI_WHO and LTC_WHO
// another insured. The expected files spell the name in other letter case, and DI_NEW adds a
// trailing blank, so the comparison has to ignore both. The long-term-care candidates come in both
// AST and ASD format and compete by time alone.
TEST(Companions, TheNewestOfTheSameInsuredAndAge) {
    TempDir dir;
    const MappedDrive drive('H', dir.dir());
    dir.write("LIFE.ILX", ill_encode_ilx(fixtures::sample_life(45), false));
    dir.write("DI_OLD.ASD", disability_of("John Q. Sample", 45, 1000));
    dir.write("DI_NEW.ASD", disability_of("JOHN Q. SAMPLE ", 45, 2000));
    dir.write("DI_AGE.ASD", disability_of("John Q. Sample", 46, 3000));
    dir.write("DI_WHO.ASD", disability_of("Jane Other", 45, 4000));
    dir.write("LTC_OLD.AST", fixtures::ast_ltc_file(ltc_of("John Q. Sample", 45, 100)));
    dir.write("LTC_NEW.ASD", fixtures::asd_ltc_file(ltc_of("john q. sample", 45, 200)));
    dir.write("LTC_WHO.ASD", fixtures::asd_ltc_file(ltc_of("Jane Other", 45, 300)));
    // Times are day numbers and are multiplied by kDay below; a number used in both groups does no
    // harm, since each kind is chosen separately.
    const struct {
        const char* name;
        long time;
    } times[] = {{"DI_OLD.ASD", 1},  {"DI_NEW.ASD", 2},  {"DI_AGE.ASD", 3}, {"DI_WHO.ASD", 4},
                 {"LTC_OLD.AST", 1}, {"LTC_NEW.ASD", 2}, {"LTC_WHO.ASD", 3}};
    for (const auto& t : times) {
        dir.set_time(t.name, t.time * kDay);
    }
    CaseIllustrations c = case_in(drive);
    ill_load_companions(c);
    EXPECT_EQ(c.disability.block().MonthlyBenefit, 2000);
    EXPECT_EQ(c.disability.file_name(), "DI_NEW.ASD");
    EXPECT_EQ(c.disability.directory(), drive.dir());
    EXPECT_EQ(c.ltc.Block.DailyBenefit, 200);
    EXPECT_EQ(c.ltc_file_name.view(), "LTC_NEW.ASD");
    EXPECT_EQ(c.ltc_directory.view(), drive.dir());
}

// The only candidate has the right name but the wrong age. Whole records are compared with a copy
// taken before the call, so a partly filled record would fail the test as well.
TEST(Companions, NoneFoundChangesNothing) {
    TempDir dir;
    const MappedDrive drive('H', dir.dir());
    dir.write("DI_AGE.ASD", disability_of("John Q. Sample", 50, 3000));
    CaseIllustrations c = case_in(drive);
    c.disability.set_file_name("KEEP");
    c.ltc_file_name.set("KEEP.AST");
    const CaseIllustrations before = c;
    ill_load_companions(c);
    EXPECT_EQ(c.disability, before.disability);
    EXPECT_EQ(c.ltc, before.ltc);
    EXPECT_EQ(c.ltc_file_name, before.ltc_file_name);
}

// A and B share the same time and B is written first, yet A must win because the listing is in
// name order. C is newer but was issued at age 44 and is left out.
TEST(NewestLoaders, DisabilityTiesGoToTheFirstListed) {
    TempDir dir;
    const MappedDrive drive('H', dir.dir());
    dir.write("B.ASD", disability_of("X", 45, 2000));
    dir.write("A.ASD", disability_of("Y", 45, 1000));
    dir.write("C.ASD", disability_of("Z", 44, 3000));
    dir.set_time("A.ASD", 5 * kDay);
    dir.set_time("B.ASD", 5 * kDay);
    dir.set_time("C.ASD", 6 * kDay);
    DisabilityIllustration d;
    ASSERT_TRUE(ill_load_newest_disability(d, 45, drive.dir()));
    EXPECT_EQ(d.block().MonthlyBenefit, 1000);
    EXPECT_EQ(d.file_name(), "A.ASD");
    DisabilityIllustration none;
    // No file has issue age 30, and the record must still equal a default one after the failed
    // search.
    EXPECT_FALSE(ill_load_newest_disability(none, 30, drive.dir()));
    EXPECT_EQ(none, DisabilityIllustration{});
}

// C is the newest but has issue age 50. A and B share a date, and A is 60 seconds later, well
// above the two-second step of DOS time, so the time field decides.
TEST(NewestLoaders, LongTermCareOfTheLifeIssueAge) {
    TempDir dir;
    const MappedDrive drive('H', dir.dir());
    dir.write("A.AST", fixtures::ast_ltc_file(ltc_of("X", 45, 100)));
    dir.write("B.ASD", fixtures::asd_ltc_file(ltc_of("X", 45, 200)));
    dir.write("C.ASD", fixtures::asd_ltc_file(ltc_of("X", 50, 300)));
    dir.set_time("A.AST", 3 * kDay + 60);
    dir.set_time("B.ASD", 3 * kDay);
    dir.set_time("C.ASD", 4 * kDay);
    CaseIllustrations c;
    c.life = fixtures::sample_life(45);
    ASSERT_TRUE(ill_load_newest_ltc(c, drive.dir()));
    EXPECT_EQ(c.ltc.Block.DailyBenefit, 100); // the same date, the later time
    EXPECT_EQ(c.ltc_file_name.view(), "A.AST");
    EXPECT_EQ(c.ltc_directory.view(), drive.dir());
}

// Checks which files each filter accepts, how the surrounding scope changes the answer, and how
// the comparison functions order two entries.
TEST(IllustrationPickers, FiltersQualifyAndTheOrderIsNewestFirst) {
    TempDir dir;
    const MappedDrive drive('H', dir.dir());
    dir.write("LIFE.ILX", ill_encode_ilx(fixtures::sample_life(45), false));
    dir.write("DI.ASD", disability_of("John Q. Sample", 45, 1000));
    dir.write("LTC.AST", fixtures::ast_ltc_file(ltc_of("John Q. Sample", 45, 100)));
    dir.write("JUNK.ASD", "not an illustration");
    // Only the path is filled in, so the filters have to find out from the file itself what it
    // holds.
    const auto node_for = [&](const char* name) {
        PickNode n;
        n.path = drive.dir() + name;
        return n;
    };
    // The scope supplies the issue age and insured that the filters compare with; the name is in
    // lower case to show that case does not matter.
    const IllPickScope scope({45, "john q. sample"});
    // The last four columns say which filters accept the file. A companion is a disability or
    // long-term-care file, so the life illustration scores 0 there, as do the unreadable and the
    // missing file.
    const struct {
        const char* name;
        int policy, disability, ltc, companion;
    } cases[] = {{"LIFE.ILX", 1, 0, 0, 0},
                 {"DI.ASD", 0, 1, 0, 1},
                 {"LTC.AST", 0, 0, 1, 1},
                 {"JUNK.ASD", 0, 0, 0, 0},
                 {"MISSING.ASD", 0, 0, 0, 0}};
    for (const auto& c : cases) {
        PickNode n = node_for(c.name);
        EXPECT_EQ(ill_policy_kind_filter(&n) != 0, c.policy != 0) << c.name;
        EXPECT_EQ(ill_disability_age_filter(&n) != 0, c.disability != 0) << c.name;
        EXPECT_EQ(ill_ltc_age_filter(&n) != 0, c.ltc != 0) << c.name;
        EXPECT_EQ(ill_companion_filter(&n) != 0, c.companion != 0) << c.name;
    }
    PickNode di = node_for("DI.ASD");
    ASSERT_TRUE(ill_companion_filter(&di));
    // The key is asked for after the filter has accepted the node; it must report the kind of file
    // and the issue age found in it.
    ASSERT_NE(ill_companion_key(&di), nullptr);
    EXPECT_EQ(ill_companion_key(&di)->kinds, kCompanionDisability);
    EXPECT_EQ(ill_companion_key(&di)->issue_age, 45);
    {
        // A nested scope replaces the context while it lives. With age 46 the same file is
        // refused, and after the block the outer age of 45 applies again.
        const IllPickScope other({46, "John Q. Sample"});
        EXPECT_FALSE(ill_disability_age_filter(&di));
        EXPECT_FALSE(ill_companion_filter(&di)) << "another issue age";
    }
    EXPECT_TRUE(ill_disability_age_filter(&di)) << "the context comes back with the scope";

    // Every filter rejects the list's empty entry.
    PickNode empty;
    EXPECT_FALSE(ill_policy_kind_filter(&empty));
    EXPECT_FALSE(ill_disability_age_filter(&empty));
    EXPECT_FALSE(ill_ltc_age_filter(&empty));
    EXPECT_FALSE(ill_companion_filter(&empty));

    // Later date first, within a date later time first, equal times keep their order.
    const auto at = [](std::uint16_t date, std::uint16_t time) {
        PickNode n;
        n.find.date = date;
        n.find.time = time;
        return n;
    };
    // A positive result means that b goes before a. The last pair guards the unsigned comparison:
    // 0x8000 is later than 0x7FFF, but as signed 16-bit numbers it would be negative and the order
    // would turn round.
    const struct {
        PickNode a, b;
        bool b_first;
    } orders[] = {{at(10, 5), at(11, 0), true},  {at(11, 0), at(10, 5), false},
                  {at(10, 5), at(10, 6), true},  {at(10, 6), at(10, 5), false},
                  {at(10, 5), at(10, 5), false}, {at(0x8000, 0), at(0x7FFF, 0xFFFF), false}};
    for (const auto& o : orders) {
        // All four comparison functions have to agree on the same order, so each pair is put to
        // every one of them.
        for (const auto compare : {ill_newest_compare, ill_policy_newest_compare,
                                   ill_disability_newest_compare, ill_companion_compare}) {
            EXPECT_EQ(compare(&o.a, &o.b) > 0, o.b_first)
                << o.a.find.date << "/" << o.a.find.time << " " << o.b.find.date << "/"
                << o.b.find.time;
        }
    }
}

// The picker keeps its list and description in global variables. A list on display must still be
// there, unchanged, after a newest-file load, so the loader may neither free it nor leave its own
// in its place.
TEST(NewestLoaders, AListThePickerHoldsSurvivesALoad) {
    TempDir dir;
    const MappedDrive drive('H', dir.dir());
    dir.write("A.ILX", ill_encode_ilx(life_with_face(100), false));
    PickNode* shown = pick_new_node();
    ASSERT_NE(shown, nullptr);
    shown->path = "C:\\SHOWN.ILX";
    g_pick_list = shown;
    const PickDesc desc;
    g_pick_desc = &desc;
    PolicyIllustration p;
    ASSERT_TRUE(ill_load_newest_policy(p, drive.dir()));
    EXPECT_EQ(p.FaceAmount, 100);
    ASSERT_EQ(g_pick_list, shown);
    EXPECT_EQ(g_pick_list->path, "C:\\SHOWN.ILX");
    EXPECT_EQ(g_pick_list->next, nullptr);
    EXPECT_EQ(g_pick_desc, &desc);
    // g_pick_desc points at a local of this test, so the picker state is reset before that local
    // goes away.
    g_picker_state.reset();
}

// At equal times ASD is tried before ILX. It fails as a life illustration, is recognised as a
// disability file and keeps its name, and only then does ILX load. The disability import that
// follows still finds C_AUTO_C.ASD and renames it.
TEST(HandoffPolicy, ATieWithTheDisabilityHandOffLoadsBothAndLeavesNoneBehind) {
    TempDir dir;
    dir.write("C_AUTO_C.ILX", ill_encode_ilx(life_with_face(333), false));
    dir.write("C_AUTO_C.ASD", disability_of("John Q. Sample", 45, 2500));
    dir.set_time("C_AUTO_C.ILX", 10 * kDay);
    dir.set_time("C_AUTO_C.ASD", 10 * kDay);
    CaseIllustrations c;
    c.life.Directory.set(dir.dir());
    c.disability.set_directory(dir.dir());
    const HandoffPolicyResult r = ill_import_handoff_policy(c.life, "", kNow);
    ASSERT_TRUE(r.loaded);
    EXPECT_FALSE(r.notice.has_value()) << "a disability file is not a file that loads as nothing";
    EXPECT_EQ(c.life.FaceAmount, 333);
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"2B3C4D5E.ILX", "C_AUTO_C.ASD"}));
    std::int16_t destination = 1;
    // No path search is needed, since the disability directory is already set and is used first.
    ill_import_handoff_disability(c, destination, nullptr, "C:\\SUITE\\", "", kNow);
    EXPECT_EQ(c.disability.block().MonthlyBenefit, 2500);
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"2B3C4D5E.ASD", "2B3C4D5E.ILX"}));
}

// Destination 5 lies above the limit of 3 and becomes 1. The recorded file name has no extension,
// while the file on disk keeps its own.
TEST(HandoffDisability, RenamesLoadsAndResetsTheDestination) {
    TempDir dir;
    dir.write("C_AUTO_C.ASD", disability_of("John Q. Sample", 45, 2500));
    CaseIllustrations c;
    c.life = fixtures::sample_life(45);
    c.disability.set_directory(dir.dir());
    std::int16_t destination = 5;
    ill_import_handoff_disability(c, destination, nullptr, "C:\\SUITE\\", "", kNow);
    EXPECT_EQ(destination, 1);
    EXPECT_EQ(c.disability.file_name(), "2B3C4D5E");
    EXPECT_EQ(c.disability.block().MonthlyBenefit, 2500);
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"2B3C4D5E.ASD"}));
    std::int16_t printer = 3;
    // The hand-off file is gone by now, so this call loads nothing and only shows that 3, the
    // highest value allowed, is kept.
    ill_import_handoff_disability(c, printer, nullptr, "C:\\SUITE\\", "", kNow);
    EXPECT_EQ(printer, 3);
}

// With no directory in the case the search is called, and its answer becomes the case's disability
// directory. The import does not ask, so the template arrives without the final U.
TEST(HandoffDisability, TheDirectoryComesFromThePathSearch) {
    TempDir dir;
    dir.write("C_AUTO_C.ASD", disability_of("John Q. Sample", 45, 2500));
    std::string asked_template;
    const PathSearch search = [&](std::string_view file, std::string_view templ,
                                  std::string_view what) -> std::optional<std::string> {
        asked_template = std::string(templ);
        EXPECT_EQ(file, "C_AUTO_C.ASD");
        EXPECT_EQ(what, "Illustration File");
        return dir.dir();
    };
    CaseIllustrations c;
    std::int16_t destination = 0;
    ill_import_handoff_disability(c, destination, search, "C:\\SUITE\\", "", kNow);
    EXPECT_EQ(asked_template, "EWQCBA");
    EXPECT_EQ(c.disability.directory(), dir.dir());
    EXPECT_EQ(c.disability.block().MonthlyBenefit, 2500);

    const PathSearch nothing = [](std::string_view, std::string_view, std::string_view) {
        return std::optional<std::string>();
    };
    CaseIllustrations d;
    std::string path;
    // Asking and finding nothing returns false but still sets a default on the program's drive:
    // "E:\QRV\" leads to "E:\VORAND\".
    EXPECT_FALSE(ill_find_illustration_dir(d, "C_AUTO_C.ASD", path, true, nothing, "E:\\QRV\\"));
    EXPECT_EQ(d.disability.directory(), "E:\\VORAND\\");
}

// The abort is raised from inside the path search, before any file is touched. The disability
// record must be unchanged and the trap depth back at its earlier value, which shows that the
// recovery scope was closed. The destination is still corrected from 4 to 1, because that happens
// first.
TEST(HandoffDisability, AnAbortOnTheWayEndsTheImportAndTheProgramGoesOn) {
    const PathSearch aborting = [](std::string_view, std::string_view,
                                   std::string_view) -> std::optional<std::string> {
        trap_abort(); // "Drive not ready" answered with an abort
    };
    CaseIllustrations c;
    c.disability.set_file_name("KEEP");
    const DisabilityIllustration before = c.disability;
    const int depth = trap_depth();
    std::int16_t destination = 4;
    ill_import_handoff_disability(c, destination, aborting, "C:\\SUITE\\", "", kNow);
    EXPECT_EQ(c.disability, before);
    EXPECT_EQ(destination, 1);
    EXPECT_EQ(trap_depth(), depth);
}

// Runs the life import and the newest-file loader on a DOS directory, where names come from the
// DOS search and can differ from those on the host. The hand-off file is in lower case on disk and
// is found all the same.
TEST(DosPaths, TheImportersWorkOnDosDirectories) {
    TempDir dir;
    dos::DriveConfig drives;
    drives.roots[7] = dir.dir(); // H:
    dos::configure(drives);
    dir.write("c_auto_c.ilx", ill_encode_ilx(life_with_face(333), false));
    PolicyIllustration p;
    p.Directory.set("H:\\");
    ASSERT_TRUE(ill_import_handoff_policy(p, "", kNow).loaded);
    EXPECT_EQ(p.FaceAmount, 333);
    EXPECT_EQ(p.FileName.view(), "2B3C4D5E.ILX");
    EXPECT_TRUE(dir.exists("2B3C4D5E.ILX"));
    EXPECT_FALSE(dir.exists("c_auto_c.ilx"));

    // A host name that is no DOS name is listed and loaded under its short alias.
    dir.write("policy for sample.ast", fixtures::ast_policy_file(life_with_face(444)));
    dir.set_time("2B3C4D5E.ILX", 1 * kDay);
    // Dated a day after the file renamed above, so that the one with the long name is the newest.
    dir.set_time("policy for sample.ast", 2 * kDay);
    PolicyIllustration q;
    q.Directory.set("h:\\");
    ASSERT_TRUE(ill_load_newest_policy(q, ""));
    EXPECT_EQ(q.FaceAmount, 444);
    // Twelve characters is the length of a full DOS name, eight plus the dot plus three; the tilde
    // marks a generated alias.
    EXPECT_LE(q.FileName.view().size(), 12u);
    EXPECT_NE(q.FileName.view().find('~'), std::string_view::npos);
    PolicyIllustration again;
    // The recorded alias has to work as a file name by itself, or the illustration could not be
    // opened again later.
    EXPECT_TRUE(ill_load_by_extension("H:\\" + q.FileName.str(), again, Messages::Show));
    EXPECT_EQ(again.FaceAmount, 444);
    // The drive table is shared by the whole process, so the configuration from the environment is
    // put back for the tests that follow.
    dos::configure(dos::config_from_environment());
}

} // namespace
} // namespace qrv
