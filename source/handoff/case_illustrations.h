// The illustrations of one case as the importers fill them: the life illustration, the
// disability illustration (whose record holds its own directory and file name) and the
// long-term-care illustration with its directory and file name. The executive-benefit case
// record keeps these fields; the importers work on this view of them.
#pragma once

#include <string>

#include "source/illustration/fixed_text.h"
#include "source/illustration/ltc_illustration.h"
#include "source/illustration/policy_illustration.h"
#include "source/old_asd/disability_illustration.h"

namespace qrv {

struct CaseIllustrations {
    PolicyIllustration life;
    DisabilityIllustration disability;
    LtcIllustration ltc;
    FixedText<64> ltc_directory;
    FixedText<13> ltc_file_name;
};

} // namespace qrv
