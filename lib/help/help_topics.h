// The help files of the programs and every topic a program asks for by name. Programs take
// their topic names from here, and the suite's help files are checked against this table, so a
// topic that a key asks for cannot go missing from its file.
#pragma once

#include <string_view>

namespace help {

inline constexpr std::string_view kAceOutHelpFile = "RIRERU.DUD";
inline constexpr std::string_view kTsaxprntHelpFile = "0R90ODE.ZAZ";
inline constexpr std::string_view kTsaxHelpFile = "TSAX.HLP";

namespace topic {

// Forms (F1 and '?' open them at the anchor of the current field's index).
inline constexpr std::string_view kSetup = "Setup";
inline constexpr std::string_view kReportGeneration = "Report Generation";
inline constexpr std::string_view kScreenPresentationSetup = "Screen Presentation Setup";
inline constexpr std::string_view kEnteringProspectData = "Entering Prospect Data";
inline constexpr std::string_view kPrintedPresentation = "Printed Presentation";
inline constexpr std::string_view kEditCoverPageInformation = "Edit Cover Page Information";
inline constexpr std::string_view kValues1 = "values1"; // basic illustration information
inline constexpr std::string_view kValues2 = "values2"; // the grid of yearly values

// Keys and menu actions that open a topic directly.
inline constexpr std::string_view kResources = "Resources";
inline constexpr std::string_view kUsingVorandSoftware = "Using Vorand Software";
inline constexpr std::string_view kNewClient = "New Client";
inline constexpr std::string_view kPensionTypes = "Pens. Types";

// Illustration lists and the value view.
inline constexpr std::string_view kIllustrationSelection = "Illustration Selection";
inline constexpr std::string_view kDisplayingIllustrationValues = "Displaying Illustration Values";
inline constexpr std::string_view kSelectingIllustrationToEdit =
    "Selecting an Illustration to Edit";
inline constexpr std::string_view kDisabilityIllustrationSelection =
    "Disability Illustration Selection";
inline constexpr std::string_view kIllustrationDeletion = "Illustration Deletion";

// Items of the Extras bar menus: F1 on an item shows the topic named by its text.
inline constexpr std::string_view kDeleteIllustrationFiles = "Delete Illustration Files";
inline constexpr std::string_view kEnterEditLifePolicyValues = "Enter/edit Life Policy Values";
inline constexpr std::string_view kSelectDisplayType = "Select Display Type";
inline constexpr std::string_view kPrinterSetup = "Printer Setup";
inline constexpr std::string_view kScreenShowSetup = "Screen Show Setup";
inline constexpr std::string_view kExitExtras = "Exit Extras";

} // namespace topic

struct AskedTopic {
    std::string_view file;
    std::string_view topic;
};

// Every topic a program asks for, with the help file it asks in.
inline constexpr AskedTopic kAskedTopics[] = {
    // ace_out: forms
    {kAceOutHelpFile, topic::kSetup},
    {kAceOutHelpFile, topic::kReportGeneration},
    {kAceOutHelpFile, topic::kScreenPresentationSetup},
    {kAceOutHelpFile, topic::kValues1},
    {kAceOutHelpFile, topic::kValues2},
    // ace_out: keys and lists
    {kAceOutHelpFile, topic::kResources},
    {kAceOutHelpFile, topic::kUsingVorandSoftware},
    {kAceOutHelpFile, topic::kIllustrationSelection},
    {kAceOutHelpFile, topic::kDisplayingIllustrationValues},
    {kAceOutHelpFile, topic::kSelectingIllustrationToEdit},
    {kAceOutHelpFile, topic::kDisabilityIllustrationSelection},
    {kAceOutHelpFile, topic::kIllustrationDeletion},
    // ace_out: Extras menu items
    {kAceOutHelpFile, topic::kDeleteIllustrationFiles},
    {kAceOutHelpFile, topic::kEditCoverPageInformation},
    {kAceOutHelpFile, topic::kEnterEditLifePolicyValues},
    {kAceOutHelpFile, topic::kSelectDisplayType},
    {kAceOutHelpFile, topic::kPrinterSetup},
    {kAceOutHelpFile, topic::kScreenShowSetup},
    {kAceOutHelpFile, topic::kExitExtras},
    // tsaxprnt
    {kTsaxprntHelpFile, topic::kPrintedPresentation},
    {kTsaxprntHelpFile, topic::kEditCoverPageInformation},
    {kTsaxprntHelpFile, topic::kUsingVorandSoftware},
    {kTsaxprntHelpFile, topic::kSelectDisplayType},
    {kTsaxprntHelpFile, topic::kPrinterSetup},
    {kTsaxprntHelpFile, topic::kExitExtras},
    // tsax
    {kTsaxHelpFile, topic::kEnteringProspectData},
    {kTsaxHelpFile, topic::kNewClient},
    {kTsaxHelpFile, topic::kPensionTypes},
    {kTsaxHelpFile, topic::kSelectDisplayType},
    {kTsaxHelpFile, topic::kPrinterSetup},
    {kTsaxHelpFile, topic::kExitExtras},
};

// Forms whose help opens at the anchor of the current field: the anchors 0 to fields - 1 must
// all exist in the topic.
struct FormTopic {
    std::string_view file;
    std::string_view topic;
    int fields;
};

inline constexpr FormTopic kFormTopics[] = {
    {kAceOutHelpFile, topic::kSetup, 34},
    {kAceOutHelpFile, topic::kReportGeneration, 16},
    {kAceOutHelpFile, topic::kScreenPresentationSetup, 15},
    {kAceOutHelpFile, topic::kValues1, 10},
    {kTsaxprntHelpFile, topic::kPrintedPresentation, 1},
    {kTsaxprntHelpFile, topic::kEditCoverPageInformation, 7},
    {kTsaxHelpFile, topic::kEnteringProspectData, 14},
};

} // namespace help
