// One entry of a form's field table built from where it stands and where its keys lead, so that
// a table's helpers name only what differs between their fields.
#pragma once

#include "lib/form/form_engine.h"

#include <cstdint>

namespace qrv {

// A place inside the top window as the engine keeps it: row x 100 + column.
constexpr std::int16_t form_pos(int row, int column) {
    return static_cast<std::int16_t>(row * 100 + column);
}

// The fields Up, Down, Left, Right and Enter lead to, as indices into the form's table.
struct FieldLinks {
    std::int16_t up, down, left, right, enter;
};

constexpr FieldDef form_field(FieldPredicate active, std::int16_t label_pos, std::int16_t value_pos,
                              int width, void* data, const char* label, FieldEdit edit,
                              FieldDisplay display, FieldValidate validate, FieldLinks links,
                              int bar_width, std::uint8_t flags) {
    return FieldDef{active,
                    label_pos,
                    value_pos,
                    static_cast<std::int16_t>(width),
                    data,
                    label,
                    edit,
                    display,
                    validate,
                    links.up,
                    links.down,
                    links.left,
                    links.right,
                    links.enter,
                    static_cast<std::uint8_t>(bar_width),
                    flags};
}

} // namespace qrv
