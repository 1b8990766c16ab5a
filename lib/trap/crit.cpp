/*
 * Shows a failed device operation in a message box and turns the user's answer into a retry or an
 * abort. The handler takes the texts from a function that draws nothing, puts them on screen, runs
 * the key loop and then restores the screen. A yes comes back as true; a no leaves through the
 * recovery point, so callers never see false.
 */
#include "lib/trap/crit.h"

#include "lib/text/txt_format.h"
#include "lib/trap/trap.h"
#include "lib/trap/ui_hooks.h"

namespace qrv {

namespace {

// The order is the lookup key: DOS 3 and later index it by extended error minus 19, so 28 gives
// entry 9, "Printer out of paper", and older versions use the error code directly.
constexpr const char* kErrorTexts[18] = {
    "Disk is write protected",
    "Unknown unit",
    "Device not ready",
    "Unknown command",
    "CRC error",
    "Bad request structure length",
    "Seek error",
    "Unknown media type",
    "Sector not found",
    "Printer out of paper",
    "Write fault",
    "Read fault",
    "General failure",
    "File Sharing Violation",
    "File Locking Violation",
    "Invalid disk change",
    "No FCB Available",
    "Sharing Buffer Overflow",
};

const char* locus_text(int locus) {
    switch (locus) {
    case 2:
        return "Block Device";
    case 3:
        return "Network";
    case 4:
        return "Printer or Device";
    case 5:
        return "Memory";
    default:
        return "Unknown Device";
    }
}

} // namespace

const char* crit_error_text(int index) {
    return index >= 0 && index < 18 ? kErrorTexts[index] : "";
}

std::vector<MsgLine> crit_dialog_lines(const CritInfo& info, int dos_major) {
    std::vector<MsgLine> lines;
    std::string row1;
    // Drive 1 in the low byte prints as B. For other devices the row stays empty here.
    if (info.is_disk())
        row1 = txt_format("Error on drive %c", 'A' + (info.device_word & 0xFF));
    std::string row2;
    // Before DOS 3 only the plain error code is used. Code 2 gets a wording that depends on the
    // device, codes up to 15 come from the table, and higher ones are shown as raw hex values.
    if (dos_major < 3) {
        if (info.error_code == 2)
            row2 = info.is_disk() ? "Disk drive not ready" : "Printer not ready";
        else if (info.error_code <= 15)
            row2 = crit_error_text(info.error_code);
        else
            row2 =
                txt_format("E=%x DA=%x AX=%x", info.error_code, info.header_word, info.device_word);
    } else {
        if (!info.is_disk())
            row1 = std::string(locus_text(info.locus)) + " Error";
        // Signed, so that an extended error below 19 turns negative and falls to the numeric text:
        // 18 gives -1.
        const int index = static_cast<int>(info.ext_error) - 19;
        if (index >= 0 && index <= 17)
            row2 = crit_error_text(index);
        else
            row2 = txt_format(": Ext. Code=%x  Class=%x", info.ext_error, info.ext_class);
    }
    // Without a first row the others keep their row numbers, leaving row 1 unwritten.
    if (!row1.empty())
        lines.push_back({1, 3, row1});
    lines.push_back({2, 3, row2});
    lines.push_back({3, 3, "Try again? (Y/N)"});
    return lines;
}

bool crit_ask_retry() {
    // Drops keys typed before the question appeared, which could otherwise answer it.
    ui_kbd_flush();
    char answer = 'Y';
    for (;;) {
        // Drawn before every key read, so an unrecognised key just redraws the current answer.
        ui_msg_at(3, 20, std::string(1, answer));
        const std::uint16_t key = ui_get_key();
        // Only the low byte is compared: 0x316E counts as 'n'.
        const char c = static_cast<char>(key & 0xFF);
        if (c == 'y' || c == 'Y') {
            answer = 'Y';
        } else if (c == 'n' || c == 'N') {
            answer = 'N';
        } else if (c == 0x1B) {
            answer = 'N';
            break;
        } else if (c == '\r') {
            break;
        }
    }
    return answer == 'Y';
}

bool crit_handler(const CritInfo& info, int dos_major) {
    const std::uint16_t shape = ui_get_cursor_shape();
    ui_msg_open();
    for (const MsgLine& line : crit_dialog_lines(info, dos_major))
        ui_msg_at(line.row, line.column, line.text);
    ui_set_cursor_shape(ui_normal_cursor_shape());
    const bool retry = crit_ask_retry();
    // The box is closed and the cursor shape put back before the abort, since nothing after
    // trap_abort runs here.
    ui_msg_close();
    ui_set_cursor_shape(shape);
    if (!retry)
        trap_abort();
    return true;
}

} // namespace qrv
