#pragma once
// How lists and menus show help: the topic in the program's help file, through the help viewer
// that the program installs. Until one is installed, the message box says that no help is there.

#include <functional>

namespace qrv {

// The program's help file ("TSAX.HLP", "RIRERU.DUD", "0R90ODE.ZAZ").
extern const char* g_help_file;

using HelpViewer = std::function<void(const char* file, const char* topic)>;
void menu_set_help_viewer(HelpViewer viewer);
// Shows the topic of the program's help file.
void menu_show_help(const char* topic);

} // namespace qrv
