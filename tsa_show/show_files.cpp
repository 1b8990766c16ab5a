/*
 * Works out where the program lives and then looks for data files in a sequence of places chosen
 * by letters. RememberProgramDir has to run before a search by C or E can succeed, because both
 * read ProgramDir and give no candidate while it is empty. Candidate directories end with a
 * backslash or a colon, so a file name can be appended directly, and host_path_of turns such a
 * joined DOS name into one the host can open.
 */
#include "tsa_show/show_files.h"

#include "platform/dos/dos_dir.h"
#include "platform/dos/dos_find.h"
#include "platform/dos/dos_path.h"

#include <cctype>
#include <cstdlib>
#include <unistd.h>

namespace qrv::kdwtsa {

std::string ProgramDir;
std::string ProgramPath;
unsigned g_searchFlags = 0;

namespace {

bool is_drive_path(const std::string& p) {
    return p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]));
}

std::string upper(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

std::string env_dir(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr) {
        return {};
    }
    std::string d = v;
    if (d.empty()) {
        return {};
    }
    if (d.back() != '\\' && d.back() != ':') {
        d += '\\';
    }
    return d;
}

bool directory_exists(const std::string& dos_dir) {
    const auto a = dos::get_attributes(dos_dir);
    return a && (*a & dos::attr_directory) != 0;
}

// Asks the host for write permission; a directory without a host path counts as not writable.
bool directory_writable(const std::string& dos_dir) {
    const auto host = dos::host_path(dos_dir);
    return host && ::access(host->c_str(), W_OK) == 0;
}

bool found_there(const std::string& dir, const std::string& file_name) {
    dos::FindRecord rec;
    dos::Finder f;
    return f.first(dir + file_name, 0, rec);
}

} // namespace

const std::string& RememberProgramDir(const std::string& file_name,
                                      const std::string& program_path) {
    (void)file_name;
    std::string path = program_path;
    // A bare name such as SHOW.EXE, or a host path with forward slashes alone, has neither a drive
    // nor a backslash and is replaced by the path the DOS layer reports. C:SHOW.EXE and
    // \BIN\SHOW.EXE are kept.
    if (!is_drive_path(path) && path.find('\\') == std::string::npos) {
        path = dos::program_path().value_or(std::string());
    }
    // Both are cleared first, so a missing path or a bad drive leaves them empty instead of
    // holding an earlier result.
    ProgramDir.clear();
    ProgramPath.clear();
    if (!path.empty()) {
        const dos::FullPath f = dos::full_path(path);
        if (!f.bad_drive) {
            ProgramPath = f.path;
            std::string dir = f.path;
            // Cuts after the last backslash and keeps it: C:\APP\SHOW.EXE gives C:\APP\.
            dir.erase(dir.rfind('\\') + 1);
            ProgramDir = upper(dir);
        }
    }
    return ProgramDir;
}

int FindFileByTemplate(std::string& dir, const std::string& file_name, const std::string& letters) {
    for (const char letter : letters) {
        std::string candidate;
        switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'Q':
            candidate = env_dir("QRV");
            break;
        case 'T':
            candidate = env_dir("TOLVER");
            break;
        case 'C': {
            if (ProgramDir.empty()) {
                break;
            }
            std::string own = std::string(1, ProgramDir[0]) + ":\\VORAND";
            if (directory_exists(own)) {
                candidate = own + "\\";
            } else if (directory_exists("C:\\VORAND") && directory_writable("C:\\VORAND")) {
                candidate = "C:\\VORAND\\";
            }
            break;
        }
        case 'E':
            candidate = ProgramDir;
            break;
        case 'W':
            if ((g_searchFlags & 2u) != 0) {
                candidate = ".\\";
            }
            break;
        default:
            break;
        }
        // A directory that exists but lacks the file does not end the search; the next letter is
        // tried. `dir` is untouched until a match.
        if (candidate.empty() || !found_there(candidate, file_name)) {
            continue;
        }
        const dos::FullPath f = dos::full_path(candidate);
        dir = f.bad_drive ? candidate : f.path;
        if (dir.empty() || dir.back() != '\\') {
            dir += '\\';
        }
        return 1;
    }
    return 0;
}

std::string host_path_of(const std::string& dos_dir, const std::string& file_name) {
    return dos::host_path(dos_dir + file_name).value_or(std::string());
}

} // namespace qrv::kdwtsa
