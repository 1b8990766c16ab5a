/*
 * Keeps a chain of tagged records in one data file and moves them between disk, the caller's
 * buffers and g_config. Lookups, checks and deletes go through walk_chain, which works on the open
 * g_store_handle and the shared copy buffer, so the file must be opened first. Changes gather in
 * the handle and reach the disk at a commit; closing without one drops them. store_open runs at
 * start-up and store_save at exit, and each opens and closes the file itself. Errors end in
 * store_fatal, which for codes from 100 does not return, so the code after a check can rely on its
 * success.
 */
#include "lib/store/store.h"

#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/text/txt_format.h"
#include "lib/trap/trap.h"
#include "lib/trap/ui_hooks.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_path.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <stdexcept>
#include <string>

namespace qrv {

// The references below bind to members of this object, so it has to be defined before them.
// StoreState::reset assigns into the same object, which keeps the references valid.
StoreState g_store_state;
std::string& g_data_dir = g_store_state.data_dir;
std::string& g_store_path = g_store_state.store_path;
StoreFile& g_store_handle = g_store_state.store_handle;

namespace {

// An unset hook or function is empty and tests false: hooks are then skipped, and today() and
// resolve() fall back to their defaults.
StoreAppHooks s_hooks;
StoreTodayFn s_today;
StoreResolveFn s_resolve;

// The store's single copy buffer, used for header reads and for moving data.
std::array<std::uint8_t, 1024> g_store_buf;

// The host counts months from 0 and years from 1900, so tm_mon 0 with tm_year 95 becomes month 1,
// year 1995.
std::pair<std::uint16_t, std::uint16_t> today() {
    if (s_today)
        return s_today();
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {static_cast<std::uint16_t>(tm.tm_mon + 1),
            static_cast<std::uint16_t>(tm.tm_year + 1900)};
}

// An empty result means the path has no place on the host. Callers test for it before they open or
// rename anything.
std::string resolve(const std::string& dos_path) {
    if (s_resolve)
        return s_resolve(dos_path);
    const auto target = dos::host_target(dos_path);
    return target ? target->path : std::string();
}

// How an error treats the data file.
enum class Fate { backup_if_damaged, keep };

// The codes that mean the file was found damaged; it is then kept as the backup. Every other
// code (a write, a commit or an open that failed) leaves DATA.QRV as it was on disk.
bool code_means_damaged(int code) {
    // For example, 206 (a header cut short) lets the file be renamed, while 311 (a write or commit
    // that failed during a delete) does not, since the copy on disk is still the last good one.
    return (code >= 204 && code <= 207) || (code >= 303 && code <= 305);
}

// Declared ahead because store_create and store_open also call it directly, with Fate::keep, where
// the file must not be renamed whatever the code.
[[noreturn]] void store_fail(int code, Fate fate);

// Callers in this file pass codes from 100, so a failure does not come back here. With a code
// below 100 it would return, and the caller would carry on after the failed step.
void fail_if(bool failed, int code) {
    if (failed)
        store_fatal(code);
}

// ---- the one chain validator ------------------------------------------------------------

enum class WalkFault { none, seek, short_read, bad_tag };

// Where a walk stopped: at the accepted record, at the terminator or at the faulty header. With no
// fault, a header total of 0 tells the terminator from an accepted record.
struct WalkEnd {
    WalkFault fault = WalkFault::none;
    std::int64_t offset = 0;
    RecordHeader header;
};

// Walks the chain from `offset`, reading the first 11 bytes of each header, until `stop` accepts
// a record or the terminator is reached. A total of 0 must carry "QRVENDF"; any other total is
// at least 15, read as unsigned, and ends inside the file; every tag begins with "QRV".
template <typename Stop>
WalkEnd walk_chain(StoreFile& f, std::int64_t offset, Stop stop) {
    for (;;) {
        WalkEnd end;
        end.offset = offset;
        // A seek reports where it landed, so any other value than the one asked for is a fault.
        if (f.seek(offset) != offset) {
            end.fault = WalkFault::seek;
            return end;
        }
        // The span covers a full header, but only the first 11 bytes are read: the terminator is
        // no longer than that, and asking for 15 would come up short at the end of a sound file.
        // The month and year at bytes 11 to 14 therefore stay zero in the decoded header, and the
        // fill keeps bytes of earlier reads out of them.
        const auto h = std::span(g_store_buf).first(kRecordHeaderSize);
        std::ranges::fill(h, std::uint8_t{0});
        if (f.read(h.data(), kRecordWalkSize) < static_cast<long>(kRecordWalkSize)) {
            end.fault = WalkFault::short_read;
            return end;
        }
        end.header = decode_record_header(h);
        const std::string_view tag = end.header.tag_view();
        // The tag is tested before the total, so a stretch of zero bytes counts as damage and not
        // as a terminator.
        if (tag.substr(0, 3) != "QRV") {
            end.fault = WalkFault::bad_tag;
            return end;
        }
        if (end.header.total == 0) {
            if (tag != kStoreEndTag)
                end.fault = WalkFault::bad_tag;
            return end;
        }
        // A smaller total would place the next header inside this one. The minimum also makes each
        // step go forward, so the walk ends even on random data.
        if (end.header.total < kRecordHeaderSize) {
            end.fault = WalkFault::bad_tag;
            return end;
        }
        // A record at 869 with total 9125 ends at 9994, so the file must hold at least 9994 bytes.
        // Ending exactly at the file's end passes here, but the next header read then falls short,
        // because a terminator must follow.
        if (offset + end.header.total > f.size()) {
            end.fault = WalkFault::short_read;
            return end;
        }
        if (stop(end.header))
            return end;
        offset += end.header.total;
    }
}

// Each caller passes its own three codes, so the number shown tells the operation as well as the
// kind of damage. After it returns, the walk had no fault.
void fail_walk(const WalkEnd& end, int seek_code, int read_code, int tag_code) {
    switch (end.fault) {
    case WalkFault::none:
        return;
    case WalkFault::seek:
        store_fatal(seek_code);
        break;
    case WalkFault::short_read:
        store_fatal(read_code);
        break;
    case WalkFault::bad_tag:
        store_fatal(tag_code);
        break;
    }
}

// Stricter than the chain walk: the configuration is read from offset 0 with a fixed size, so a
// chain that is sound but starts with another record or another length can't be used.
bool first_record_sound(StoreFile& f) {
    std::uint8_t h[kRecordHeaderSize] = {};
    if (f.seek(0) != 0 || f.read(h, kRecordWalkSize) < static_cast<long>(kRecordWalkSize))
        return false;
    const RecordHeader header = decode_record_header(h);
    return header.total == kClientConfigSize && header.tag_view() == kClientConfigTag;
}

// Renames the data file to DATA.BAK; an existing DATA.BAK first becomes DATA.BA1 (replacing an
// older DATA.BA1), so that two damaged files in a row never cost the earlier backup. The file
// must be closed.
bool backup_data_file() {
    const std::string from = resolve(g_store_path);
    const std::string to = resolve(g_data_dir + std::string(kStoreBackupName));
    const std::string older = resolve(g_data_dir + std::string(kStoreOlderBackupName));
    if (from.empty() || to.empty() || older.empty() || !store_host_exists(from))
        return false;
    // The earlier backup moves out of the way first. If that fails, the function stops before the
    // data file is touched, so neither file is lost.
    if (store_host_exists(to) && !store_host_replace(to, older))
        return false;
    return store_host_replace(from, to);
}

// A short count is treated like a failed write, so a partly written record is not accepted.
void write_or_fail(StoreFile& f, const void* p, std::size_t n, int code) {
    fail_if(f.write(p, n) != static_cast<long>(n), code);
}

// Writes at the current position, so the caller must be right behind the last record. Four zero
// bytes and the seven of the tag make the 11 bytes that walk_chain reads.
void write_terminator(StoreFile& f, int zero_code, int tag_code) {
    const std::uint8_t zeros[4] = {0, 0, 0, 0};
    write_or_fail(f, zeros, sizeof zeros, zero_code);
    write_or_fail(f, kStoreEndTag.data(), kStoreEndTag.size(), tag_code);
}

// With no changes pending nothing is written, so an open that only read the file leaves the one on
// disk untouched.
void commit_or_fail(int code) {
    if (g_store_handle.dirty() && !g_store_handle.commit())
        store_fatal(code);
}

// The numbered error box at rows 1-3, column 3 of the message box (screen rows 6-8, column 7);
// waits for a key and leaves the box open.
void show_error_box(int code, bool backed_up) {
    ui_msg_open();
    ui_msg_at(1, 3, std::string(err_dos_text()) + "  Press any key to");
    ui_msg_at(2, 3, code <= 99 ? "resume operation." : "return to operating system.");
    ui_msg_at(
        3, 3,
        txt_format(backed_up ? "Error code: %d  (kept as DATA.BAK)" : "Error code: %d", code));
    ui_get_key();
}

// The error box for codes from 100: the file is closed (and when found damaged kept as
// DATA.BAK), the program ends with exit code 3.
[[noreturn]] void store_fail(int code, Fate fate) {
    // Closing comes before the rename: it drops uncommitted changes, so the backup is the file as
    // it was on disk.
    g_store_handle.close();
    const bool backed_up =
        fate == Fate::backup_if_damaged && code_means_damaged(code) && backup_data_file();
    show_error_box(code, backed_up);
    rt_abort();
}

// A damaged file found at start-up: kept as DATA.BAK, the user told, a new one built.
void rebuild_damaged() {
    g_store_handle.close();
    // Without a backup no new file is built, since that would replace the only copy of the damaged
    // data.
    if (!backup_data_file())
        store_fail(190, Fate::keep);
    ui_msg_open();
    ui_msg_at(1, 3, "DATA.QRV was damaged and is rebuilt.");
    ui_msg_at(2, 3, "The old file is kept as DATA.BAK.");
    ui_msg_at(3, 3, "Press any key to resume operation.");
    ui_get_key();
    ui_msg_close();
    store_create();
}

} // namespace

void store_set_app_hooks(StoreAppHooks hooks) {
    s_hooks = std::move(hooks);
}
void store_set_today(StoreTodayFn fn) {
    s_today = std::move(fn);
}
void store_set_resolver(StoreResolveFn fn) {
    s_resolve = std::move(fn);
}

// Below 100 the box is closed again and the caller goes on with the file still open.
void store_fatal(int code) {
    if (code < 100) {
        show_error_box(code, false);
        ui_msg_close();
        return;
    }
    store_fail(code, Fate::backup_if_damaged);
}

// Leaves the new file open with the position behind the terminator, so store_open can go on as
// after a normal open. A file already at this path is replaced only by the commit; a write that
// fails before it changes nothing on disk.
void store_create() {
    const auto [month, year] = today();
    ClientConfig c;
    c.header.total = kClientConfigSize;
    c.header.second = kClientConfigVersion;
    c.header.set_tag(kClientConfigTag);
    c.header.month = month;
    c.header.year = year;
    c.colour_screen = 0;
    scr_default_colours(c, g_mono != 0);
    c.created = 1;
    c.display_type = g_mono ? DISPLAY_MONO : DISPLAY_COLOR;
    g_config = c;

    const std::string host = resolve(g_store_path);
    if (host.empty()) {
        g_rt_errno = 2;
        store_fail(190, Fate::keep);
    }
    if (!g_store_handle.start_new(host))
        store_fail(190, Fate::keep);
    std::array<std::uint8_t, kClientConfigSize> bytes{};
    config_encode(g_config, bytes);
    write_or_fail(g_store_handle, bytes.data(), bytes.size(), 201);
    write_terminator(g_store_handle, 202, 203);
    if (!g_store_handle.commit())
        store_fail(190, Fate::keep);
}

// The test accepts no record, so the walk has to reach the terminator or a fault. Bytes behind the
// terminator are not looked at.
int store_check_chain() {
    return walk_chain(g_store_handle, 0, [](const RecordHeader&) { return false; }).fault ==
                   WalkFault::none
               ? 1
               : 0;
}

std::int32_t store_find(std::string_view tag) {
    // A longer tag is cut to the record tag size; a shorter one matches nothing and gives -1, even
    // if a record begins with it.
    tag = tag.substr(0, std::min(tag.size(), kRecordTagSize));
    const WalkEnd end = walk_chain(g_store_handle, 0, [tag](const RecordHeader& h) {
        return h.tag_view().substr(0, tag.size()) == tag && tag.size() == kRecordTagSize;
    });
    fail_walk(end, 205, 206, 207);
    // The walk has already read past the start of the header, so the position is set back for
    // callers that read or write the record next.
    g_store_handle.seek(end.offset);
    return end.header.total == 0 ? -1 : static_cast<std::int32_t>(end.offset);
}

void store_rewrite(StoreFile& file, std::string_view tag, std::span<const std::uint8_t> record) {
    const std::int32_t at = store_find(tag);
    if (at < 0) {
        return;
    }
    file.seek(at);
    file.write(record.data(), record.size());
}

// Closes the gap by moving all that follows, terminator included, down over the record. With a
// record of 81 bytes at 869, copying starts from 950 to 869 and the file ends up 81 bytes shorter.
int store_delete(std::string_view tag) {
    const std::int32_t offset = store_find(tag);
    if (offset < 0)
        return 0;
    std::uint8_t* buf = g_store_buf.data();
    // The lookup is finished by now, so the copy buffer it used is free for the header and then
    // for the data.
    fail_if(g_store_handle.read(buf, kRecordHeaderSize) < static_cast<long>(kRecordHeaderSize),
            206);
    const RecordHeader header = decode_record_header(g_store_buf);
    std::int64_t source = offset + header.total;
    std::int64_t dest = offset;
    long count = 0;
    // The destination stays below the source by the record's length, so a write never covers bytes
    // still to be read. A block shorter than the buffer is the last; if the rest is an exact
    // multiple of 1024, one more read returns 0 and ends the loop.
    do {
        g_store_handle.seek(source);
        count = g_store_handle.read(buf, g_store_buf.size());
        if (count > 0) {
            source += count;
            fail_if(g_store_handle.seek(dest) != dest, 310);
            fail_if(g_store_handle.write(buf, static_cast<std::size_t>(count)) != count, 311);
            dest += count;
        }
    } while (count == static_cast<long>(g_store_buf.size()));
    // The old tail behind the moved data is still there and is cut off before the commit.
    g_store_handle.seek(dest);
    g_store_handle.truncate_here();
    commit_or_fail(311);
    return 1;
}

int store_load_or_create(std::string_view tag, std::span<std::uint8_t> buffer, std::uint16_t total,
                         std::uint16_t second, int drive) {
    // Checked before the file is touched, since the reads and writes below trust `total` as the
    // buffer's length.
    if (total < kRecordHeaderSize || buffer.size() < total)
        throw std::invalid_argument("store_load_or_create: buffer smaller than the record");
    int result = 0;
    for (;;) {
        const std::int32_t offset = store_find(tag);
        if (offset >= 0) {
            fail_if(g_store_handle.read(buffer.data(), kRecordHeaderSize) !=
                        static_cast<long>(kRecordHeaderSize),
                    151);
            // A stored record of another length can't be loaded into this layout. It is deleted
            // and the search repeated; each pass removes one such record, so the loop ends with a
            // load or an append.
            if (get_u16(buffer, 0) != total) {
                store_delete(tag);
                continue;
            }
            const std::size_t rest = total - kRecordHeaderSize;
            fail_if(g_store_handle.read(buffer.data() + kRecordHeaderSize, rest) !=
                        static_cast<long>(rest),
                    151);
            g_store_handle.seek(offset);
            result = 0;
            break;
        }
        // Absent: the file is at the terminator.
        const std::int64_t terminator = g_store_handle.tell();
        const StoreFaults& faults = store_faults();
        // `drive` counts from 1 for A:, the DOS layer from 0, so drive 3 (C:) is asked for as 2. A
        // negative answer counts as no space; a record of 81 bytes needs at least 97 free.
        const std::int64_t free =
            faults.free_space ? *faults.free_space : dos::free_space(drive - 1);
        if (free < 0 || free < static_cast<std::int64_t>(total) + 16) {
            g_rt_errno = 28;
            store_fatal(152);
        }
        // The header is also written into the caller's buffer, so after an append it holds a
        // complete record, as after a load.
        RecordHeader header = decode_record_header(buffer);
        header.total = total;
        header.second = second;
        header.set_tag(tag);
        encode_record_header(header, buffer);
        // The new record takes the terminator's place and a new terminator follows it. With the
        // old one at 869 and a total of 81, the record fills 869 to 949 and the terminator starts
        // at 950.
        g_store_handle.seek(terminator);
        write_or_fail(g_store_handle, buffer.data(), total, 153);
        write_terminator(g_store_handle, 157, 158);
        commit_or_fail(153);
        g_store_handle.seek(terminator);
        result = 1;
        break;
    }
    // Done after the file work, so the new date is in the caller's buffer only and reaches the
    // disk when the record is next written.
    const auto [month, year] = today();
    put_u16(buffer, 11, month);
    put_u16(buffer, 13, year);
    return result;
}

void store_open() {
    g_store_path = g_data_dir + std::string(kStoreFileName);
    const std::string host = resolve(g_store_path);
    const StoreFile::OpenResult opened =
        host.empty() ? StoreFile::OpenResult::failed : g_store_handle.open(host);
    switch (opened) {
    case StoreFile::OpenResult::ok:
        // The size test comes first, then the first record, then the full walk; one failure is
        // enough for a rebuild.
        if (g_store_handle.size() < static_cast<std::int64_t>(kRecordWalkSize) ||
            !first_record_sound(g_store_handle) || !store_check_chain())
            rebuild_damaged();
        break;
    case StoreFile::OpenResult::too_large:
        rebuild_damaged();
        break;
    case StoreFile::OpenResult::missing:
    case StoreFile::OpenResult::failed:
        store_create();
        break;
    case StoreFile::OpenResult::unwritable:
        store_fail(190, Fate::keep);
    }

    // All paths that get here have the file open, whether it was read or newly built, so the
    // configuration is read back the same way.
    std::array<std::uint8_t, kClientConfigSize> bytes{};
    g_store_handle.seek(0);
    g_store_handle.read(bytes.data(), bytes.size());
    g_config = config_decode(bytes);
    // Raises the version of an older configuration and keeps a higher one. This and the date and
    // colour changes stay in g_config; store_save writes them.
    g_config.header.second = std::max(g_config.header.second, kClientConfigVersion);
    const auto [month, year] = today();
    g_config.header.month = month;
    g_config.header.year = year;
    scr_default_colours(g_config, g_mono != 0);

    if (store_faults().stat || !store_host_exists(g_store_handle.host_path()))
        store_fatal(204);
    // A path without a drive letter belongs to the current drive. The hook gets the number counted
    // from 1.
    int drive = dos::path_drive(g_store_path);
    if (drive < 0)
        drive = dos::current_drive();
    if (s_hooks.load)
        s_hooks.load(drive + 1, g_store_handle);
    commit_or_fail(153);
    g_store_handle.close();
}

// Unlike store_open, it neither checks the chain, nor builds a file, nor shows an error; the
// caller decides what to do. After true, store_close must follow.
bool store_open_file() {
    g_store_path = g_data_dir + std::string(kStoreFileName);
    const std::string host = resolve(g_store_path);
    if (host.empty()) {
        g_rt_errno = 2;
        return false;
    }
    if (g_store_handle.open(host) == StoreFile::OpenResult::ok)
        return true;
    // Needed for a missing file, where the failed open still holds the directory lock.
    g_store_handle.close();
    return false;
}

// The commit has to come first, because closing throws away changes that are still in memory.
void store_close(int code_on_failure) {
    commit_or_fail(code_on_failure);
    g_store_handle.close();
}

void store_save() {
    g_store_path = g_data_dir + std::string(kStoreFileName);
    const std::string host = resolve(g_store_path);
    const StoreFile::OpenResult opened =
        host.empty() ? StoreFile::OpenResult::failed : g_store_handle.open(host);
    if (opened == StoreFile::OpenResult::unwritable)
        store_fail(300, Fate::keep);
    // 304 is a damage code, so an oversized file is kept as the backup; 300 leaves the file where
    // it is.
    if (opened == StoreFile::OpenResult::too_large)
        store_fatal(304);
    if (opened != StoreFile::OpenResult::ok)
        store_fatal(300);
    fail_if(g_store_handle.seek(0) != 0, 301);
    std::array<std::uint8_t, kClientConfigSize> bytes{};
    config_encode(g_config, bytes);
    write_or_fail(g_store_handle, bytes.data(), bytes.size(), 302);

    // Starts behind the configuration just encoded. That write is still only in memory, so if
    // damage is found here, the file that becomes the backup is the unchanged one on disk.
    const WalkEnd end = walk_chain(g_store_handle, static_cast<std::int64_t>(kClientConfigSize),
                                   [](const RecordHeader&) { return false; });
    fail_walk(end, 303, 304, 305);
    if (s_hooks.save)
        s_hooks.save(g_store_handle);
    store_close(302);
}

} // namespace qrv
