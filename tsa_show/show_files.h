// Where the show finds its files: its own directory, and the search over location letters that
// pictures and fonts use ("QTCWE").
//
// Letters, tried left to right: Q the directory of the variable QRV, T that of TOLVER (skipped
// when unset; a backslash is added unless the value ends with one or a colon); C "?:\VORAND" on
// the program's drive, else C:\VORAND when it exists and is writable; E the program directory;
// W the current directory, only when bit 1 of the search flags is set (the show never sets it).
// Other letters are skipped. A file counts as found when find-first finds it as a normal file.
#pragma once

#include <string>

namespace qrv::kdwtsa {

// The program's own directory: upper case, ending with a backslash.
extern std::string ProgramDir;
// The search flags byte; bit 1 (value 2) allows the letter W.
extern unsigned g_searchFlags;

// Fills ProgramDir from the program path DOS passed (a host path of the running program stands
// for its own DOS path); returns it. The file name is accepted and not used.
const std::string& RememberProgramDir(const std::string& file_name,
                                      const std::string& program_path);

// The running program's full DOS path as it was started (for the /EXEC= of a hand-over).
extern std::string ProgramPath;

// Searches for the file; on success `dir` holds the full directory (with its trailing
// backslash) and 1 is returned, otherwise 0.
int FindFileByTemplate(std::string& dir, const std::string& file_name, const std::string& letters);

// The host path of a file found in a directory given by FindFileByTemplate (empty when the host
// has none).
std::string host_path_of(const std::string& dos_dir, const std::string& file_name);

} // namespace qrv::kdwtsa
