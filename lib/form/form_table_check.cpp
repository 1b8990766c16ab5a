/*
 * Walks a form's field table once and collects a line of text for each broken rule, without
 * stopping at the first. Each field's links, handlers, label, bar and value area are tested on
 * their own, so one field can add several lines. It only reads the table and calls none of its
 * handlers.
 */
#include "lib/form/form_table_check.h"

#include <cstring>

#include "lib/form/field_editors.h"

namespace qrv {

std::vector<std::string> form_table_check(const FormDef& form, int rows, int cols) {
    std::vector<std::string> problems;
    auto report = [&](int field, const std::string& text) {
        problems.push_back("field " + std::to_string(field) + ": " + text);
    };
    // Without fields there is nothing to walk, so this is the one problem that ends the check
    // early.
    if (form.fields == nullptr || form.field_count == 0) {
        problems.push_back("the form has no fields");
        return problems;
    }
    for (int i = 0; i < form.field_count; ++i) {
        const FieldDef& f = form.fields[i];
        const struct {
            const char* name;
            int value;
        } links[] = {{"next_up", f.next_up},
                     {"next_down", f.next_down},
                     {"next_left", f.next_left},
                     {"next_right", f.next_right},
                     {"next_enter", f.next_enter}};
        for (const auto& l : links) {
            if (l.value < 0 || l.value >= form.field_count) {
                report(i, std::string(l.name) + " " + std::to_string(l.value) + " is not a field");
            }
        }
        if (f.active == nullptr) {
            report(i, "no active predicate");
        }
        if (f.edit != nullptr && f.display == nullptr) {
            report(i, "an editable field without a display handler");
        }
        // Position 1205 splits into row 12, column 5. A position of -1 gives row 0 but column -1,
        // so the column test catches it.
        const int lrow = f.label_pos / 100;
        const int lcol = f.label_pos % 100;
        const int vrow = f.value_pos / 100;
        const int vcol = f.value_pos % 100;
        const int label_len = f.label ? static_cast<int>(std::strlen(f.label)) : 0;
        // Label and bar both start at the label column and may end exactly at the edge: with cols
        // 78, eight cells fit from column 70, nine do not.
        if (lrow < 0 || lrow >= rows || lcol < 0 || lcol + label_len > cols ||
            lcol + f.bar_width > cols) {
            report(i, "label or bar outside the window");
        }
        if (f.width < 0 || f.width > kEditBufferMax) {
            report(i, "width " + std::to_string(f.width) + " does not fit the edit buffer");
        }
        // With width 0 there is no value area, so value_pos may hold anything.
        if (f.width > 0 && (vrow < 0 || vrow >= rows || vcol < 0 || vcol + f.width > cols)) {
            report(i, "value outside the window");
        }
    }
    return problems;
}

} // namespace qrv
