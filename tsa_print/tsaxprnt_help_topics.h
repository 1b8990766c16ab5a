// tsaxprnt's help: its help file and every topic the program asks for.
#pragma once

#include "lib/help/help_topics.h"

namespace qrv::tsaxprnt {

inline constexpr char kHelpFile[] = "0R90ODE.ZAZ";

namespace topic {
using namespace help::topic;
inline constexpr char kPrintedPresentation[] = "Printed Presentation";
} // namespace topic

inline constexpr help::AskedTopic kHelpTopics[] = {
    {kHelpFile, topic::kPrintedPresentation}, {kHelpFile, topic::kEditCoverPageInformation},
    {kHelpFile, topic::kUsingVorandSoftware}, {kHelpFile, topic::kSelectDisplayType},
    {kHelpFile, topic::kPrinterSetup},        {kHelpFile, topic::kExitExtras},
};

inline constexpr help::FormTopic kFormHelpTopics[] = {
    {kHelpFile, topic::kPrintedPresentation, 1},
    {kHelpFile, topic::kEditCoverPageInformation, 7},
};

} // namespace qrv::tsaxprnt
