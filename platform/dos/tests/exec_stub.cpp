// A small program that the exec test starts in place of a suite program: it writes what it
// received (argument vector, current directory, one environment variable) to the file named by
// DOS_STUB_OUT, one item a line.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    const char* out = std::getenv("DOS_STUB_OUT");
    if (out == nullptr) {
        return 2;
    }
    std::FILE* f = std::fopen(out, "w");
    if (f == nullptr) {
        return 3;
    }
    std::fprintf(f, "argc=%d\n", argc);
    for (int i = 0; i < argc; ++i) {
        std::fprintf(f, "argv[%d]=%s\n", i, argv[i]);
    }
    char cwd[4096];
    std::fprintf(f, "cwd=%s\n", ::getcwd(cwd, sizeof cwd) != nullptr ? cwd : "?");
    const char* mark = std::getenv("DOS_STUB_MARK");
    std::fprintf(f, "mark=%s\n", mark != nullptr ? mark : "(unset)");
    std::fclose(f);
    return 0;
}
