/*
 * Works out where the program and its data live at start-up and stores the results in global
 * state. The program directory comes first, and its drive letter yields the drive flags; the
 * search for the data directory reads both, so path_program_dir has to run before path_data_dir. A
 * replacement search has to be set before path_data_dir too. Both directories are stored in upper
 * case with a closing backslash, and one that is too long ends the program before it is stored.
 */
#include "lib/startup/program_dirs.h"

#include "lib/path/path_search.h"
#include "lib/startup/startup.h"
#include "lib/store/store.h"
#include "lib/trap/trap.h"
#include "lib/trap/ui_hooks.h"
#include "platform/dos/dos_dir.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_find.h"
#include "platform/dos/dos_path.h"

#include <cctype>
#include <cstdlib>

namespace qrv {

namespace {

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string with_backslash(std::string dir) {
    if (dir.empty() || dir.back() != '\\')
        dir += '\\';
    return dir;
}

// A full path, or the text itself when it cannot be made one (a bad drive).
std::string full(const std::string& path) {
    const dos::FullPath f = dos::full_path(path);
    return f.bad_drive ? path : f.path;
}

bool is_drive_path(const std::string& p) {
    // A letter and a colon are enough, so C:X.EXE passes as well as C:\X.EXE.
    return p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]));
}

// What the data file search does when no search is set: the template search of the library.
std::optional<std::string> default_data_search(std::string& last_tried) {
    std::string out;
    if (path_search(out, "data.qrv", "", "QECABW", nullptr)) {
        last_tried = out;
        return out;
    }
    // Reported on a miss too, because path_data_dir falls back on this directory after a floppy
    // start.
    last_tried = out;
    return std::nullopt;
}

bool exactly_directory(const std::string& path) {
    const auto attrib = dos::get_attributes(path);
    // The attributes must equal the directory value, so a directory that is also hidden or
    // read-only does not count.
    return attrib && *attrib == dos::attr_directory;
}

} // namespace

void startup_path_too_long(const char* what, const std::string& path) {
    ui_msg_open();
    ui_msg_at(1, 3, std::string("The ") + what + " is too long:");
    ui_msg_at(2, 3, path.substr(0, 45) + (path.size() > 45 ? "..." : ""));
    ui_msg_at(3, 3, "Press any key to return to operating system.");
    ui_get_key();
    rt_abort();
}

std::uint8_t drive_flags_for(char program_letter, std::uint32_t usable_mask) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(program_letter)));
    // The low bits tell a floppy start (1) from a hard-disk start (2), and the bits from 3 up hold
    // the number of the first usable drive from C: on. Program drive D with drives A, C and D
    // usable (mask 0x0D) gives 0x02 | 2 << 3, or 0x12. With no such drive the upper part stays 0.
    std::uint8_t flags = letter < 'C' ? 0x01 : 0x02;
    for (int bit = 2; bit < 32; ++bit) {
        if (usable_mask & (1u << bit)) {
            flags = static_cast<std::uint8_t>(flags | (bit << 3));
            break;
        }
    }
    return flags;
}

void path_drive_flags() {
    g_drive_flags =
        drive_flags_for(g_program_dir.empty() ? 'C' : g_program_dir[0], dos::usable_drive_mask());
}

void path_program_dir(const std::string& file_name, const std::string& program_path) {
    std::string dir;
    std::string path = program_path;
    // A bare file name does not tell its directory, so the running program's own path replaces it;
    // if that is unknown too, the empty path leads to the current directory below.
    if (!is_drive_path(path) && path.find('\\') == std::string::npos)
        path = dos::program_path().value_or(std::string());
    if (!path.empty()) {
        dir = full(path);
        // Keeps everything up to the last backslash: C:\QRV\ACE.EXE becomes C:\QRV\.
        dir.erase(dir.rfind('\\') + 1);
    } else {
        // No program path at all: the current directory stands in (the file name is looked for
        // there first by the places a DOS 2 system would try).
        (void)file_name;
        const int drive = dos::current_drive();
        dir = std::string(1, static_cast<char>('A' + drive)) + ":\\" +
              dos::getcwd(drive).value_or(std::string());
        dir = with_backslash(full(dir));
    }
    dir = upper(with_backslash(dir));
    // The closing backslash counts towards the limit, so it has to be added before this test.
    if (dir.size() > kProgramDirMax)
        startup_path_too_long("program directory", dir);
    g_program_dir = dir;
    // The flags are taken from the first letter of g_program_dir, so they follow its assignment.
    path_drive_flags();
}

void startup_set_data_search(DataSearchFn search) {
    g_startup_state.data_search = std::move(search);
}

void path_data_dir() {
    std::string dir;
    // When the variable exists, neither the search nor the creation of a directory takes place.
    if (const char* qrv = std::getenv("QRV")) {
        dir = qrv;
    } else {
        std::string last_tried;
        const DataSearchFn& search = g_startup_state.data_search;
        const auto found = search ? search(last_tried) : default_data_search(last_tried);
        if (found) {
            dir = *found;
        } else if (g_drive_flags & 0x02) {
            dir = std::string(1, g_program_dir.empty() ? 'C' : g_program_dir[0]) + ":\\VORAND";
            if (!exactly_directory(dir)) {
                // Flags of 0x12 give 2 here, which is drive C.
                dir[0] = static_cast<char>('A' + (g_drive_flags >> 3));
                const bool made = dos::mkdir(dir);
                // Error 13 is access denied, which mkdir can also report for a name that exists
                // already, so the directory is accepted if it is there. After other failures the
                // first three characters remain, such as C:\.
                if (!made && !(dos::last_error().runtime_errno == 13 && exactly_directory(dir)))
                    dir.erase(3); // the root of that drive
            }
        } else {
            dir = last_tried.empty() ? g_program_dir : last_tried;
        }
    }
    // The backslash goes on before the path is expanded, so that "C:" means the root and not the
    // current directory of that drive. The next statement adds it again if expansion removed it.
    dir = upper(full(with_backslash(dir)));
    dir = with_backslash(dir);
    if (dir.size() > kDataDirMax)
        startup_path_too_long("data directory", dir);
    g_data_dir = dir;
    dos::set_data_directory(g_data_dir);
}

int dir_chdir_to_path(const std::string& program_path) {
    if (!is_drive_path(program_path))
        return 0;
    // Drive and directories; the file name and extension are dropped.
    const std::size_t slash = program_path.rfind('\\');
    // C:\QRV\A.EXE gives C:\QRV\, while C:A.EXE has no backslash and gives just the drive.
    std::string dir =
        slash == std::string::npos ? program_path.substr(0, 2) : program_path.substr(0, slash + 1);
    // The trailing backslash goes, except the one of a root directory ("C:\").
    if (dir.size() > 3 && dir.back() == '\\')
        dir.pop_back();
    const int drive = std::toupper(static_cast<unsigned char>(dir[0])) - 'A';
    // The drive changes before the directory, so it stays changed even when chdir then fails and
    // the result is 0.
    if (!dos::set_current_drive(drive))
        return 0;
    if (dir.size() == 2)
        return 1; // "C:FILE.EXE": the drive's current directory stays
    return dos::chdir(dir) ? 1 : 0;
}

} // namespace qrv
