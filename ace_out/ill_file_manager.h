// Managing illustration files: the list of old-format disability illustrations from which the
// agent chooses the case's one, and the multi-select list in which life illustration files are
// marked and deleted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lib/path/file_picker.h"
#include "source/old_asd/disability_illustration.h"

namespace qrv {

// Finds the disability directory without asking (true when a "*.ASD" file is there); it may
// store the directory in the record.
using IllDirFinder = std::function<bool(DisabilityIllustration& record)>;

// The disability list over the record's directory. 1 when a file was chosen (the record's file
// name is the chosen name without extension and its directory the file's directory) or the
// empty entry was chosen (the record as on entry); 0 when the agent left (the record as on
// entry). Only files of `life_age` are listed.
int ill_file_manager(int mode, DisabilityIllustration& record, std::int16_t life_age,
                     const IllDirFinder& find_directory);
// The line of a disability illustration in the list.
std::string ill_fm_line(const DisabilityIllustration& d);
// The benefit period text of BenefitPeriodAge.
const char* ill_fm_period_text(std::int16_t benefit_period_age);

// The disability list's order: oldest first by file date, then time.
int ill_fm_compare(const PickNode* a, const PickNode* b);

// The deletion list over the directory (the data directory when empty); 1 when a file was
// deleted. `case_files` are the DOS paths of the files the case uses: when one of them is
// marked, the question names it and says the case will lose it.
int ill_delete_files(const std::string& directory, std::vector<std::string> case_files = {});
// The deletion list's order: oldest first by file date, then time.
int ill_delete_list_compare(const PickNode* a, const PickNode* b);
// The F10 process function of the deletion list.
int ill_delete_marked(PickNode* list);
// The deletion list's line of the scratch illustration and a node's mark.
int ill_delete_list_entry(PickNode* node);

} // namespace qrv
