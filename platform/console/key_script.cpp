/*
 * Turns key script text into a flat list of key, wait and snapshot steps, and converts the script
 * position to and from one line of text. The parser goes through the text once, counting lines for
 * its error messages. Quoted text gives one key step per character, by way of UTF-8 and code page
 * 437, while other tokens run to the next white space. A bad script throws, but bad resume text
 * only gives an empty result.
 */
#include "platform/console/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/input/key_names.h"
#include "platform/video/cp437.h"

namespace qrv::console {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::optional<std::uint64_t> parse_number(std::string_view s) {
    std::uint64_t v = 0;
    // Nine digits reach at most 999,999,999, which fits the 32-bit and int casts made by the
    // callers.
    if (s.empty() || s.size() > 9) {
        return std::nullopt;
    }
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string must be digits: "12x" stops at the x and is refused, as is a sign.
    if (ec != std::errc{} || p != s.data() + s.size()) {
        return std::nullopt;
    }
    return v;
}

} // namespace

bool valid_snapshot_name(std::string_view s) {
    return !s.empty() && s.size() <= 64 && s != "." && s != ".." &&
           std::all_of(s.begin(), s.end(), [](char c) {
               // isalnum is undefined for negative values, which a plain char may hold, hence the
               // cast.
               return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                      c == '.';
           });
}

namespace {

// Decodes one UTF-8 character at text[i]; returns its code point and advances i, or nothing.
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& i) {
    auto b = static_cast<unsigned char>(text[i]);
    int extra = b < 0x80             ? 0
                : (b & 0xE0) == 0xC0 ? 1
                : (b & 0xF0) == 0xE0 ? 2
                : (b & 0xF8) == 0xF0 ? 3
                                     : -1;
    // The last continuation byte would be at i + extra and has to lie inside the text. On failure
    // i stays where it was.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        return std::nullopt;
    }
    // The mask keeps the payload bits of the first byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further
    // bytes. For C3 A9, 0xC3 gives 3, and (3 << 6) | 0x29 is 0xE9.
    char32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            return std::nullopt;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// The code page 437 character that shows as cp, if any (printable ones only).
std::optional<std::uint8_t> cp437_from_unicode(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) {
        return static_cast<std::uint8_t>(cp);
    }
    // Only the upper half is searched, so control characters find no match; a tab inside quotes is
    // therefore an error.
    for (int c = 0x80; c <= 0xFF; ++c) {
        if (video::cp437_to_unicode(static_cast<std::uint8_t>(c)) == cp) {
            return static_cast<std::uint8_t>(c);
        }
    }
    return std::nullopt;
}

void add_key(std::vector<ScriptStep>& steps, input::KeyWord w) {
    ScriptStep s;
    s.kind = ScriptStep::Kind::key;
    s.key = w;
    steps.push_back(s);
}

} // namespace

std::vector<ScriptStep> parse_key_script(std::string_view text) {
    std::vector<ScriptStep> steps;
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (is_space(c)) {
            ++i;
            continue;
        }
        if (c == '"') {
            // Kept so that an unclosed text is reported at the line where it began.
            const int start_line = line;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char d = text[i];
                if (d == '"') {
                    // No white space is needed after the closing quote; the next token may follow
                    // directly.
                    ++i;
                    closed = true;
                    break;
                }
                if (d == '\n') {
                    throw KeyScriptError(start_line, "text not closed on its line");
                }
                if (d == '\\' && i + 1 < text.size() &&
                    (text[i + 1] == '"' || text[i + 1] == '\\')) {
                    add_key(steps, *input::char_key_word(static_cast<std::uint8_t>(text[i + 1])));
                    i += 2;
                    continue;
                }
                auto cp = next_utf8(text, i);
                if (!cp) {
                    throw KeyScriptError(line, "text is not UTF-8");
                }
                auto ch = cp437_from_unicode(*cp);
                if (!ch) {
                    throw KeyScriptError(line, "a character in the text has no key");
                }
                add_key(steps, *input::char_key_word(*ch));
            }
            if (!closed) {
                throw KeyScriptError(start_line, "text not closed");
            }
            continue;
        }
        std::size_t end = i;
        // A quote inside a token does not end it; only white space does.
        while (end < text.size() && !is_space(text[end])) {
            ++end;
        }
        std::string_view token = text.substr(i, end - i);
        if (c == '#') {
            auto code = parse_number(token.substr(1));
            // A digit right after # makes a key code, anything else a comment: "#27" is a key, "#
            // 27" is not. A malformed code such as "#12x" is an error and is not taken for a
            // comment.
            if (token.size() > 1 && std::isdigit(static_cast<unsigned char>(token[1]))) {
                auto w = code ? input::key_by_code(static_cast<int>(*code)) : std::nullopt;
                if (!w) {
                    throw KeyScriptError(line, "key code " + std::string(token.substr(1)) +
                                                   " is not 1-255");
                }
                add_key(steps, *w);
                i = end;
                continue;
            }
            // A comment: skip to the end of the line.
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
            // The newline stays unread, so the main loop counts the line.
            continue;
        }
        if (token.starts_with("wait:")) {
            auto n = parse_number(token.substr(5));
            if (!n) {
                throw KeyScriptError(line, "wait needs a number of ticks: " + std::string(token));
            }
            ScriptStep s;
            s.kind = ScriptStep::Kind::wait;
            s.ticks = static_cast<std::uint32_t>(*n);
            steps.push_back(s);
        } else if (token.starts_with("snap:")) {
            std::string_view name = token.substr(5);
            if (!valid_snapshot_name(name)) {
                throw KeyScriptError(line, "bad snapshot name: " + std::string(token));
            }
            ScriptStep s;
            s.kind = ScriptStep::Kind::snap;
            s.name = std::string(name);
            steps.push_back(s);
        } else if (auto w = input::key_by_name(token)) {
            add_key(steps, *w);
        } else {
            throw KeyScriptError(line, "unknown key: " + std::string(token));
        }
        i = end;
    }
    return steps;
}

std::string format_resume(const ScriptResume& r) {
    // The script path comes last because it may contain spaces; only the first three spaces
    // separate fields.
    return std::to_string(r.position) + " " + std::to_string(r.wait_left) + " " +
           std::to_string(r.virtual_ticks) + " " + r.script;
}

std::optional<ScriptResume> parse_resume(std::string_view text) {
    ScriptResume r;
    // The position goes through a 64-bit local, since size_t need not be the same type as the
    // other fields.
    std::uint64_t* fields[] = {nullptr, &r.wait_left, &r.virtual_ticks};
    std::uint64_t position = 0;
    fields[0] = &position;
    std::size_t pos = 0;
    for (auto* f : fields) {
        std::size_t space = text.find(' ', pos);
        if (space == std::string_view::npos) {
            return std::nullopt;
        }
        std::string_view part = text.substr(pos, space - pos);
        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), *f);
        // Refuses an empty field, as two spaces in a row would give, a number too large for 64
        // bits and trailing characters.
        if (part.empty() || ec != std::errc{} || p != part.data() + part.size()) {
            return std::nullopt;
        }
        pos = space + 1;
    }
    r.position = static_cast<std::size_t>(position);
    // Takes the rest of the text whole, including its spaces.
    r.script = std::string(text.substr(pos));
    if (r.script.empty()) {
        return std::nullopt;
    }
    return r;
}

} // namespace qrv::console
