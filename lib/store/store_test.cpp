/*
 * Exercises the store end to end: byte images of DATA.QRV are built by hand, written to the
 * sandbox's data file, run through opening, loading, deleting and saving, and the disk is then
 * compared with an expected image. The builders at the top describe the layout independently of
 * the store's own encoder, so a layout change must be made here as well. Tests share the store's
 * globals (open handle, config, error number) and steer it with application hooks and injected
 * faults. A run that ends the program is caught by `ends_program`, after which the error box lines
 * tell which code was raised. The open handle holds the directory lock, so it has to be closed
 * before a test can open the file again.
 */
#include "lib/store/store.h"
#include "lib/store/store_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
#include <thread>

namespace qrv {
namespace {

// Copies the characters without a closing NUL, so a 7-character tag fills bytes 4 to 10 and leaves
// the month at 11 alone. Nothing is bounds-checked: the buffer must already reach `off` plus the
// length of the text.
void put_text(Bytes& b, std::size_t off, const char* t) {
    std::memcpy(&b[off], t, std::strlen(t));
}

// A record: header (total, second, tag, month, year) and a data part filled with `fill`.
Bytes record(const char* tag, std::uint16_t total, std::uint16_t second, std::uint8_t fill,
             std::uint16_t month = 3, std::uint16_t year = 2001) {
    Bytes r(std::max<std::size_t>(total, 15), fill); // a header even for a total below 15
    // The total is stored as given even when the buffer was made longer. A total of 14 yields 15
    // bytes that claim to be 14, which is how the tests build a record below the header size.
    put_u16(r, 0, total);
    put_u16(r, 2, second);
    put_text(r, 4, tag);
    put_u16(r, 11, month);
    put_u16(r, 13, year);
    return r;
}

// The terminator has a total of 0 and stops after the tag, without month and year, so it takes 11
// bytes (kRecordWalkSize) and not the 15 of a full header.
Bytes terminator() {
    Bytes t(11, 0);
    put_text(t, 4, "QRVENDF");
    return t;
}

// The ClientConfig of a new file, spelled out byte by byte: colour adapter, December 2026.
Bytes fresh_config() {
    // Bytes not set below stay zero and are compared too, so a new non-zero default in the config
    // shows up as a difference until it is added here. The date must match the one the store takes
    // for today in these tests.
    Bytes c(869, 0);
    put_u16(c, 0, 869);
    put_u16(c, 2, 691);
    put_text(c, 4, "QRVCLNT");
    put_u16(c, 11, 12);
    put_u16(c, 13, 2026);
    put_u16(c, 471, 1);    // display type: colour
    put_u16(c, 475, 0x07); // colour_screen
    put_u16(c, 477, 0x07); // colour_backdrop
    for (std::size_t off : {479u, 481u, 483u, 485u, 487u, 489u, 517u})
        put_u16(c, off, 0x70);
    put_u16(c, 519, 0x5F);
    put_u16(c, 491, 1); // created
    return c;
}

// Lays the parts end to end with nothing between them. A record therefore starts where the totals
// before it add up to: the first one after ClientConfig is at 869.
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// "" when equal, else where the first difference is: failures read as one line.
std::string diff(const Bytes& got, const Bytes& want) {
    if (got == want)
        return "";
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i])
        ++i;
    std::string d = "sizes " + std::to_string(got.size()) + "/" + std::to_string(want.size()) +
                    ", first difference at " + std::to_string(i);
    // When one side is only a longer copy of the other, `i` stops at the shorter size and there
    // are no two bytes to show. 880 bytes against their own first 869 give "sizes 880/869, first
    // difference at 869".
    if (i < got.size() && i < want.size())
        d += ": " + std::to_string(got[i]) + " vs " + std::to_string(want[i]);
    return d;
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own sandbox.
// Globals that a test changes itself outlive that object unless something puts them back.
class StoreTest : public ::testing::Test {
protected:
    StoreSandbox box;
};

TEST_F(StoreTest, MissingFileIsCreatedFresh) {
    store_open();
    const Bytes expected = join({fresh_config(), terminator()});
    // 869 bytes of ClientConfig and 11 of terminator. The size is asserted first, so a file of the
    // wrong length stops the test here.
    ASSERT_EQ(box.data().size(), 880u);
    EXPECT_EQ(diff(box.data(), expected), "");
    EXPECT_TRUE(box.ui.log.empty()) << "a missing file is created silently";
    EXPECT_EQ(g_config.display_type, DISPLAY_COLOR);
    EXPECT_EQ(g_store_path, "C:\\DATA.QRV");
}

TEST_F(StoreTest, MonochromeAdapterGetsDisplayType0) {
    g_mono = 1;
    store_open();
    Bytes expected = join({fresh_config(), terminator()});
    put_u16(expected, 471, 0);
    EXPECT_EQ(diff(box.data(), expected), "");
    // The adapter flag is a global, so it is put back for the tests that follow. The check above
    // is an EXPECT, which carries on after a failure and so still reaches this line.
    g_mono = 0;
}

TEST_F(StoreTest, DamagedFileIsKeptAsBackupAndRebuilt) {
    // Ten bytes are one short of the 11 that a walk reads for each header, so not even the first
    // record can be recognised.
    const Bytes ten(10, 0xAB);
    const Bytes older(3, 1);
    // Swaps the last letter of the backup's name for a 1, which turns DATA.BAK into DATA.BA1.
    const std::string ba1 = box.backup_file().substr(0, box.backup_file().size() - 1) + "1";
    write_host_file(box.data_file(), ten);
    write_host_file(box.backup_file(), older); // the older backup moves on to DATA.BA1
    write_host_file(ba1, Bytes(2, 9));         // and replaces the oldest
    store_open();
    EXPECT_EQ(diff(box.data(), join({fresh_config(), terminator()})), "");
    EXPECT_EQ(read_host_file(box.backup_file()), ten);
    EXPECT_EQ(read_host_file(ba1), older);
    EXPECT_EQ(box.ui.texts(), (std::vector<std::string>{"1,3:DATA.QRV was damaged and is rebuilt.",
                                                        "2,3:The old file is kept as DATA.BAK.",
                                                        "3,3:Press any key to resume operation."}));
}

// Every kind of damage the start-up walk must catch.
TEST_F(StoreTest, DamagedChainsAreRebuilt) {
    const Bytes cfg = fresh_config();
    Bytes wrong_first = cfg;
    // Only the stored total changes. The record still takes 869 bytes, so the terminator is where
    // it belongs and the wrong number itself has to be noticed.
    put_u16(wrong_first, 0, 868);
    Bytes wrong_first_tag = cfg;
    put_text(wrong_first_tag, 4, "QRVCLNX");
    Bytes bad_end = terminator();
    put_text(bad_end, 4, "QRVENDX");
    Bytes short_total = record("QRV0D90", 14, 0, 0);
    Bytes long_total = record("QRV0D90", 67, 46, 0);
    // The file has 869 + 67 + 11 = 947 bytes. As a signed 16-bit number 40000 is 40000 - 65536 =
    // -25536, so a walk that used signed totals would step backwards instead of seeing an end past
    // the file.
    put_u16(long_total, 0, 40000); // beyond the file (negative as a signed number)
    Bytes cut_terminator = terminator();
    cut_terminator.pop_back();
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"first record of another length", join({wrong_first, terminator()})},
        {"first record of another tag", join({wrong_first_tag, terminator()})},
        {"no terminator", cfg},
        {"terminator with another tag", join({cfg, bad_end})},
        {"tag not beginning with QRV", join({cfg, record("XRV0D90", 20, 5, 0), terminator()})},
        {"total below the header size", join({cfg, short_total, terminator()})},
        {"total beyond the end", join({cfg, long_total, terminator()})},
        {"terminator cut short", join({cfg, cut_terminator})},
        {"empty file", Bytes()},
    };
    // The cases share one directory, so each rebuild replaces the backup of the case before it,
    // and the backup has to equal the current case's bytes. A file of zero bytes counts as damaged
    // and raises a message, unlike a missing file, which is created silently.
    for (const auto& c : cases) {
        write_host_file(box.data_file(), c.file);
        box.ui.log.clear();
        store_open();
        EXPECT_EQ(diff(box.data(), join({fresh_config(), terminator()})), "") << c.what;
        EXPECT_EQ(read_host_file(box.backup_file()), c.file) << c.what;
        EXPECT_FALSE(box.ui.log.empty()) << c.what;
    }
}

TEST_F(StoreTest, OldVersionIsWrittenBackAs691AndOtherBytesKept) {
    Bytes cfg(869, 0);
    // Gives neighbouring bytes different values, so that a field read or written at the wrong
    // offset does not go unnoticed. The header is left out and filled in below.
    for (std::size_t i = 15; i < cfg.size(); ++i)
        cfg[i] = static_cast<std::uint8_t>(i * 13 + 1);
    put_u16(cfg, 0, 869);
    put_u16(cfg, 2, 600);
    put_text(cfg, 4, "QRVCLNT");
    put_u16(cfg, 11, 1);
    put_u16(cfg, 13, 1999);
    // Text fields end in NUL in a file this program wrote.
    for (std::size_t end : {90u, 166u, 242u, 318u, 394u, 470u, 553u, 679u, 705u})
        cfg[end] = 0;
    // A non-zero colour word marks the colours as set. With zero here the defaults could be filled
    // in, and the comparison of untouched bytes would no longer hold.
    put_u16(cfg, 475, 0x1B); // colours set: defaults leave them alone
    const Bytes rec = record("QRV0D90", 67, 46, 0x5A);
    write_host_file(box.data_file(), join({cfg, rec, terminator()}));

    store_open();
    EXPECT_EQ(g_config.header.second, 691);
    store_save();
    // The save may change three header words of the config: the version from 600 to 691, and the
    // month and year. The record behind it keeps its own date of March 2001, since no save hook is
    // set to rewrite it.
    Bytes expected = join({cfg, rec, terminator()});
    put_u16(expected, 2, 691);
    put_u16(expected, 11, 12);
    put_u16(expected, 13, 2026);
    EXPECT_EQ(diff(box.data(), expected), "");
}

TEST_F(StoreTest, NewerVersionIsKept) {
    Bytes cfg = fresh_config();
    // 700 is above the 691 that this program writes. Raising old versions must not turn into
    // lowering newer ones.
    put_u16(cfg, 2, 700);
    write_host_file(box.data_file(), join({cfg, terminator()}));
    store_open();
    EXPECT_EQ(g_config.header.second, 700);
}

TEST_F(StoreTest, RecordOfAnotherLengthIsReplaced) {
    // The stored record has 60 bytes and the program asks for 67, so it cannot be overwritten in
    // place. It is deleted, the 81-byte record behind it moves from 929 down to 869, and the new
    // one goes in at 950, ahead of the terminator.
    const Bytes old_rec = record("QRV0D90", 60, 45, 0x11);
    const Bytes other = record("QRV001T", 81, 66, 0x22);
    write_host_file(box.data_file(), join({fresh_config(), old_rec, other, terminator()}));
    Bytes buffer = record("QRV0D90", 67, 0, 0x33, 7, 2020);
    int result = -1;
    store_set_app_hooks({[&](int drive, StoreFile&) {
                             EXPECT_EQ(drive, 3); // C: with 1 = A:
                             result = store_load_or_create("QRV0D90", buffer, 67, 46, drive);
                         },
                         nullptr});
    store_open();
    // 1 reports that a record was written, whereas loading an existing one of the right length
    // gives 0.
    EXPECT_EQ(result, 1);
    // The new record carries the month and year the buffer held when it was written: those of
    // the old record, whose header was read into it.
    const Bytes appended = record("QRV0D90", 67, 46, 0x33, 3, 2001);
    EXPECT_EQ(diff(box.data(), join({fresh_config(), other, appended, terminator()})), "");
    // In memory the buffer carries today's date.
    EXPECT_EQ(get_u16(buffer, 11), 12);
    EXPECT_EQ(get_u16(buffer, 13), 2026);
}

TEST_F(StoreTest, RecordOfTheSameLengthIsLoadedWithItsSecondWord) {
    // The second word is 99 although the caller asks for 46. The length alone decides whether a
    // record is loaded or replaced, and the stored word wins over the argument.
    const Bytes rec = record("QRV0D90", 67, 99, 0x44);
    const Bytes file = join({fresh_config(), rec, terminator()});
    write_host_file(box.data_file(), file);
    Bytes buffer(67, 0);
    int result = -1;
    store_set_app_hooks({[&](int drive, StoreFile& f) {
                             result = store_load_or_create("QRV0D90", buffer, 67, 46, drive);
                             EXPECT_EQ(f.tell(), 869); // back at the record start
                         },
                         nullptr});
    store_open();
    EXPECT_EQ(result, 0);
    Bytes expected = rec;
    // Today's date goes only into the buffer in memory. The file keeps March 2001 until a save
    // writes the record again.
    put_u16(expected, 11, 12);
    put_u16(expected, 13, 2026);
    EXPECT_EQ(buffer, expected);
    EXPECT_EQ(get_u16(buffer, 2), 99);
    EXPECT_EQ(box.data(), file); // loading changes nothing on disk
}

TEST_F(StoreTest, DeletingTheOnlyRecordLeavesConfigAndTerminator) {
    write_host_file(box.data_file(),
                    join({fresh_config(), record("QRV0D90", 67, 46, 1), terminator()}));
    ASSERT_TRUE(store_open_file());
    EXPECT_EQ(store_delete("QRV0D90"), 1);
    // Deleting an absent record is no error: it returns 0 and leaves the chain as it is.
    EXPECT_EQ(store_delete("QRV0D90"), 0);
    store_close(311);
    EXPECT_EQ(diff(box.data(), join({fresh_config(), terminator()})), "");
}

// A tail longer than the copy buffer is moved in pieces.
TEST_F(StoreTest, DeleteMovesALongTail) {
    const Bytes big = record("QRVdrvr", 3000, 2985, 0x77, 0, 0);
    Bytes big_varied = big;
    // Byte i holds i modulo 256, so a tail moved to a wrong place shows up unless it is off by a
    // multiple of 256. The 0x77 fill alone would hide such a shift inside the data.
    for (std::size_t i = 15; i < big_varied.size(); ++i)
        big_varied[i] = static_cast<std::uint8_t>(i);
    write_host_file(box.data_file(),
                    join({fresh_config(), record("QRV0D90", 67, 46, 1), big_varied, terminator()}));
    ASSERT_TRUE(store_open_file());
    EXPECT_EQ(store_find("QRVdrvr"), 869 + 67);
    EXPECT_EQ(store_delete("QRV0D90"), 1);
    EXPECT_EQ(store_find("QRVdrvr"), 869);
    EXPECT_EQ(store_find("QRV0D80"), -1);
    // The search for the absent QRV0D80 has walked the whole chain, and a failed search leaves the
    // position at the start of the terminator, here 3869.
    EXPECT_EQ(g_store_handle.tell(), 869 + 3000); // at the terminator
    store_close(311);
    EXPECT_EQ(diff(box.data(), join({fresh_config(), big_varied, terminator()})), "");
}

TEST_F(StoreTest, SaveWritesConfigAndCallsTheHookAtTheRecord) {
    write_host_file(box.data_file(),
                    join({fresh_config(), record("QRV001T", 81, 66, 0), terminator()}));
    store_set_app_hooks({nullptr, [](StoreFile& f) {
                             // The search also moves the file to the record it finds, so the write
                             // below needs no seek of its own. It must write exactly the record's
                             // 81 bytes, or it would run into the terminator.
                             const std::int32_t at = store_find("QRV001T");
                             ASSERT_EQ(at, 869);
                             const Bytes rec = record("QRV001T", 81, 66, 0xEE, 12, 2026);
                             f.write(rec.data(), rec.size());
                         }});
    store_open();
    config_set_text(g_config.cover[0], "Agent Name");
    store_save();
    Bytes cfg = fresh_config();
    // The first cover text lies directly behind the 15-byte header, so text set in memory has to
    // come out at offset 15 of the file.
    put_text(cfg, 15, "Agent Name");
    EXPECT_EQ(
        diff(box.data(), join({cfg, record("QRV001T", 81, 66, 0xEE, 12, 2026), terminator()})), "");
}

// A save hook's rewrite replaces its record in place and writes nothing for a record that is
// not in the file.
TEST_F(StoreTest, RewriteReplacesARecordInPlaceAndSkipsAnAbsentOne) {
    write_host_file(box.data_file(),
                    join({fresh_config(), record("QRV001T", 81, 66, 0), terminator()}));
    store_set_app_hooks({nullptr, [](StoreFile& f) {
                             store_rewrite(f, "QRV001T", record("QRV001T", 81, 66, 0xEE, 12, 2026));
                             store_rewrite(f, "QRV0D90", record("QRV0D90", 67, 46, 0x55));
                         }});
    store_open();
    store_save();
    EXPECT_EQ(diff(box.data(),
                   join({fresh_config(), record("QRV001T", 81, 66, 0xEE, 12, 2026), terminator()})),
              "");
}

TEST_F(StoreTest, ShortOfSpaceRefusesTheRecordAndKeepsTheFile) {
    const Bytes file = join({fresh_config(), terminator()});
    write_host_file(box.data_file(), file);
    StoreFaults faults;
    faults.free_space = 67 + 15; // one byte short of total + 16
    store_set_faults(faults);
    Bytes buffer(67, 0);
    store_set_app_hooks(
        {[&](int drive, StoreFile&) { store_load_or_create("QRV0D90", buffer, 67, 46, drive); },
         nullptr});
    EXPECT_TRUE(ends_program([] { store_open(); }));
    EXPECT_EQ(box.ui.texts(),
              (std::vector<std::string>{"1,3:Insufficient disk space.  Press any key to",
                                        "2,3:return to operating system.", "3,3:Error code: 152"}));
    EXPECT_EQ(box.data(), file);
    // The handle must be closed even when the error ends the program, because an open one would
    // keep the directory locked against the second attempt below.
    EXPECT_FALSE(g_store_handle.is_open());

    // The space needed is the record's total plus 16, so 82 bytes are refused and 83 are enough.
    // The hook is still set and the file unchanged, so this run tries the same record again.
    faults.free_space = 67 + 16; // exactly enough
    store_set_faults(faults);
    EXPECT_FALSE(ends_program([] { store_open(); }));
}

// Every error code, each from an injected failure; codes from 200 keep the file as DATA.BAK.
TEST_F(StoreTest, ErrorCodesFromInjectedFailures) {
    const Bytes sound = join({fresh_config(), record("QRV0D90", 67, 46, 1), terminator()});
    const Bytes bad_tag = join({fresh_config(), record("XRV0D90", 67, 46, 1), terminator()});
    Bytes past_end_rec = record("QRV0D90", 67, 46, 1);
    put_u16(past_end_rec, 0, 2000);
    const Bytes past_end = join({fresh_config(), past_end_rec, terminator()});
    Bytes buffer(67, 0);
    auto load = [&] { store_load_or_create("QRV0D90", buffer, 67, 46, 3); };
    auto load_new = [&] { store_load_or_create("QRV0D80", buffer, 67, 46, 3); };
    // Wraps an operation that expects an open file, so that the file is opened first. The inner
    // lambda keeps its own copy of `fn`, because it runs long after this call has returned.
    // `store_open` and `store_save` open the file themselves and go into the table unwrapped.
    auto opened = [](const std::function<void()>& fn) {
        return [fn] {
            ASSERT_TRUE(store_open_file());
            fn();
        };
    };
    struct Case {
        int code;
        Bytes file; // empty: no file
        StoreFaults faults;
        std::function<void()> run;
    };
    // Builds a fault set with a single field changed, so each row shows just the failure it
    // injects. What a call number hits depends on the operation: the third read gives 151 while
    // loading the record but 206 while deleting it.
    auto f = [](auto set) {
        StoreFaults x;
        set(x);
        return x;
    };
    const std::vector<Case> cases = {
        {151, sound, f([](StoreFaults& x) { x.read = 3; }), opened(load)},
        {151, sound, f([](StoreFaults& x) { x.read = 4; }), opened(load)},
        {153, sound, f([](StoreFaults& x) { x.write = 1; }), opened(load_new)},
        {153, sound, f([](StoreFaults& x) { x.commit_fail = 1; }), opened(load_new)},
        {157, sound, f([](StoreFaults& x) { x.write = 2; }), opened(load_new)},
        {158, sound, f([](StoreFaults& x) { x.write = 3; }), opened(load_new)},
        {190, {}, f([](StoreFaults& x) { x.commit_fail = 1; }), store_open},
        {190, sound, f([](StoreFaults& x) { x.open = true; }), store_open},
        {201, {}, f([](StoreFaults& x) { x.write = 1; }), store_open},
        {202, {}, f([](StoreFaults& x) { x.write = 2; }), store_open},
        {203, {}, f([](StoreFaults& x) { x.write = 3; }), store_open},
        {204, sound, f([](StoreFaults& x) { x.stat = true; }), store_open},
        {205, sound, f([](StoreFaults& x) { x.seek = 2; }), opened(load)},
        {206, past_end, {}, opened(load)},
        {206, sound, f([](StoreFaults& x) { x.read = 3; }),
         opened([] { store_delete("QRV0D90"); })},
        {207, bad_tag, {}, opened(load)},
        {300, {}, {}, store_save},
        {300, sound, f([](StoreFaults& x) { x.open = true; }), store_save},
        {301, sound, f([](StoreFaults& x) { x.seek = 1; }), store_save},
        {302, sound, f([](StoreFaults& x) { x.write = 1; }), store_save},
        {302, sound, f([](StoreFaults& x) { x.commit_fail = 1; }), store_save},
        {303, sound, f([](StoreFaults& x) { x.seek = 3; }), store_save},
        {304, past_end, {}, store_save},
        {305, bad_tag, {}, store_save},
        {310, sound, f([](StoreFaults& x) { x.seek = 5; }),
         opened([] { store_delete("QRV0D90"); })},
        {311, sound, f([](StoreFaults& x) { x.write = 1; }),
         opened([] { store_delete("QRV0D90"); })},
        {311, sound, f([](StoreFaults& x) { x.commit_fail = 1; }),
         opened([] { store_delete("QRV0D90"); })},
    };
    // Both files are removed first, so a backup found afterwards can only come from the case at
    // hand.
    for (const Case& c : cases) {
        ::unlink(box.data_file().c_str());
        ::unlink(box.backup_file().c_str());
        if (!c.file.empty())
            write_host_file(box.data_file(), c.file);
        store_set_faults(c.faults);
        box.ui.log.clear();
        g_rt_errno = 0;
        EXPECT_TRUE(ends_program(c.run)) << c.code;
        // The faults are cleared before the checks, so that none stays armed while the results are
        // examined.
        store_set_faults({});
        const auto texts = box.ui.texts();
        ASSERT_EQ(texts.size(), 3u) << c.code;
        EXPECT_EQ(texts[1], "2,3:return to operating system.") << c.code;
        // Only a file found damaged becomes the backup; a failed write leaves it in place.
        const bool damaged = c.code == 204 || c.code == 205 || c.code == 206 || c.code == 207 ||
                             c.code == 303 || c.code == 304 || c.code == 305;
        // The group of damage codes decides, not the number being above 200: 302, 310 and 311
        // leave the file where it is. 204 moves even a sound file away, since its directory entry
        // could not be read. Where there was no file, there is nothing to keep.
        const bool backup = damaged && !c.file.empty() && !c.faults.open;
        const std::string code_line =
            "3,3:Error code: " + std::to_string(c.code) + (backup ? "  (kept as DATA.BAK)" : "");
        EXPECT_EQ(texts[2], code_line);
        EXPECT_FALSE(g_store_handle.is_open()) << c.code;
        if (c.file.empty()) {
            // A creation that fails midway must leave no partial data file behind.
            EXPECT_TRUE(box.data().empty()) << c.code;
        } else if (backup) {
            EXPECT_FALSE(store_host_exists(box.data_file())) << c.code;
            EXPECT_EQ(read_host_file(box.backup_file()), c.file) << c.code;
        } else {
            EXPECT_EQ(box.data(), c.file) << c.code << ": the file stays as it was";
            EXPECT_FALSE(store_host_exists(box.backup_file())) << c.code;
        }
    }
}

TEST_F(StoreTest, CodesBelow100ReturnToTheCaller) {
    // Error number 2 selects the wording about an invalid file or directory. The box waits for a
    // key and returns, so its text speaks of resuming and not of the operating system.
    g_rt_errno = 2;
    EXPECT_FALSE(ends_program([] { store_fatal(50); }));
    EXPECT_EQ(box.ui.log, (std::vector<std::string>{
                              "open", "1,3:Invalid file or directory.  Press any key to",
                              "2,3:resume operation.", "3,3:Error code: 50", "key", "close"}));
}

TEST_F(StoreTest, ReadOnlyFileIsNeitherDeletedNorRebuilt) {
    // Also for root, who could write it: no write bit is the read-only attribute.
    const Bytes ten(10, 0x01);
    write_host_file(box.data_file(), ten);
    ::chmod(box.data_file().c_str(), 0444);
    EXPECT_TRUE(ends_program([] { store_open(); }));
    EXPECT_EQ(box.data(), ten);
    EXPECT_FALSE(store_host_exists(box.backup_file()));
    EXPECT_EQ(box.ui.texts().at(0), "1,3:Invalid or read-only file.  Press any key to");
    EXPECT_EQ(box.ui.texts().at(2), "3,3:Error code: 190");
}

TEST_F(StoreTest, SecondOpenWhileLockedIsRefused) {
    write_host_file(box.data_file(), join({fresh_config(), terminator()}));
    ASSERT_TRUE(store_open_file());
    StoreFile other;
    // The lock belongs to one opening of the directory and not to the process, so a second
    // StoreFile in the same program is kept out just as another program would be.
    EXPECT_EQ(other.open(box.data_file()), StoreFile::OpenResult::unwritable);
    store_close(302);
    EXPECT_EQ(other.open(box.data_file()), StoreFile::OpenResult::ok);
    // Another program holds the file: start-up neither rebuilds nor renames it.
    const Bytes before = box.data();
    EXPECT_TRUE(ends_program([] { store_open(); }));
    EXPECT_EQ(box.data(), before);
    EXPECT_FALSE(store_host_exists(box.backup_file()));
    EXPECT_EQ(box.ui.texts().at(2), "3,3:Error code: 190");
    // StoreFile declares no destructor, so the lock goes only with an explicit close. Without it
    // the directory would stay locked after `other` is gone.
    other.close();
}

// Holds the data directory's lock the way another running program does.
struct OtherProgram {
    int fd;
    explicit OtherProgram(const std::string& dir)
        : fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        // LOCK_NB makes a lock that is already taken fail the test at once instead of hanging it.
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    // May be called twice: the waiting test releases from its thread and the destructor calls it
    // again. Setting `fd` to -1 keeps the second call from closing a descriptor number that may
    // have been reused meanwhile.
    void release() {
        if (fd >= 0) {
            ::flock(fd, LOCK_UN);
            ::close(fd);
            fd = -1;
        }
    }
    ~OtherProgram() { release(); }
};

TEST_F(StoreTest, AnotherProgramsLockIsWaitedFor) {
    write_host_file(box.data_file(), join({fresh_config(), terminator()}));
    store_set_lock_wait(std::chrono::milliseconds(5000));
    OtherProgram other(box.dir);
    // The other program appends its record and lets go while this one waits.
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The record is added before the lock is let go. A store that read the bytes first and
        // waited afterwards would write its old copy back and lose QRV0D80.
        write_host_file(box.data_file(),
                        join({fresh_config(), record("QRV0D80", 20, 5, 7), terminator()}));
        other.release();
    });
    Bytes buffer(67, 0);
    store_set_app_hooks(
        {[&](int, StoreFile&) { store_load_or_create("QRV0D90", buffer, 67, 46, 3); }, nullptr});
    EXPECT_FALSE(ends_program([] { store_open(); }));
    // The thread uses `other` and must have ended before that object is destroyed. Destroying a
    // thread that can still be joined would also terminate the test program.
    t.join();
    const Bytes data = box.data();
    const std::string text(data.begin(), data.end());
    EXPECT_NE(text.find("QRV0D80"), std::string::npos) << "the other program's record was lost";
    EXPECT_NE(text.find("QRV0D90"), std::string::npos);
}

TEST_F(StoreTest, ALockHeldPastTheWaitIsSaidPlainly) {
    write_host_file(box.data_file(), join({fresh_config(), terminator()}));
    const Bytes before = box.data();
    OtherProgram other(box.dir);
    for (auto run : {std::function<void()>(store_open), std::function<void()>(store_save)}) {
        box.ui.log.clear();
        EXPECT_TRUE(ends_program(run));
        // A locked and a read-only file both come back as `unwritable`. The error number
        // kRtFileInUse is what selects this text over the one about a read-only file.
        EXPECT_EQ(box.ui.texts().at(0),
                  "1,3:Data file in use by another program.  Press any key to");
        EXPECT_EQ(box.data(), before);
        EXPECT_FALSE(store_host_exists(box.backup_file()));
    }
}

TEST_F(StoreTest, LeftoverTemporariesGoUnderTheLockByTheirNamesOnly) {
    write_host_file(box.data_file(), join({fresh_config(), terminator()}));
    const std::string temp = box.data_file() + ".$$$";
    const std::string victim = box.dir + "/VICTIM";
    write_host_file(victim, Bytes(5, 1));
    ASSERT_EQ(::symlink(victim.c_str(), temp.c_str()), 0);    // a planted link
    // A digit behind the three dollar signs marks a temporary of the store, so this one is
    // removed, while the name ending in X further down must survive.
    write_host_file(temp + "0", Bytes(3, 2));                 // a killed save's leftover
    write_host_file(box.dir + "/DATA.QRV.$$$X", Bytes(1, 3)); // not one of ours
    store_open();
    EXPECT_FALSE(store_host_exists(temp));
    EXPECT_FALSE(store_host_exists(temp + "0"));
    EXPECT_EQ(read_host_file(victim), Bytes(5, 1)) << "the link's target was touched";
    EXPECT_TRUE(store_host_exists(box.dir + "/DATA.QRV.$$$X"));
}

TEST_F(StoreTest, AFileBeyondAnyRealSizeIsTakenForDamagedAndNotRead) {
    Bytes huge = join({fresh_config(), terminator()});
    // One byte more than the limit, 1048577 in all. The chain at the front is whole, so looking at
    // the first records alone would not reveal anything wrong.
    huge.resize(kStoreFileLimit + 1, 0);
    write_host_file(box.data_file(), huge);
    store_open();
    EXPECT_EQ(diff(box.data(), join({fresh_config(), terminator()})), "");
    // The old file is kept at its full length although its bytes were never read into memory.
    EXPECT_EQ(read_host_file(box.backup_file()).size(), huge.size());
}

TEST_F(StoreTest, MissingDataDirectoryEndsWith190) {
    // A missing file is created, but a missing directory is not: the run ends with 190, the code
    // for a data file that cannot be opened or created.
    g_data_dir = "C:\\NOWHERE\\";
    EXPECT_TRUE(ends_program([] { store_open(); }));
    EXPECT_EQ(box.ui.texts().at(2), "3,3:Error code: 190");
}

// An interruption at any step of any write leaves a whole file: the old one or the new one.
TEST_F(StoreTest, InterruptionAtEveryStepLeavesAWholeFile) {
    const Bytes old_file = join({fresh_config(), record("QRV0D90", 60, 45, 0x11),
                                 record("QRVdrvr", 2000, 1985, 0x66, 0, 0), terminator()});
    // The deletion and the addition of the new record are committed separately, so the state
    // between them is a valid outcome too. The three files have 2940, 2880 and 2947 bytes.
    const Bytes after_delete =
        join({fresh_config(), record("QRVdrvr", 2000, 1985, 0x66, 0, 0), terminator()});
    const Bytes final_file = join({fresh_config(), record("QRVdrvr", 2000, 1985, 0x66, 0, 0),
                                   record("QRV0D90", 67, 46, 0x33, 3, 2001), terminator()});
    Bytes buffer;
    store_set_app_hooks({[&](int drive, StoreFile&) {
                             // Made anew on each run, because loading reads the old record's
                             // header into the buffer and then puts today's date there.
                             buffer = record("QRV0D90", 67, 0, 0x33, 7, 2020);
                             store_load_or_create("QRV0D90", buffer, 67, 46, drive);
                         },
                         nullptr});
    int step = 1;
    // Each round interrupts one step later. Once `step` is beyond the last commit step the fault
    // no longer fires, the opening runs to its end and the loop stops.
    for (;; ++step) {
        write_host_file(box.data_file(), old_file);
        StoreFaults faults;
        faults.interrupt = step;
        store_set_faults(faults);
        bool interrupted = false;
        try {
            store_open();
        } catch (const StoreInterrupt&) {
            interrupted = true;
            // A real stop would release the lock with the process. Here the process lives on, so
            // the handle is closed by hand, or the next round would find the directory locked.
            g_store_handle.close();
        }
        const Bytes now = box.data();
        EXPECT_TRUE(now == old_file || now == after_delete || now == final_file)
            << "step " << step << ": " << now.size() << " bytes";
        if (!interrupted) {
            EXPECT_EQ(diff(now, final_file), "");
            break;
        }
    }
    // The last value of `step` belongs to the run that was not interrupted, so a value above 8
    // means that at least eight interruptions were tried.
    EXPECT_GT(step, 8); // two commits of several pieces each were interrupted
}

TEST_F(StoreTest, CheckChainTable) {
    const struct {
        Bytes file;
        int sound;
    } cases[] = {
        {join({fresh_config(), terminator()}), 1},
        {join({fresh_config(), record("QRV0D70", 5375, 5358, 0), terminator()}), 1},
        {join({fresh_config(), record("QRV0D70", 15, 0, 0), terminator()}), 1},
        {join({fresh_config(), record("QRV0D70", 14, 0, 0), terminator()}), 0},
        {join({fresh_config(), record("QRx0D70", 20, 0, 0), terminator()}), 0},
        {terminator(), 1}, // the walk itself does not ask for ClientConfig
        {Bytes(11, 0), 0},
    };
    for (const auto& c : cases) {
        write_host_file(box.data_file(), c.file);
        // Opening only reads the bytes and judges nothing, which is why unsound files can be
        // opened here. Eleven zero bytes have the terminator's total of 0 but not its tag, and are
        // rejected by the walk.
        ASSERT_TRUE(store_open_file());
        EXPECT_EQ(store_check_chain(), c.sound) << c.file.size();
        // Closes without writing, which also frees the lock for the next row.
        g_store_handle.close();
    }
}

} // namespace
} // namespace qrv
