// Reports how it was started, for the harness's test: each argument on a line of standard output,
// then the working directory and the variables named by PROBE_SHOW. PROBE_ERR goes to standard
// error, PROBE_EXIT is the exit code, PROBE_SLEEP seconds are slept first.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (const char* s = std::getenv("PROBE_SLEEP")) {
        ::sleep(static_cast<unsigned>(std::atoi(s)));
    }
    for (int i = 1; i < argc; ++i) {
        std::printf("arg:%s\n", argv[i]);
    }
    std::printf("cwd:%s\n", std::filesystem::current_path().c_str());
    if (const char* show = std::getenv("PROBE_SHOW")) {
        std::istringstream names(show);
        for (std::string name; names >> name;) {
            const char* v = std::getenv(name.c_str());
            std::printf("env:%s=%s\n", name.c_str(), v != nullptr ? v : "(unset)");
        }
    }
    if (const char* e = std::getenv("PROBE_ERR")) {
        std::fprintf(stderr, "%s\n", e);
    }
    const char* code = std::getenv("PROBE_EXIT");
    return code != nullptr ? std::atoi(code) : 0;
}
