/*
 * Translates what a window reports into the key words the console reads. A key press gives a word
 * at once for named keys and for combinations with Ctrl or Alt; a plain character gives nothing
 * there and is translated from the text the window sends. The split keeps one keystroke from being
 * entered twice.
 */
#include "platform/window/keymap.h"

#include <SDL2/SDL_keycode.h>

namespace qrv::window {

std::optional<input::KeyWord> key_press_word(std::int32_t key, bool shift, bool ctrl, bool alt) {
    using input::Key;
    const unsigned mods =
        (shift ? input::kShift : 0u) | (ctrl ? input::kCtrl : 0u) | (alt ? input::kAlt : 0u);
    // Stays empty for a key that is not in the list, which sends it on to the checks further down.
    std::optional<Key> named;
    switch (key) {
    case SDLK_ESCAPE:
        named = Key::esc;
        break;
    case SDLK_RETURN:
    // The keypad's Enter gives the same word as the main one.
    case SDLK_KP_ENTER:
        named = Key::enter;
        break;
    case SDLK_TAB:
        named = Key::tab;
        break;
    case SDLK_BACKSPACE:
        named = Key::backspace;
        break;
    case SDLK_INSERT:
        named = Key::insert;
        break;
    case SDLK_DELETE:
        named = Key::del;
        break;
    case SDLK_HOME:
        named = Key::home;
        break;
    case SDLK_END:
        named = Key::end;
        break;
    case SDLK_PAGEUP:
        named = Key::page_up;
        break;
    case SDLK_PAGEDOWN:
        named = Key::page_down;
        break;
    case SDLK_UP:
        named = Key::up;
        break;
    case SDLK_DOWN:
        named = Key::down;
        break;
    case SDLK_LEFT:
        named = Key::left;
        break;
    case SDLK_RIGHT:
        named = Key::right;
        break;
    case SDLK_F1:
        named = Key::f1;
        break;
    case SDLK_F2:
        named = Key::f2;
        break;
    case SDLK_F3:
        named = Key::f3;
        break;
    case SDLK_F4:
        named = Key::f4;
        break;
    case SDLK_F5:
        named = Key::f5;
        break;
    case SDLK_F6:
        named = Key::f6;
        break;
    case SDLK_F7:
        named = Key::f7;
        break;
    case SDLK_F8:
        named = Key::f8;
        break;
    case SDLK_F9:
        named = Key::f9;
        break;
    case SDLK_F10:
        named = Key::f10;
        break;
    case SDLK_F11:
        named = Key::f11;
        break;
    case SDLK_F12:
        named = Key::f12;
        break;
    default:
        break;
    }
    if (named) {
        return input::key_word(*named, mods);
    }
    // Without Ctrl these keys fall through and give no word.
    if ((key == SDLK_PAUSE || key == SDLK_CANCEL) && ctrl) {
        return input::kWordCtrlBreak;
    }
    // Ctrl and Alt with a character key: the window sends no text for these.
    if ((ctrl || alt) && key >= 32 && key < 127) {
        auto ch = static_cast<std::uint8_t>(key);
        // Alt is tested first, so Ctrl and Alt together count as Alt.
        if (alt) {
            return input::char_key_word(ch, input::kAlt);
        }
        if (ch >= 'a' && ch <= 'z') {
            // Ctrl with a letter gives its control code: c is 99 - 97 + 1 = 3.
            return input::char_key_word(static_cast<std::uint8_t>(ch - 'a' + 1));
        }
        if (ch == '[' || ch == '\\' || ch == ']') {
            // These continue the control codes after the letters: 27 for the opening bracket, 28
            // for the backslash and 29 for the closing one.
            return input::char_key_word(static_cast<std::uint8_t>(ch - '[' + 27));
        }
    }
    // Plain characters end here, and so does Ctrl with a digit.
    return std::nullopt;
}

std::optional<input::KeyWord> text_key_word(char32_t ch) {
    // Control codes, DEL (127) and everything beyond ASCII are dropped, so the cast below cannot
    // lose bits.
    if (ch < 32 || ch > 126) {
        return std::nullopt;
    }
    return input::char_key_word(static_cast<std::uint8_t>(ch));
}

} // namespace qrv::window
