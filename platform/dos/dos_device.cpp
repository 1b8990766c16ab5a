/*
 * Turns DOS character devices into open host descriptors wrapped in a File. NUL and CON map to
 * fixed host devices; any other name gets a target from its environment variable or from the
 * default, and that target is either a program fed through a pipe or a file that is appended to.
 * The target is chosen once, and a failed opening is put to the critical-error handler, which
 * decides whether the same target is tried again. For a program, the child's process id goes into
 * the File along with the pipe's write end.
 */
#include "platform/dos/dos_device.h"

#include "platform/dos/dos_internal.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qrv::dos::detail {

namespace {

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return false;
    }
    std::string_view rest = path;
    while (true) {
        std::size_t colon = rest.find(':');
        std::string dir(rest.substr(0, colon));
        // An empty PATH element means the current directory: "/bin::/usr/bin" is searched as
        // "/bin", "." and "/usr/bin".
        if (dir.empty()) {
            dir.assign(1, '.');
        }
        std::string candidate = dir + "/" + program;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        if (colon == std::string_view::npos) {
            return false;
        }
        rest.remove_prefix(colon + 1);
    }
}

CriticalError not_ready() {
    CriticalError ce;
    ce.device_word = 0x8000;
    ce.error_code = 2; // not ready
    ce.extended = make_error(err_drive_not_ready, locus_serial_device);
    return ce;
}

// Starts the program with its standard input on a pipe; standard output is discarded. Exec
// failures come back through a close-on-exec pipe. Returns the write end or -1 (errno set).
int start_program(const std::vector<std::string>& words, pid_t& child) {
    // A setting of just "|" or "| " has no words, and argv[0] would then be null.
    if (words.empty()) {
        errno = ENOENT;
        return -1;
    }
    int data[2];
    int status[2];
    // Close-on-exec keeps the started program from inheriting the write end of its own input,
    // which would stop it from ever seeing end of file. The copy that dup2 puts on descriptor 0
    // does not carry the flag.
    if (::pipe2(data, O_CLOEXEC) != 0) {
        return -1;
    }
    if (::pipe2(status, O_CLOEXEC) != 0) {
        int e = errno;
        ::close(data[0]);
        ::close(data[1]);
        errno = e;
        return -1;
    }
    // Built before the fork because allocating memory is not async-signal-safe. The pointers refer
    // to the strings in words, which must stay unchanged until the exec.
    std::vector<char*> argv;
    for (const auto& w : words) {
        argv.push_back(const_cast<char*>(w.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) {
        int e = errno;
        for (int fd : {data[0], data[1], status[0], status[1]}) {
            ::close(fd);
        }
        errno = e;
        return -1;
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        ::dup2(data[0], 0);
        int null_fd = ::open("/dev/null", O_WRONLY);
        if (null_fd >= 0) {
            ::dup2(null_fd, 1);
        }
        ::execvp(argv[0], argv.data());
        int e = errno;
        ssize_t ignored = ::write(status[1], &e, sizeof e);
        (void)ignored;
        ::_exit(127);
    }
    ::close(data[0]);
    ::close(status[1]);
    int child_errno = 0;
    ssize_t n;
    do {
        // Waits for the outcome of the exec: success closes the last write end and gives 0 bytes,
        // failure delivers the child's errno. The parent must have closed its own copy of
        // status[1] first, or the read would never end.
        n = ::read(status[0], &child_errno, sizeof child_errno);
    } while (n < 0 && errno == EINTR);
    ::close(status[0]);
    if (n > 0) {
        ::close(data[1]);
        int st = 0;
        // The failed child is reaped so that no zombie stays behind. errno is set afterwards,
        // since waitpid may change it.
        while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
        }
        errno = child_errno;
        return -1;
    }
    child = pid;
    return data[1];
}

} // namespace

// Quotes may begin or end inside a word: a"b c"d gives the one word ab cd, and "" alone gives an
// empty word. An unclosed quote runs to the end of the command.
std::vector<std::string> split_command(std::string_view command) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    bool quoted = false;
    for (char c : command) {
        if (c == '"') {
            quoted = !quoted;
            in_word = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (in_word) {
                words.push_back(word);
                word.clear();
                in_word = false;
            }
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) {
        words.push_back(word);
    }
    return words;
}

std::string default_device_target(const std::string& device) {
    if (device == "LPT1" && on_path("lp")) {
        return "|lp";
    }
    std::string dir = state().data_dir;
    // "C:\DATA" gives "C:\DATA\LPT1.PRN". A directory ending in ':' gets no separator, because
    // "C:\" would mean the root instead of the drive's current directory.
    if (!dir.empty() && dir.back() != '\\' && dir.back() != ':') {
        dir += '\\';
    }
    return dir + device + ".PRN";
}

File open_device(const std::string& device, Access access) {
    if (device == "NUL") {
        int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            fail_host(errno);
            return File{};
        }
        clear_error();
        return File(fd, true, -1);
    }
    if (device == "CON") {
        // /dev/tty reaches the controlling terminal even when the standard streams are redirected.
        // Without one, standard input or output is duplicated, on descriptor 3 or above so that
        // the standard numbers stay untouched.
        int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            fd = ::fcntl(access == Access::read ? 0 : 1, F_DUPFD_CLOEXEC, 3);
        }
        if (fd < 0) {
            fail_host(errno);
            return File{};
        }
        clear_error();
        File con(fd, true, -1);
        con.set_console();
        return con;
    }
    std::string var = "QRV_" + device;
    const char* setting = std::getenv(var.c_str());
    // A variable set to nothing counts as unset, so the target has at least one character when
    // target[0] is examined.
    bool from_env = setting != nullptr && *setting != '\0';
    std::string target = from_env ? std::string(setting) : default_device_target(device);
    for (;;) {
        int fd = -1;
        pid_t child = -1;
        if (target[0] == '|') {
            // The pipe only carries data to the program, so reading is refused at once; a retry
            // could not help.
            if (access == Access::read) {
                fail_code(err_access_denied, locus_serial_device);
                return File{};
            }
            fd = start_program(split_command(std::string_view(target).substr(1)), child);
        } else if (from_env) {
            // The setting is used as a host path, not a DOS one. Appending keeps what earlier
            // openings wrote.
            fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666);
        } else {
            // The fallback file in the data directory, a DOS path.
            auto r = resolve(target, Want::creatable, false);
            if (r) {
                fd = ::open(r->host.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
            }
        }
        if (fd >= 0) {
            clear_error();
            return File(fd, true, child);
        }
        // A fallback path that does not resolve also arrives here, with fd still -1.
        if (!ask_retry(not_ready())) {
            return File{};
        }
    }
}

} // namespace qrv::dos::detail
