// The read-only view of a life illustration's values: the policy's main data and ten year rows
// at a time, scrolled with the cursor and page keys.
#pragma once

#include "lib/bios/keyboard.h"
#include "lib/path/file_picker.h"
#include "source/illustration/policy_illustration.h"

namespace qrv {

// Loads the node's file into the scratch illustration and shows it until Esc; 1 when shown.
int ill_view_details(const PickNode* node);

// The first visible year row after a key of the view (`beep` set when the key is refused).
int ill_view_scroll(const PolicyIllustration& ill, int first, KeyCode key, bool& beep);

} // namespace qrv
