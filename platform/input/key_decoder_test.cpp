/*
 * Checks the decoding of terminal bytes into key words against a table of inputs and expected
 * results. Each row is decoded in one read, then cut in two at each inner position, then byte by
 * byte, and must give the same words every time, because a read may end in the middle of a
 * sequence. Results are compared as text built from key display names, so a failure prints
 * readable keys. Two more tests drive the decoder by hand to pin down what timeout() does with a
 * held Esc and with nothing held.
 */
#include "platform/input/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/key_names.h"

namespace qrv::input {
namespace {

// Joins the display names with spaces inside brackets, so Esc then Up gives "[Esc Up]" and no
// words give "[]". The name of a printable character shows its ASCII byte without the scan code;
// the key word tests compare such words in full.
std::string show(const std::vector<KeyWord>& words) {
    std::string s;
    for (KeyWord w : words) {
        // The first name gets no leading space. The right operand is a std::string, which is what
        // makes + a concatenation here.
        s += (s.empty() ? "" : " ") + key_display_name(w);
    }
    return "[" + s + "]";
}

// Returns a view, not a copy, so the string must outlive its use. The temporaries from substr in
// decode() live until the end of the full expression, which covers the feed() call.
std::span<const std::uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The bytes arrive in reads cut at the given places; the input goes quiet at the end.
std::vector<KeyWord> decode(const std::string& in, const std::vector<std::size_t>& cuts = {}) {
    KeyDecoder d;
    std::vector<KeyWord> out;
    std::size_t from = 0;
    // Cuts must be in ascending order and within the input, since each read runs from the previous
    // cut to this one. Cuts {1, 3} on five bytes give reads of 1, 2 and 2 bytes, the last one fed
    // after the loop.
    for (std::size_t cut : cuts) {
        d.feed(bytes_of(in.substr(from, cut - from)), out);
        from = cut;
    }
    d.feed(bytes_of(in.substr(from)), out);
    // Without this the "lone esc" row would give no word, because the decoder holds an Esc until
    // more input or a timeout decides it.
    d.timeout(out);
    // Checked for each row and each way of cutting it: a timeout must leave nothing held, whatever
    // state the input ended in.
    EXPECT_FALSE(d.pending());
    return out;
}

// Dereferences the result unchecked, so it is for combinations that have a word. A modifier may
// fold away: Shift with Right gives the same word as plain Right.
KeyWord K(Key k, unsigned mods = 0) {
    return *key_word(k, mods);
}
// The character must have a word with these modifiers; '!' with kAlt has none and must not be
// passed.
KeyWord C(char c, unsigned mods = 0) {
    return *char_key_word(static_cast<std::uint8_t>(c), mods);
}

// One row: a label for failure messages, the input, and the words expected in order. A string
// literal converts to std::string only up to its first NUL, so a row with a zero byte needs an
// explicit length.
struct Case {
    const char* what;
    std::string bytes;
    std::vector<KeyWord> words;
};

// Built on the first call and shared by the tests that walk it. The modifier parameter in the
// sequences is 1 plus the modifier bits: 6 means 5, Ctrl with Shift, and Ctrl wins, so "\x1b[1;6R"
// is Ctrl-F3.
const std::vector<Case>& cases() {
    // A hex escape swallows every hex digit after it, so a literal must be split where one
    // follows: "\x1b" "1" is Esc and '1', while "\x1b1" would be a single escape. The row with 40
    // digits goes past the decoder's limit of 16 parameter bytes and shows that the sequence is
    // still skipped through its final byte, leaving 'w' to decode normally.
    static const std::vector<Case> table = {
        {"letters", "aZ ", {C('a'), C('Z'), C(' ')}},
        {"enter", "\r", {K(Key::enter)}},
        {"tab", "\t", {K(Key::tab)}},
        {"backspace 127", "\x7f", {K(Key::backspace)}},
        {"backspace 8", "\x08", {K(Key::backspace)}},
        {"ctrl keys as keys", "\x13\x11\x0f\x16\x03", {0x1F13, 0x1011, 0x180F, 0x2F16, kWordCtrlC}},
        {"up", "\x1b[A", {K(Key::up)}},
        {"down app mode", "\x1bOB", {K(Key::down)}},
        {"right left", "\x1b[C\x1b[D", {K(Key::right), K(Key::left)}},
        {"home end xterm", "\x1b[H\x1b[F", {K(Key::home), K(Key::end)}},
        {"home end app", "\x1bOH\x1bOF", {K(Key::home), K(Key::end)}},
        {"home end vt", "\x1b[1~\x1b[4~", {K(Key::home), K(Key::end)}},
        {"home end rxvt", "\x1b[7~\x1b[8~", {K(Key::home), K(Key::end)}},
        {"ins del", "\x1b[2~\x1b[3~", {K(Key::insert), K(Key::del)}},
        {"pgup pgdn", "\x1b[5~\x1b[6~", {K(Key::page_up), K(Key::page_down)}},
        {"f1-f4 ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {K(Key::f1), K(Key::f2), K(Key::f3), K(Key::f4)}},
        {"f1-f5 linux", "\x1b[[A\x1b[[E", {K(Key::f1), K(Key::f5)}},
        {"f5-f12",
         "\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~",
         {K(Key::f5), K(Key::f6), K(Key::f10), K(Key::f11), K(Key::f12)}},
        {"f1-f4 vt", "\x1b[11~\x1b[14~", {K(Key::f1), K(Key::f4)}},
        {"shift f1", "\x1b[1;2P", {K(Key::f1, kShift)}},
        {"ctrl f5", "\x1b[15;5~", {K(Key::f5, kCtrl)}},
        {"alt f10", "\x1b[21;3~", {K(Key::f10, kAlt)}},
        {"ctrl shift f3 is ctrl", "\x1b[1;6R", {K(Key::f3, kCtrl)}},
        {"ctrl arrows", "\x1b[1;5A\x1b[1;5D", {K(Key::up, kCtrl), K(Key::left, kCtrl)}},
        {"alt arrow", "\x1b[1;3B", {K(Key::down, kAlt)}},
        {"shift arrow is arrow", "\x1b[1;2C", {K(Key::right)}},
        {"ctrl pgup", "\x1b[5;5~", {K(Key::page_up, kCtrl)}},
        {"ctrl pgdn home end",
         "\x1b[6;5~\x1b[1;5H\x1b[1;5F",
         {K(Key::page_down, kCtrl), K(Key::home, kCtrl), K(Key::end, kCtrl)}},
        {"rxvt ctrl pgup", "\x1b[5^", {K(Key::page_up, kCtrl)}},
        {"rxvt ctrl arrow", "\x1bOd", {K(Key::left, kCtrl)}},
        {"ss3 modifier", "\x1bO5P", {K(Key::f1, kCtrl)}},
        {"shift tab", "\x1b[Z", {K(Key::tab, kShift)}},
        {"alt letter", "\x1bx", {C('x', kAlt)}},
        {"alt digit",
         "\x1b"
         "1",
         {C('1', kAlt)}},
        {"alt backspace", "\x1b\x7f", {K(Key::backspace, kAlt)}},
        {"lone esc", "\x1b", {K(Key::esc)}},
        {"esc esc", "\x1b\x1b", {K(Key::esc), K(Key::esc)}},
        {"esc then up", "\x1b\x1b[A", {K(Key::esc), K(Key::up)}},
        {"esc [ alone is alt-[", "\x1b[", {C('[', kAlt)}},
        {"esc O alone is alt-O", "\x1bO", {C('O', kAlt)}},
        {"unfinished sequence gives its bytes back",
         "\x1b[1;",
         {K(Key::esc), C('['), C('1'), C(';')}},
        {"keypad enter and digits", "\x1bOM\x1bOp\x1bOy", {K(Key::enter), C('0'), C('9')}},
        {"utf-8 dropped",
         "a\xc3\xa9"
         "b\xe2\x82\xac"
         "c\xf0\x9f\x98\x80"
         "d",
         {C('a'), C('b'), C('c'), C('d')}},
        {"stray continuation dropped",
         "\x80\xbf"
         "x",
         {C('x')}},
        {"utf-8 cut by ascii", "\xe2x", {C('x')}},
        {"alt with utf-8 dropped", "\x1b\xc3\xa9z", {C('z')}},
        {"mouse report dropped",
         "\x1b[<0;10;5M"
         "q",
         {C('q')}},
        {"focus and paste marks dropped", "\x1b[I\x1b[O\x1b[200~p\x1b[201~", {C('p')}},
        {"unknown tilde dropped", "\x1b[99~k", {C('k')}},
        {"control byte breaks a sequence", "\x1b[1\r", {K(Key::enter)}},
        {"overlong parameters dropped", "\x1b[" + std::string(40, '1') + "~w", {C('w')}},
    };
    return table;
}

TEST(KeyDecoder, WholeInput) {
    for (const Case& c : cases()) {
        EXPECT_EQ(show(decode(c.bytes)), show(c.words)) << c.what;
    }
}

// The words must depend on the bytes alone, not on where the reads ended.
TEST(KeyDecoder, SplitAtEveryByte) {
    for (const Case& c : cases()) {
        // Cuts at 0 and at the full size are left out, as they would repeat the uncut case. A
        // one-byte row therefore skips this loop.
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            EXPECT_EQ(show(decode(c.bytes, {cut})), show(c.words)) << c.what << " cut " << cut;
        }
        // Cuts at 1 to size - 1 make every read one byte long: "\x1b[A" gets {1, 2} and arrives in
        // three reads, so the decoder's state must survive several reads within one sequence.
        std::vector<std::size_t> every;
        for (std::size_t i = 1; i < c.bytes.size(); ++i) {
            every.push_back(i);
        }
        EXPECT_EQ(show(decode(c.bytes, every)), show(c.words)) << c.what << " byte by byte";
    }
}

// A held Esc yields no word until the timeout, and pending() is how the caller learns that it has
// to wait for one.
TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
    KeyDecoder d;
    std::vector<KeyWord> out;
    d.feed(0x1B, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(d.pending());
    d.timeout(out);
    EXPECT_EQ(show(out), show({K(Key::esc)}));
    // After the timeout a following sequence starts afresh.
    out.clear();
    // The timeout has already turned the Esc into a key, so these are two ordinary characters. Had
    // the Esc still been held, the same bytes would have completed Up.
    d.feed(bytes_of("[A"), out);
    EXPECT_EQ(show(out), show({C('['), C('A')}));
}

// Letters leave nothing held, so neither the first timeout nor a repeated one may add a word or
// repeat an earlier one.
TEST(KeyDecoder, TimeoutWithNothingHeldDoesNothing) {
    KeyDecoder d;
    std::vector<KeyWord> out;
    d.feed(bytes_of("ab"), out);
    d.timeout(out);
    d.timeout(out);
    EXPECT_EQ(show(out), show({C('a'), C('b')}));
}

} // namespace
} // namespace qrv::input
