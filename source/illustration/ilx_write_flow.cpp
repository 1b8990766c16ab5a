/*
 * Settles where the work copy is saved, calls ill_save_ilx and then updates the editor's flags.
 * The last key is cleared at the start and put back only at the end, so a failed write returns 0
 * with the change flag untouched. Choosing not to save is no failure: the key comes back and a
 * changed work copy still leads to the question to load.
 */
#include "source/illustration/ilx_write_flow.h"

#include <optional>

namespace qrv {

std::uint16_t ill_write_ilx(IlxEditorState& editor, const IlxWriteDialogs& dialogs,
                            std::uint32_t now_seconds) {
    const std::uint16_t key = editor.last_key;
    editor.last_key = 0;
    std::optional<IlxTarget> target;
    if (editor.work.FileName.empty() || !ill_is_ilx_name(editor.work.FileName.view())) {
        // F10 saves without asking. A dialog that is not set counts as a "No".
        if (key == kKeyF10 || (dialogs.ask_save && dialogs.ask_save())) {
            target = IlxTarget::NewName;
        }
    } else {
        const ModifiedAnswer answer =
            dialogs.ask_modified ? dialogs.ask_modified() : ModifiedAnswer::DoNotSave;
        if (answer == ModifiedAnswer::Replace) {
            target = IlxTarget::Replace;
        } else if (answer == ModifiedAnswer::SaveAsNew) {
            target = IlxTarget::NewName;
        }
    }
    if (target) {
        const IlxSaveResult saved =
            ill_save_ilx(editor.work, editor.modified_endowment, *target, now_seconds);
        if (!saved.written) {
            if (dialogs.show_error && saved.notice) {
                dialogs.show_error(*saved.notice);
            }
            return 0;
        }
        // The work copy's options word follows what was written.
        editor.work.Options = editor.modified_endowment ? 3 : 1;
        editor.work.Reserved5 = 0;
        editor.work.PlanKind = 0;
    }
    if (editor.changed) {
        editor.ask_to_load = true;
    }
    editor.changed = false;
    editor.last_key = key;
    return key;
}

} // namespace qrv
