// Loaders of the newest loadable illustration of a directory, and the companions of a life
// illustration.
#pragma once

#include <string_view>

#include "source/handoff/case_illustrations.h"
#include "source/illustration/load_result.h"

namespace qrv {

// The newest file of the directory (the illustration's Directory, else `data_directory`) that
// loads as a life illustration; sets FileName and Directory. 1 loaded.
bool ill_load_newest_policy(PolicyIllustration& ill, std::string_view data_directory);

// The newest "*.ASD" of the record's directory (else `data_directory`) that loads as a disability
// illustration of issue age `life_age`; sets the record's file name (with its extension) and
// directory. Nothing changes when none qualifies.
bool ill_load_newest_disability(DisabilityIllustration& d, std::int16_t life_age,
                                std::string_view data_directory);

// The newest file of the case's LTC directory (else `data_directory`) that loads as a
// long-term-care illustration of the life illustration's issue age; sets the case's LTC file
// name and directory.
bool ill_load_newest_ltc(CaseIllustrations& c, std::string_view data_directory);

// After a life illustration was loaded from the command line: in its Directory, the newest
// disability illustration and the newest long-term-care illustration of the same insured (name
// compared ignoring case and surrounding blanks) and issue age. For each one loaded the file name
// (with extension) goes into the case's name field and the life illustration's directory into
// its directory field. Finding none is normal and changes nothing.
void ill_load_companions(CaseIllustrations& c);

} // namespace qrv
