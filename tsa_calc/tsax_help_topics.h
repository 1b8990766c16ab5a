// tsax's help: its help file and every topic the program asks for.
#pragma once

#include "lib/help/help_topics.h"

namespace qrv::tsax {

inline constexpr char kHelpFile[] = "TSAX.HLP";

namespace topic {
using namespace help::topic;
inline constexpr char kEnteringProspectData[] = "Entering Prospect Data";
inline constexpr char kNewClient[] = "New Client";
inline constexpr char kPensionTypes[] = "Pens. Types";
} // namespace topic

inline constexpr help::AskedTopic kHelpTopics[] = {
    {kHelpFile, topic::kEnteringProspectData}, {kHelpFile, topic::kNewClient},
    {kHelpFile, topic::kPensionTypes},         {kHelpFile, topic::kSelectDisplayType},
    {kHelpFile, topic::kPrinterSetup},         {kHelpFile, topic::kExitExtras},
};

inline constexpr help::FormTopic kFormHelpTopics[] = {
    {kHelpFile, topic::kEnteringProspectData, 14},
};

} // namespace qrv::tsax
