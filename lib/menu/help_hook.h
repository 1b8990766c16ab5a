#pragma once
// How lists and menus show help: the topic in the program's help file (g_help_file, in
// menu_state.h: "TSAX.HLP", "RIRERU.DUD", "0R90ODE.ZAZ"), through the help viewer that the
// program installs. Until one is installed, the message box says that no help is there.

#include "lib/menu/menu_state.h"

namespace qrv {

// Installs the viewer; an empty one puts the "no help" message back.
void menu_set_help_viewer(HelpViewer viewer);
// Shows the topic of the program's help file.
void menu_show_help(const char* topic);

} // namespace qrv
