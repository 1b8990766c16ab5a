// Stands where a shell stands in the agent's terminal: runs a program, and once it has ended
// (however it ended) writes the terminal's settings, as `stty -a` reports them, to a file.
// Usage: qrv_tests_console_terminal_report REPORT PROGRAM [ARG...]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

extern char** environ;

namespace {

// Starts argv[0] (searched on the PATH when `search` is set) with standard output on `out_fd`
// when that is not -1, and waits for its end.
bool run(char* const argv[], bool search, int out_fd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out_fd != -1) {
        posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
    }
    pid_t pid = 0;
    const int rc = search ? ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ)
                          : ::posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return false;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: qrv_tests_console_terminal_report REPORT PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    if (!run(argv + 2, false, -1)) {
        std::perror(argv[2]);
    }
    // Written beside and renamed, so that a reader never finds half a report.
    const std::string report = argv[1];
    const std::string partial = report + ".part";
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::perror(partial.c_str());
        return 1;
    }
    char stty[] = "stty";
    char all[] = "-a";
    char* const stty_argv[] = {stty, all, nullptr};
    const bool ok = run(stty_argv, true, fd);
    ::close(fd);
    if (!ok || std::rename(partial.c_str(), report.c_str()) != 0) {
        std::perror("stty -a");
        return 1;
    }
    return 0;
}
