/*
 * Shows the case's message boxes and finds the help topic for the current form. Forms are paired
 * with topics in one list for the whole program; app_help looks up g_cur_form there and opens the
 * help file, or falls back to app_message_box.
 */
#include "source/ace_plan/plan_dialogs.h"

#include <string>
#include <utility>
#include <vector>

#include "lib/bios/keyboard.h"
#include "lib/bios/video.h"
#include "lib/form/form_engine.h"
#include "lib/help/help_viewer.h"
#include "lib/window/message_box.h"
#include "lib/window/window_text.h"
#include "source/ace_plan/plan_case.h"
#include "source/ace_plan/plan_defaults.h"

namespace qrv::ace {

using namespace qrv;

namespace {

// Created at the first call, so a form can be registered at any time during start-up. Forms are
// matched by address.
std::vector<std::pair<const FormDef*, std::string>>& help_forms() {
    static std::vector<std::pair<const FormDef*, std::string>> forms;
    return forms;
}

} // namespace

int plan_check_client_ages() {
    if (!plan_client_ages_match(g_case)) {
        plan_warn_client_ages();
    }
    return 1;
}

void plan_warn_client_ages() {
    if (msg_show("The Client ages no longer match.", "You may wish to load other policies now.",
                 "Press a key to continue...") != WIN_OK) {
        // Without an open box there is nothing to wait for or to close.
        return;
    }
    kbd_get_key();
    msg_close();
}

void app_message_box(const char* text) {
    const std::uint16_t shape = vid_set_cursor_shape(CURSOR_HIDDEN);
    if (msg_show("", "", "") == WIN_OK) {
        win_goto(1, 1);
        win_put_wrapped(text ? text : "");
        win_put_inside(3, 1, "Press any key to continue.");
        kbd_get_key();
        msg_close();
    }
    // Restores the previous cursor even when the box did not open.
    vid_set_cursor_shape(shape);
}

void plan_register_help_form(const FormDef* form, std::string_view topic) {
    for (auto& entry : help_forms()) {
        if (entry.first == form) {
            entry.second = std::string(topic);
            return;
        }
    }
    help_forms().emplace_back(form, std::string(topic));
}

// The view points into the list, so use it before registering another form.
std::string_view plan_help_topic(const FormDef* form) {
    for (const auto& entry : help_forms()) {
        if (entry.first == form) {
            return entry.second;
        }
    }
    return {};
}

void app_help() {
    const std::string_view topic = plan_help_topic(g_cur_form);
    if (topic.empty()) {
        app_message_box("No help available.");
        return;
    }
    help::help_show(kPlanHelpFile, topic, topic, g_cur_field);
}

} // namespace qrv::ace
