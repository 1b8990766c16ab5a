// The shapes of a program's help-topic table, and the topics of the library's own menu items.
// Each program owns its table (the help file, every topic it asks for, the forms whose help
// opens at a field's anchor) and takes its topic names from it; the suite's help files are
// checked against every program's table (assets/help/tests), so a topic a key asks for cannot
// go missing from its file.
#pragma once

#include <string_view>

namespace qrv::help {

// A topic a program asks for by name, in the help file it asks in.
struct AskedTopic {
    std::string_view file;
    std::string_view topic;
};

// A form whose help opens at the anchor of the current field: anchors 0 to fields - 1 must all
// exist in the topic.
struct FormTopic {
    std::string_view file;
    std::string_view topic;
    int fields;
};

// Items of the Extras bar menus that every text program has: F1 on an item shows the topic
// named by its text.
namespace topic {
inline constexpr char kSelectDisplayType[] = "Select Display Type";
inline constexpr char kPrinterSetup[] = "Printer Setup";
inline constexpr char kExitExtras[] = "Exit Extras";
inline constexpr char kUsingVorandSoftware[] = "Using Vorand Software";
inline constexpr char kEditCoverPageInformation[] = "Edit Cover Page Information";
} // namespace topic

} // namespace qrv::help
