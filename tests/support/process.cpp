/*
 * Starts a program with fork and execve and collects how it ended and what it wrote. The
 * environment is a map that is filtered once at construction, edited by the caller, and flattened
 * into "NAME=value" strings just before the launch. The child's output goes to two files in a
 * scratch directory instead of pipes, so the parent need not drain anything while it waits. The
 * parent polls for the end, kills the child's process group, and reads the files back before the
 * scratch directory goes.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "tests/support/scratch_dir.h"

extern char** environ;

namespace qrv::test_support {

namespace fs = std::filesystem;

namespace {

// The first two names match as prefixes, so QRVDRIVES and QRV_KEYS both go; the last two must
// match whole, so COLORTERM stays in the environment.
bool read_by_suite(const std::string& name) {
    return name.starts_with("QRV") || name.starts_with("TOLVER") || name == "COLOR" ||
           name == "ZORURUZAD";
}

// The pointers borrow the buffers of `strings`, which must outlive the result and stay unchanged
// while it is in use. The closing null is what execve takes as the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

} // namespace

Environment::Environment() {
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string entry(*e);
        // The split is at the first '=', so a value may hold more of them: "A=b=c" becomes A with
        // "b=c". An entry without any is dropped.
        const std::size_t eq = entry.find('=');
        if (eq == std::string::npos || read_by_suite(entry.substr(0, eq))) {
            continue;
        }
        vars_[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
}

Environment& Environment::set(const std::string& name, const std::string& value) {
    vars_[name] = value;
    return *this;
}

Environment& Environment::unset(const std::string& name) {
    vars_.erase(name);
    return *this;
}

Environment& Environment::clear() {
    vars_.clear();
    return *this;
}

std::optional<std::string> Environment::get(const std::string& name) const {
    const auto it = vars_.find(name);
    if (it == vars_.end()) {
        return std::nullopt;
    }
    return it->second;
}

// The map keeps its names sorted, so equal environments give the same list in the same order.
std::vector<std::string> Environment::entries() const {
    std::vector<std::string> out;
    out.reserve(vars_.size());
    for (const auto& [name, value] : vars_) {
        out.push_back(name + "=" + value);
    }
    return out;
}

std::optional<fs::path> find_on_path(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        // An empty entry, as in the middle of "/bin::/usr/bin", stands for the current directory.
        const fs::path candidate = fs::path(dir.empty() ? "." : std::string(dir)) / name;
        std::error_code ec;
        // A directory passes the X_OK test too when it may be searched, so it has to be ruled out
        // separately.
        if (::access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate, ec)) {
            return candidate;
        }
        if (colon == std::string_view::npos) {
            return std::nullopt;
        }
        rest.remove_prefix(colon + 1);
    }
}

RunResult run_program(const Launch& launch) {
    ScratchDir io("qrv_run");
    const std::string out_path = (io / "stdout").string();
    const std::string err_path = (io / "stderr").string();
    const fs::path cwd = launch.cwd.empty() ? fs::current_path() : launch.cwd;
    // execve does no PATH search, so a bare name is joined to the working directory here. A tool
    // from the PATH has to be looked up with find_on_path first.
    const std::string program =
        (launch.program.is_absolute() ? launch.program : cwd / launch.program).string();
    const std::string cwd_s = cwd.string();

    // argv[0] is the program as the caller wrote it, while execve gets the joined path.
    std::vector<std::string> argv_s{launch.program.string()};
    argv_s.insert(argv_s.end(), launch.args.begin(), launch.args.end());
    std::vector<std::string> env_s = launch.env.entries();
    const std::vector<char*> argv = pointers(argv_s);
    const std::vector<char*> envp = pointers(env_s);

    // Everything the child needs is ready before the fork: it calls only async-signal-safe
    // functions between fork and exec.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        // A session of its own: no controlling terminal (a run is the same from a terminal and
        // from CI), and one group to kill at the end.
        ::setsid();
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The redirection comes before the chdir and the exec, so that the messages about either
        // failing land in the file that becomes `err`. A failed setup ends with 126, a failed exec
        // with 127.
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0) {
            ::_exit(126);
        }
        if (::chdir(cwd_s.c_str()) != 0) {
            constexpr char kMsg[] = "run_program: cannot enter the working directory\n";
            (void)!::write(2, kMsg, sizeof kMsg - 1);
            ::_exit(126);
        }
        ::execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve fails, since on success it does not return. _exit leaves
        // without flushing the stdio buffers or running the exit handlers inherited from the
        // parent.
        constexpr char kMsg[] = "run_program: cannot start the program\n";
        (void)!::write(2, kMsg, sizeof kMsg - 1);
        ::_exit(127);
    }

    RunResult result;
    int status = 0;
    for (;;) {
        // With WNOHANG the call returns 0 while the child still runs, which falls through to the
        // time check and the short sleep. An interrupted call is simply tried again.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
        }
        if (std::chrono::steady_clock::now() - start > launch.time_limit) {
            // The group kill reaches what the program started; the kill of the single process
            // covers a child that has not got to setsid yet, when no such group exists. The
            // blocking waitpid then reaps it and fills `status`, so a run killed here reports
            // SIGKILL as its signal and keeps exit code -1.
            result.timed_out = true;
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Whatever the program left running in its group goes with it.
    ::kill(-pid, SIGKILL);
    result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    if (WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    return result;
}

} // namespace qrv::test_support
