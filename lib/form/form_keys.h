// The keys as the form engine and the field editors see them.
#pragma once

#include "lib/bios/keyboard.h"

namespace qrv {

// The default end-of-edit predicate of the forms: 0 for the keys the field editors consume
// (Backspace, 32-142, 144-172, 174-178), 1 for every other key.
int form_key_ends_edit(KeyCode key);

// Backspace or Del.
inline bool kbd_is_delete(KeyCode key) {
    return key == KEY_BS || key == KEY_DEL;
}

} // namespace qrv
