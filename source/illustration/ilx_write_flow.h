// The save step of the values editor: decides from the work copy's name and the agent's answers
// where the work copy goes, writes it and updates the editor's flags.
#pragma once

#include <cstdint>
#include <functional>

#include "source/illustration/ilx_format.h"

namespace qrv {

// The BIOS key word of F10.
constexpr std::uint16_t kKeyF10 = 0x4400;

// The editor state the save step reads and changes.
struct IlxEditorState {
    PolicyIllustration& work;
    bool modified_endowment = false; // the "Modified Endowment" answer
    bool changed = false;            // the change flag
    bool ask_to_load = false;        // leads to "Load this illustration now ?"
    std::uint16_t last_key = 0;
};

enum class ModifiedAnswer { Replace, SaveAsNew, DoNotSave };

// The editor's questions and its error box.
struct IlxWriteDialogs {
    // "Save this illustration ?": true for "Yes" (and Esc), false for "No".
    std::function<bool()> ask_save;
    // "This illustration has been modified:" with "Replace the previous illustration", "Save as
    // a new illustration" and "Do not save this illustration" (Esc: do not save).
    std::function<ModifiedAnswer()> ask_modified;
    std::function<void(const Notice&)> show_error;
};

// Saves the work copy after asking where to and returns the editor's last key. After a failed
// write the last key stays cleared (so the editor stays open) and the change flag stays set.
std::uint16_t ill_write_ilx(IlxEditorState& editor, const IlxWriteDialogs& dialogs,
                            std::uint32_t now_seconds);

} // namespace qrv
