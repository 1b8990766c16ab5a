/*
 * Looks for files along a template of location letters: candidate turns a letter into a directory,
 * file_in tests it, and the first hit ends the search. The letter U goes to ask_user instead,
 * which runs the directory picker in a prompt window. The program directory and drive flags come
 * from g_path_state and must be set before a search, while the prompt and start directory kept
 * there fall back to their defaults when one ends. path_find_help builds on this and remembers its
 * directory between calls. The dos calls count drives from 0, the public functions here from 1.
 */
#include "lib/path/path_search.h"

#include "lib/path/dir_picker.h"
#include "lib/trap/scope_exit.h"
#include "lib/trap/trap.h"
#include "lib/window/message_box.h"
#include "lib/window/screen_settings.h"
#include "platform/dos/dos_dir.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_find.h"
#include "platform/dos/dos_path.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace qrv {

PathState g_path_state;
std::string& g_program_dir = g_path_state.program_dir;
uint8_t& g_drive_flags = g_path_state.drive_flags;
std::string& g_help_dir = g_path_state.help_dir;
int& g_help_ask = g_path_state.help_ask;

namespace {

std::string with_backslash(std::string dir) {
    // An empty string and a bare "C:" stay as they are, because a backslash would turn the current
    // directory into the root.
    if (!dir.empty() && dir.back() != '\\' && dir.back() != ':') {
        dir += '\\';
    }
    return dir;
}

std::string root_of(char letter) {
    return std::string{letter, ':', '\\'};
}

bool is_directory(const std::string& path) {
    const auto attrib = dos::get_attributes(path);
    return attrib && (*attrib & dos::attr_directory);
}

bool writable_directory(const std::string& path) {
    const auto attrib = dos::get_attributes(path);
    return attrib && (*attrib & dos::attr_directory) && !(*attrib & dos::attr_read_only);
}

std::string current_directory() {
    const int drive = dos::current_drive();
    std::string cwd;
    // The result is not looked at: on failure cwd stays empty and the drive's root is returned.
    // path_getcwd gives no leading backslash, so "WORK" on drive 2 becomes "C:\WORK\".
    path_getcwd(drive + 1, cwd);
    return with_backslash(root_of(static_cast<char>('A' + drive)) + cwd);
}

bool file_in(const std::string& dir, const std::string& file) {
    dos::Finder finder;
    dos::FindRecord record;
    // Attribute 0 asks for normal files only, so a directory of that name is no match. dir is
    // joined as it stands and must already end with its separator.
    return finder.first(dir + file, 0, record);
}

char program_letter() {
    return g_program_dir.empty() ? '\0' : g_program_dir[0];
}

bool from_floppy() {
    return g_drive_flags & 0x01;
}
bool from_hard_disk() {
    return g_drive_flags & 0x02;
}

// The directory a letter stands for; nothing when the letter does not apply.
std::optional<std::string> candidate(char letter) {
    switch (letter) {
    case 'A':
        if (from_floppy() && dos::floppy_drive_count() >= 1 &&
            path_floppy_ready(program_letter())) {
            return root_of(program_letter());
        }
        return std::nullopt;
    case 'B': {
        if (!from_floppy() || dos::floppy_drive_count() < 2) {
            return std::nullopt;
        }
        const char other = program_letter() == 'A' ? 'B' : 'A';
        if (!path_floppy_ready(other)) {
            return std::nullopt;
        }
        return root_of(other);
    }
    case 'C': {
        if (!from_hard_disk()) {
            return std::nullopt;
        }
        const std::string own = std::string{program_letter()} + ":\\VORAND";
        if (is_directory(own)) {
            return own + '\\';
        }
        // With flags 0x1A bit 1 says hard disk and the upper bits hold 3, so the letter is 'A' + 3
        // and D:\VORAND is tried. Unlike the program's own drive, it must also be writable.
        const char first_hard = static_cast<char>('A' + (g_drive_flags >> 3));
        const std::string other = std::string{first_hard} + ":\\VORAND";
        if (writable_directory(other)) {
            return other + '\\';
        }
        return std::nullopt;
    }
    case 'E':
        return g_program_dir;
    case 'Q':
    case 'T': {
        const char* value = std::getenv(letter == 'Q' ? "QRV" : "TOLVERN");
        if (!value) {
            return std::nullopt;
        }
        return with_backslash(value);
    }
    case 'W':
        if (!from_hard_disk()) {
            return std::nullopt;
        }
        return current_directory();
    default:
        return std::nullopt;
    }
}

// The U letter: the prompt window and the directory picker. True when a directory was chosen.
bool ask_user(std::string& out, const char* what, const char* current) {
    Window& window = g_path_state.prompt_window;
    // Written before the window opens, so out holds the start directory even when win_open fails.
    out = g_path_state.start_dir;
    window.colour = &g_config.colour_popup;
    if (const int err = win_open(&window); err != WIN_OK) {
        win_error(err);
        return false;
    }
    // The window goes also when an abort leaves the prompt or the picker.
    const ScopeExit close([w = &window] {
        if (win_top() == w) {
            win_close();
        }
        win_free(w);
    });
    g_path_state.prompt(what, current);
    return path_pick_dir(out) == 0;
}

} // namespace

int path_full(std::string& path) {
    const dos::FullPath full = dos::full_path(path);
    path = full.path;
    return full.above_root ? 1 : 0;
}

int path_getcwd(int drive, std::string& out) {
    const auto cwd = dos::getcwd(drive - 1);
    if (!cwd) {
        g_rt_errno = dos::last_error().runtime_errno;
        return dos::last_error().code;
    }
    out = *cwd;
    return 0;
}

std::optional<std::string> path_search_env(const std::string& file,
                                           std::initializer_list<const char*> variables) {
    for (const char* name : variables) {
        if (!name) {
            break;
        }
        std::vector<std::string> dirs{""}; // the current directory first
        if (const char* value = std::getenv(name)) {
            std::string list = value;
            size_t start = 0;
            while (start <= list.size()) {
                // The last entry has no semicolon, so its end is clamped to the length. For
                // "C:\A;;D:\B" the entries run 0 to 4 and 6 to 10; the empty one at 5 is skipped,
                // and start = 11 then passes the size of 10 and ends the loop.
                const size_t end = std::min(list.find(';', start), list.size());
                if (end > start) {
                    dirs.push_back(with_backslash(list.substr(start, end - start)));
                }
                start = end + 1;
            }
        } else {
            continue;
        }
        for (const std::string& dir : dirs) {
            if (!dos::exists(dir + file)) {
                continue;
            }
            std::string found = dir + file;
            // Each pass searches from the beginning again, so a run of three or more backslashes
            // also shrinks to one.
            for (size_t at; (at = found.find("\\\\")) != std::string::npos;) {
                found.erase(at, 1);
            }
            path_full(found);
            return found.substr(0, found.rfind('\\') + 1);
        }
    }
    return std::nullopt;
}

int path_floppy_ready(char letter) {
    return dos::floppy_ready(letter) ? 1 : 0;
}

uint32_t path_env_drive_mask() {
    return dos::env_drive_mask();
}

uint32_t dir_drive_mask() {
    if (const uint32_t env = path_env_drive_mask(); env != 0) {
        return env;
    }
    // Bits 0 and 1 are cleared and set again from the floppy count: a present mask of 0x0F with
    // one floppy drive becomes 0x0C, then 0x0D, which leaves out B:.
    uint32_t mask = dos::present_drive_mask() & ~uint32_t{3};
    if (dos::floppy_drive_count() >= 1) {
        mask |= 1;
    }
    if (dos::floppy_drive_count() >= 2) {
        mask |= 2;
    }
    return mask;
}

int32_t path_free_space(int drive) {
    return dos::free_space(drive - 1);
}

void path_ask_prompt(const char* what, const char* current) {
    win_put_inside(1, 2, "Use these menus to tell where your");
    win_put_inside(2, 2, txt_format("%ss are located.", what ? what : ""));
    const bool none = !current || !*current;
    win_put_inside(3, 2, txt_format("(Current: %s)", none ? "None Selected" : current));
}

void path_set_prompt(PathPrompt prompt) {
    // An empty function selects the default, so ask_user can call the prompt without testing it.
    g_path_state.prompt = prompt ? std::move(prompt) : path_ask_prompt;
}

void path_set_start_dir(const std::string& dir) {
    g_path_state.start_dir = dir;
}

int path_search(std::string& out, const std::string& file, const char* what, const char* tmpl,
                const char* current) {
    size_t letter = 0;
    return path_search_from(out, file, what, tmpl, current, letter);
}

int path_search_from(std::string& out, const std::string& file, const char* what, const char* tmpl,
                     const char* current, size_t& letter) {
    // A prompt and a start directory hold for one search, however it ends.
    const ScopeExit one_search([] {
        g_path_state.prompt = path_ask_prompt;
        g_path_state.start_dir.clear();
    });
    const std::string_view letters = tmpl ? tmpl : "";
    bool found = false;
    // The letter at the given index is tried too, so a caller that wants the next match passes the
    // returned index plus one. When nothing is found, letter keeps its value.
    for (size_t i = letter; i < letters.size() && !found; ++i) {
        if (letters[i] == 'U') {
            // The user's choice is taken without file_in, so success through U does not prove that
            // the file is there; a caller that needs this checks it, as path_find_help does.
            found = ask_user(out, what, current);
        } else if (const auto dir = candidate(letters[i])) {
            out = *dir;
            found = file_in(out, file);
        }
        if (found) {
            letter = i;
        }
    }
    if (found) {
        path_full(out);
        out = with_backslash(out);
    }
    return found ? 1 : 0;
}

// The drive flags play no part here. With the program on A: or B:, or with no program directory,
// the letter C is skipped altogether, including its C:\VORAND fallback.
int path_search_restricted(std::string& out, const std::string& file, const char* tmpl) {
    const char drive = program_letter();
    for (const char letter : std::string_view(tmpl ? tmpl : "")) {
        std::optional<std::string> dir;
        if (letter == 'W') {
            dir = current_directory();
        } else if (letter == 'C' && drive >= 'C') {
            const std::string own = std::string{drive} + ":\\VORAND";
            if (is_directory(own)) {
                dir = own + '\\';
            } else if (writable_directory("C:\\VORAND")) {
                dir = "C:\\VORAND\\";
            }
        } else if (letter == 'Q' || letter == 'E') {
            dir = candidate(letter);
        }
        if (dir) {
            out = *dir;
            if (file_in(out, file)) {
                path_full(out);
                out = with_backslash(out);
                return 1;
            }
        }
    }
    return 0;
}

int path_find_help(const std::string& file, std::string& out) {
    out = g_help_dir + file;
    if (dos::exists(out)) {
        return 1;
    }
    if (!path_search(out, file, "help file", "EQWCBA", g_help_dir.c_str())) {
        const bool ask = g_help_ask == 1;
        // Cleared before the picker runs, so a cancelled prompt also uses up the one question, and
        // later calls try only the automatic letters.
        g_help_ask = 0;
        if (!ask || !path_search(out, file, "help file", "U", g_help_dir.c_str())) {
            out.clear();
        }
    }
    // Only the first directory is kept. After a failed search out is empty, so nothing is
    // remembered and the next call goes through the letters again.
    if (g_help_dir.empty()) {
        g_help_dir = out;
    }
    out += file;
    // Needed because a directory chosen by the user has not been tested for the file yet.
    return dos::exists(out) ? 1 : 0;
}

} // namespace qrv
