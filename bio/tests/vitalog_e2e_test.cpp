// The editor run as the agent runs it: the real program, headless, driven by key scripts; the
// written library, its members and AGENTBIO.DAT checked byte for byte, and the screen against
// golden pictures (QRV_UPDATE_GOLDENS=1 writes them; look at them before keeping them).
#include <gtest/gtest.h>

#include "platform/gfx/font.h"
#include "platform/gfx/library.h"
#include "platform/video/png_writer.h"
#include "tests/support/image_counts.h"
#include "tests/support/suite_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace qrv::bio {
namespace {

namespace fs = std::filesystem;
using qrv::test_support::read_file;
using qrv::test_support::write_file;

// QRV_CLOCK 2026-03-02T10:00:00 is 69a55fa0h seconds: the invented library name.
constexpr const char* kClock = "2026-03-02T10:00:00";
constexpr const char* kLibrary = "ABa55fa0.BIO";

// The kind lines of a VGA layout on the 480-line screen (cells 36, 24, 36 and 28 rows high: the
// detail holds ten lines).
const std::string kVgaKinds = "\xAE ROMABV24.GFT 330 9 631 81\r\n"
                              "\xAE ROMABV16.GFT 330 82 631 106\r\n"
                              "\xAE ROMABV24.GFT 330 124 631 196\r\n"
                              "\xAE ROMABV18.GFT 350 197 631 477\r\n";
const std::string kVgaName = "\xAF ROMABV24.GFT 330 9 631 81\r\n";
const std::string kVgaDesig = "\xAF ROMABV16.GFT 330 82 631 106\r\n";
const std::string kVgaHeading = "\xAF ROMABV24.GFT 330 124 631 196\r\n";
const std::string kVgaDetail = "\xAF ROMABV18.GFT 350 197 631 477\r\n";

struct VitalogRun : ::testing::Test {
    qrv::test_support::SuiteRun suite{"vitalog_e2e"};
    fs::path root = suite.root();
    fs::path drive = suite.drive();
    fs::path snaps = suite.snaps();
    // The files of the suite directory, without its folders.
    bool copied = static_cast<bool>(suite.copy_suite({}, [](const fs::path& name) {
        return fs::is_regular_file(qrv::test_support::suite_dir() / name);
    }));

    bool ready() const { return copied && fs::exists(drive / "vitalog"); }

    int run(const std::string& keys, const std::string& args = "") {
        suite.env().set("QRV_CLOCK", kClock);
        return suite.run("./vitalog", qrv::test_support::words(args), keys).exit_code;
    }

    qrv::gfx::Library library(const std::string& name = kLibrary) {
        qrv::gfx::Library lib;
        EXPECT_EQ(lib.open((drive / name).string()), 0) << name;
        return lib;
    }
    static std::string member(const qrv::gfx::Library& lib, const std::string& name) {
        const auto d = lib.member(name);
        return {d.begin(), d.end()};
    }
    std::string record() { return read_file(drive / "AGENTBIO.DAT"); }
    std::string sounds() { return read_file(snaps / "sound.log"); }

    // The snapshot against its golden picture, dot for dot.
    void check_picture(const std::string& snap, const std::string& golden) {
        const fs::path want_file =
            qrv::test_support::source_dir() / "bio/tests/golden" / (golden + ".png");
        const fs::path got_file = snaps / (snap + ".png");
        ASSERT_TRUE(fs::exists(got_file)) << snap;
        if (std::getenv("QRV_UPDATE_GOLDENS") != nullptr) {
            fs::copy(got_file, want_file, fs::copy_options::overwrite_existing);
            return;
        }
        EXPECT_TRUE(qrv::test_support::same_picture(qrv::video::read_png_rgb(got_file), want_file))
            << golden;
    }
};

std::string record_bytes(const std::string& path, const std::string& name) {
    std::string r(120, '\0');
    r.replace(0, path.size(), path);
    r.replace(80, name.size(), name);
    return r;
}

// Beeps in the sound log: 880 Hz lines.
int beep_count(const std::string& log) {
    std::istringstream in(log);
    int beeps = 0;
    for (std::string line; std::getline(in, line);) {
        beeps += line.rfind("880 ", 0) == 0 ? 1 : 0;
    }
    return beeps;
}

TEST_F(VitalogRun, FirstSaveCreatesTheLibraryAndRemembersIt) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    write_file(drive / "AGENTBIO.DAT", "");
    const std::string keys = "snap:start \"Pat Agent\" Tab \"CLU, ChFC\" Tab "
                             "\"Licensed since 1990.\" Enter \"Fellow.\" snap:typed Esc\n";
    ASSERT_EQ(run(keys), 0);

    EXPECT_EQ(record(), record_bytes(std::string("C:\\") + kLibrary, "Pat Agent"));
    const std::string raw = read_file(drive / kLibrary);
    ASSERT_GE(raw.size(), 154u);
    EXPECT_EQ(raw.substr(0, 2), "\x01\xCA");
    EXPECT_EQ(raw.substr(52, 2), std::string("\x40\0", 2));
    EXPECT_EQ(raw.substr(54, 40), std::string("Pat Agent") + std::string(31, '\0'));
    EXPECT_EQ(raw.substr(94, 2), std::string("\x01\0", 2));
    EXPECT_EQ(raw.substr(128, 18), std::string("\0AGENTBIO.TXT\0\x9a\0\0\0", 18));

    const std::string expected = "\xAE Pat Agent\r\n\xAE VGA  VERSION 3\r\n" + kVgaKinds +
                                 kVgaName + "Pat Agent\r\n~" + kVgaDesig + "CLU, ChFC\r\n~" +
                                 kVgaHeading + "Career\r\n~" + kVgaDetail +
                                 "Licensed since 1990.\r\n!Fellow.\r\n~";
    EXPECT_EQ(raw.substr(154), expected);
    EXPECT_EQ(member(library(), "AGENTBIO.TXT"), expected);
    // Nothing is left beside it.
    EXPECT_FALSE(fs::exists(drive / "AGENTBIO.TXT"));
    EXPECT_FALSE(fs::exists(drive / "ABa55fa0.BAK"));
    EXPECT_FALSE(fs::exists(drive / "ABa55fa0.$$$"));

    check_picture("start", "vga_start");
    check_picture("typed", "vga_typed");

    // The next start reads it back; saving unchanged writes the same text.
    ASSERT_EQ(run("snap:again Esc\n"), 0);
    check_picture("again", "vga_typed_again");
    EXPECT_EQ(member(library(), "AGENTBIO.TXT"), expected);
    EXPECT_EQ(library().entries().size(), 1u);
}

TEST_F(VitalogRun, LongTextIsStoredWithTheLinesTheFieldShowed) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    write_file(drive / "AGENTBIO.DAT", "");
    const std::string detail = "For more than twenty years I have helped families and business "
                               "owners plan for retirement, protect their income and pass on "
                               "what they have built. Supercalifragilisticexpialidocious.";
    ASSERT_EQ(run("Tab Tab \"" + detail + "\" Esc\n"), 0);
    const std::string text = member(library(), "AGENTBIO.TXT");
    const std::size_t at = text.find(kVgaDetail);
    ASSERT_NE(at, std::string::npos);
    std::string body = text.substr(at + kVgaDetail.size());
    ASSERT_GE(body.size(), 3u);
    ASSERT_EQ(body.substr(body.size() - 3), "\r\n~");
    body.resize(body.size() - 3);

    // Every stored line fits the 281 dots of the detail rectangle in its font, the next word
    // would not have fitted, and joined up again the lines give the typed text.
    qrv::gfx::Font font;
    ASSERT_EQ(font.load((drive / "ROMABV18.GFT").string()), 0);
    std::vector<std::string> lines;
    std::string joined;
    std::size_t pos = 0;
    char marker = 0;
    for (;;) {
        const std::size_t end = body.find("\r\n", pos);
        const std::string line = body.substr(pos, end == std::string::npos ? end : end - pos);
        lines.push_back(line);
        if (marker == '.') {
            joined += ' ';
        }
        joined += line;
        if (end == std::string::npos) {
            break;
        }
        marker = body[end + 2];
        EXPECT_TRUE(marker == '.' || marker == '~') << marker;
        pos = end + 3;
    }
    EXPECT_EQ(joined, detail);
    ASSERT_GE(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(font.string_width(lines[i]), 281) << lines[i];
        if (i + 1 < lines.size()) {
            const std::string next_word = lines[i + 1].substr(0, lines[i + 1].find(' '));
            EXPECT_GT(font.string_width(lines[i] + " " + next_word), 281) << lines[i];
        }
    }
}

TEST_F(VitalogRun, PagesMoveUpOverBlankOnesWhenSaved) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    write_file(drive / "AGENTBIO.DAT", "");
    // Name and designations left empty (the name comes from nowhere: there is none), detail only
    // on page 3; Up on the first line beeps.
    ASSERT_EQ(run("Up PgDn PgDn \"Rotary Club\" snap:page3 Esc\n"), 0);
    check_picture("page3", "vga_page3");
    const std::string expected = std::string("\xAE \r\n\xAE VGA  VERSION 3\r\n") + kVgaKinds +
                                 kVgaName + "\r\n~" + kVgaDesig + "\r\n~" + kVgaHeading +
                                 "Civic and \r\n!Community Activities\r\n~" + kVgaDetail +
                                 "Rotary Club\r\n~";
    EXPECT_EQ(member(library(), "AGENTBIO.TXT"), expected);
    EXPECT_NE(sounds().find("880 "), std::string::npos) << sounds();
}

TEST_F(VitalogRun, LoadedDetailsFollowTheirHeadingsAndTheNameComesFromTheRecord) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // A library whose only page is the education page, an empty name, and other members.
    const std::string old_text = "\xAE x\r\n\xAF F\r\n\r\n~\xAF F\r\nCLU\r\n~\xAF F\r\n"
                                 "\r\n!Education\r\n~\xAF F\r\nState University\r\n~";
    qrv::gfx::LibraryWriter w("Agent library", "Old");
    w.add("PHOTO.PCX", {'p', 'c', 'x'});
    w.add("AGENTBIO.TXT", std::vector<std::uint8_t>(old_text.begin(), old_text.end()));
    const auto bytes = w.build();
    write_file(drive / "AGENT.BIO", std::string(bytes.begin(), bytes.end()));
    write_file(drive / "AGENTBIO.DAT", record_bytes("C:\\AGENT.BIO", "Kim Seller"));

    ASSERT_EQ(run("snap:page1 PgDn snap:page2 End \", 1995\" Esc\n"), 0);
    check_picture("page1", "vga_loaded_page1");
    check_picture("page2", "vga_loaded_page2");
    const qrv::gfx::Library lib = library("AGENT.BIO");
    EXPECT_EQ(lib.header().text, "Agent library");
    EXPECT_EQ(lib.header().description, "Kim Seller");
    ASSERT_EQ(lib.entries().size(), 2u);
    EXPECT_EQ(member(lib, "PHOTO.PCX"), "pcx");
    EXPECT_EQ(member(lib, "AGENTBIO.TXT"),
              "\xAE Kim Seller\r\n\xAE VGA  VERSION 3\r\n" + kVgaKinds + kVgaName +
                  "Kim Seller\r\n~" + kVgaDesig + "CLU\r\n~" + kVgaHeading + "Education\r\n~" +
                  kVgaDetail + "State University, 1995\r\n~");
    EXPECT_EQ(record(), record_bytes("C:\\AGENT.BIO", "Kim Seller"));
}

TEST_F(VitalogRun, CgaEditingStoresBothLayouts) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    write_file(drive / "AGENTBIO.DAT", "");
    ASSERT_EQ(run("\"Pat Agent\" Tab Tab \"Licensed since 1990.\" snap:cga Esc\n", "cga"), 0);
    check_picture("cga", "cga_typed");
    const qrv::gfx::Library lib = library();
    ASSERT_EQ(lib.entries().size(), 2u);
    const std::string cga = member(lib, "AGENTBIO.TXT");
    const std::string vga = member(lib, "AGENTBIO.VGA");
    EXPECT_EQ(cga.substr(0, cga.find("\xAF")),
              "\xAE Pat Agent\r\n\xAE CGA  VERSION 3\r\n"
              "\xAE SANSNC20.GFT 330 4 631 40\r\n\xAE SANSNC16.GFT 330 41 631 55\r\n"
              "\xAE SANSBC16.GFT 330 62 631 90\r\n\xAE SANSNC16.GFT 350 91 631 189\r\n");
    // (The CGA detail holds the seven lines of 14 rows that its legend offers.) The VGA copy is
    // laid out for the 480-line screen it is shown on.
    EXPECT_EQ(vga, "\xAE Pat Agent\r\n\xAE VGA  VERSION 3\r\n" + kVgaKinds + kVgaName +
                       "Pat Agent\r\n~" + kVgaDesig + "\r\n~" + kVgaHeading + "Career\r\n~" +
                       kVgaDetail + "Licensed since 1990.\r\n~");
    // The data order: the VGA copy was added last, so it comes first.
    EXPECT_LT(lib.find("AGENTBIO.VGA")->offset, lib.find("AGENTBIO.TXT")->offset);
}

TEST_F(VitalogRun, ErrorBoxesEndWithCodeThreeAndLeaveTheLibraryAlone) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // A missing font.
    fs::rename(drive / "ROMABV18.GFT", drive / "ROMABV18.OLD");
    EXPECT_EQ(run("snap:nofont Esc\n"), 3);
    check_picture("nofont", "vga_no_font");
    fs::rename(drive / "ROMABV18.OLD", drive / "ROMABV18.GFT");

    // A library file of that name that is no library: the text written is kept beside it.
    write_file(drive / "AGENT.BIO", std::string(300, 'z'));
    write_file(drive / "AGENTBIO.DAT", record_bytes("C:\\AGENT.BIO", "Kim"));
    EXPECT_EQ(run("\"Kim Seller\" Esc snap:update Esc\n"), 3);
    EXPECT_EQ(read_file(drive / "AGENT.BIO"), std::string(300, 'z'));
    EXPECT_NE(read_file(drive / "AGENTBIO.TXT").find("Kim Seller"), std::string::npos);
    EXPECT_EQ(record(), record_bytes("C:\\AGENT.BIO", "Kim"));
}

TEST_F(VitalogRun, DamagedFilesGiveTheirOwnBoxes) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // A damaged help picture: its box, then editing goes on and saves; the box still makes the
    // run end with code 3.
    const std::string picture = read_file(drive / "BIOVHELP.PCX");
    write_file(drive / "BIOVHELP.PCX", std::string(200, '\x0A'));
    EXPECT_EQ(run("snap:badpicture Enter \"Pat\" Esc\n"), 3);
    check_picture("badpicture", "vga_bad_help_box");
    EXPECT_TRUE(fs::exists(drive / kLibrary));
    write_file(drive / "BIOVHELP.PCX", picture);

    // A damaged font: its box, and the program ends without saving.
    fs::remove(drive / kLibrary);
    write_file(drive / "ROMABV16.GFT", "QGFT damaged");
    EXPECT_EQ(run("snap:badfont Enter\n"), 3);
    check_picture("badfont", "vga_bad_font_box");
    EXPECT_FALSE(fs::exists(drive / kLibrary));
}

TEST_F(VitalogRun, MissingHelpPictureIsReportedAndEditingGoesOn) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    fs::remove(drive / "BIOVHELP.PCX");
    // Saved, but the error box makes the exit code 3.
    EXPECT_EQ(run("snap:box Enter snap:after \"Pat\" Esc\n"), 3);
    check_picture("box", "vga_no_help_box");
    check_picture("after", "vga_no_help");
    // No AGENTBIO.DAT: it is made, so that the library is remembered.
    EXPECT_TRUE(fs::exists(drive / kLibrary));
    EXPECT_NE(record().find(kLibrary), std::string::npos) << record();
}

TEST_F(VitalogRun, HelpPagesAndFieldLimits) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    write_file(drive / "AGENTBIO.DAT", "");
    // Help: PgUp on the first screen beeps, two PgDn reach the last screen, a third beeps.
    // Then the name field: Enter, Enter refused on its last line.
    const std::string keys = "F1 PgUp PgDn PgDn snap:help3 PgDn Esc "
                             "\"Pat\" Enter \"Agent\" Enter snap:name Esc\n";
    ASSERT_EQ(run(keys), 0);
    check_picture("help3", "vga_help_last");
    EXPECT_EQ(beep_count(sounds()), 3);
    // With every detail empty only the name and the designations are stored.
    EXPECT_EQ(member(library(), "AGENTBIO.TXT"), "\xAE PatAgent\r\n\xAE VGA  VERSION 3\r\n" +
                                                     kVgaKinds + kVgaName + "Pat\r\n!Agent\r\n~" +
                                                     kVgaDesig + "\r\n~");
}

TEST_F(VitalogRun, SectionAndPageKeysGoWhereTheyShouldAndBeepAtTheEnds) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    write_file(drive / "AGENTBIO.DAT", "");
    // Refused: Tab on the detail, Shift-Tab on the name, PgUp on page 1, Shift-Tab on page 2,
    // PgDn on page 4.
    const std::string keys = "\"N\" Tab \"D\" Tab \"1\" Tab S-Tab \"d\" S-Tab \"n\" S-Tab PgUp "
                             "PgDn \"2\" S-Tab PgDn \"3\" PgDn \"4\" PgDn PgUp PgUp PgUp \"x\" "
                             "Esc\n";
    ASSERT_EQ(run(keys), 0);
    EXPECT_EQ(beep_count(sounds()), 5);
    EXPECT_EQ(member(library(), "AGENTBIO.TXT"),
              "\xAE nN\r\n\xAE VGA  VERSION 3\r\n" + kVgaKinds + kVgaName + "nN\r\n~" + kVgaDesig +
                  "dD\r\n~" + kVgaHeading + "Career\r\n~" + kVgaDetail + "x1\r\n~" + kVgaHeading +
                  "Education\r\n~" + kVgaDetail + "2\r\n~" + kVgaHeading +
                  "Civic and \r\n!Community Activities\r\n~" + kVgaDetail + "3\r\n~" + kVgaHeading +
                  "What You Can\r\n!Expect From Me\r\n~" + kVgaDetail + "4\r\n~");
}

TEST_F(VitalogRun, AFileThatCannotBeCreatedIsReported) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    write_file(drive / "AGENTBIO.DAT", "");
    fs::create_directory(drive / "AGENTBIO.TXT");
    EXPECT_EQ(run("\"Pat\" Esc snap:write Enter\n"), 3);
    check_picture("write", "vga_write_error");
    EXPECT_FALSE(fs::exists(drive / kLibrary));
    EXPECT_EQ(record(), "");
}

TEST_F(VitalogRun, CgaHelpShowsEighteenLinesAScreen) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // 69 lines: screens from lines 0, 18, 36 and 54; a fourth PgDn beeps.
    ASSERT_EQ(run("F1 snap:help1 PgDn PgDn PgDn snap:help4 PgDn Esc snap:back Esc\n", "CGA"), 0);
    check_picture("help1", "cga_help_first");
    check_picture("help4", "cga_help_last");
    check_picture("back", "cga_after_help");
    EXPECT_EQ(beep_count(sounds()), 1);
}

} // namespace
} // namespace qrv::bio
