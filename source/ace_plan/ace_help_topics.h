// ace_out's help: its help file and every topic the program asks for.
#pragma once

#include "lib/help/help_topics.h"

namespace qrv::ace {

inline constexpr char kPlanHelpFile[] = "RIRERU.DUD";

namespace topic {
using namespace help::topic;
// Forms (F1 and '?' open them at the anchor of the current field's index).
inline constexpr char kSetup[] = "Setup";
inline constexpr char kReportGeneration[] = "Report Generation";
inline constexpr char kScreenPresentationSetup[] = "Screen Presentation Setup";
inline constexpr char kValues1[] = "values1"; // basic illustration information
inline constexpr char kValues2[] = "values2"; // the grid of yearly values
// Keys that open a topic directly.
inline constexpr char kResources[] = "Resources";
// Illustration lists and the value view.
inline constexpr char kIllustrationSelection[] = "Illustration Selection";
inline constexpr char kDisplayingIllustrationValues[] = "Displaying Illustration Values";
inline constexpr char kSelectingIllustrationToEdit[] = "Selecting an Illustration to Edit";
inline constexpr char kDisabilityIllustrationSelection[] = "Disability Illustration Selection";
inline constexpr char kIllustrationDeletion[] = "Illustration Deletion";
// Items of the Extras bar menu.
inline constexpr char kDeleteIllustrationFiles[] = "Delete Illustration Files";
inline constexpr char kEnterEditLifePolicyValues[] = "Enter/edit Life Policy Values";
inline constexpr char kScreenShowSetup[] = "Screen Show Setup";
} // namespace topic

inline constexpr help::AskedTopic kHelpTopics[] = {
    {kPlanHelpFile, topic::kSetup},
    {kPlanHelpFile, topic::kReportGeneration},
    {kPlanHelpFile, topic::kScreenPresentationSetup},
    {kPlanHelpFile, topic::kValues1},
    {kPlanHelpFile, topic::kValues2},
    {kPlanHelpFile, topic::kResources},
    {kPlanHelpFile, topic::kUsingVorandSoftware},
    {kPlanHelpFile, topic::kIllustrationSelection},
    {kPlanHelpFile, topic::kDisplayingIllustrationValues},
    {kPlanHelpFile, topic::kSelectingIllustrationToEdit},
    {kPlanHelpFile, topic::kDisabilityIllustrationSelection},
    {kPlanHelpFile, topic::kIllustrationDeletion},
    {kPlanHelpFile, topic::kDeleteIllustrationFiles},
    {kPlanHelpFile, topic::kEditCoverPageInformation},
    {kPlanHelpFile, topic::kEnterEditLifePolicyValues},
    {kPlanHelpFile, topic::kSelectDisplayType},
    {kPlanHelpFile, topic::kPrinterSetup},
    {kPlanHelpFile, topic::kScreenShowSetup},
    {kPlanHelpFile, topic::kExitExtras},
};

inline constexpr help::FormTopic kFormHelpTopics[] = {
    {kPlanHelpFile, topic::kSetup, 34},
    {kPlanHelpFile, topic::kReportGeneration, 16},
    {kPlanHelpFile, topic::kScreenPresentationSetup, 15},
    {kPlanHelpFile, topic::kValues1, 10},
};

} // namespace qrv::ace
