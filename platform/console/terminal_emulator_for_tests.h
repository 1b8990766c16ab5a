// A very small terminal for tests: it understands exactly the sequences the renderer may send
// (cursor position, clear, SGR, cursor visibility and style, modes) and fails on anything else,
// so a test can check what a real terminal would show after the renderer's bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qrv::console::testing {

// The defaults describe a blank cell in the terminal's own colours, which is also the pen after
// SGR 0.
struct ShownCell {
    char32_t ch = U' ';
    int fg = 39; // SGR number: 30-37, 90-97, 39 default
    int bg = 49; // 40-47, 49 default
    bool bold = false, underline = false, blink = false, reverse = false;
};

class MiniTerminal {
public:
    MiniTerminal(int rows, int cols)
        : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows * cols)) {}

    // Each call must hold whole escape sequences and whole UTF-8 characters, as no half-read input
    // is kept between calls. Cursor, pen and modes do carry over, so frames can be fed one after
    // another. A stray control byte fails the test and drops the rest of the string.
    void feed(const std::string& bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1B) {
                i = escape(bytes, i + 1);
            } else if (b == '\a') {
                ++bells;
                ++i;
            } else {
                ASSERT_GE(b, 0x20) << "control byte " << int(b);
                char32_t cp = 0;
                // The lead byte tells how many continuation bytes follow, and the mask 0x3F >>
                // extra keeps its payload bits. For E2 95 94, extra is 2 and the lead gives 2; the
                // next bytes make 0x95 and then 0x2554.
                int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
                cp = extra == 0 ? b : (b & (0x3F >> extra));
                for (int k = 1; k <= extra; ++k) {
                    cp =
                        (cp << 6) |
                        (static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0x3F);
                }
                i += static_cast<std::size_t>(extra) + 1;
                put(cp);
            }
        }
    }

    // Row and column count from 0 and must lie inside the grid; nothing is checked here.
    const ShownCell& at(int row, int col) const {
        return cells_[static_cast<std::size_t>(row * cols_ + col)];
    }
    std::u32string row_text(int row, int col, int n) const {
        std::u32string s;
        for (int c = col; c < col + n; ++c) {
            s.push_back(at(row, c).ch);
        }
        return s;
    }

    int cursor_row = 0, cursor_col = 0;
    bool cursor_visible = true;
    int cursor_style = 0;
    bool alt_screen = false;
    bool autowrap = true;
    int bells = 0;

private:
    // Drawing in the last column leaves the cursor there, as a terminal does with autowrap off.
    // Another character without a move would overwrite that cell.
    void put(char32_t cp) {
        ASSERT_FALSE(autowrap) << "autowrap must be off while drawing";
        ASSERT_TRUE(cursor_row >= 0 && cursor_row < rows_ && cursor_col >= 0 && cursor_col < cols_);
        ShownCell& c = cells_[static_cast<std::size_t>(cursor_row * cols_ + cursor_col)];
        // The whole pen is copied first and the character set after it, so the pen's own ch never
        // shows.
        c = pen_;
        c.ch = cp;
        if (cursor_col < cols_ - 1) {
            ++cursor_col;
        }
    }

    // Takes the index just after the ESC byte and returns the index just after the final byte,
    // where feed() goes on.
    std::size_t escape(const std::string& s, std::size_t i) {
        EXPECT_LT(i, s.size());
        EXPECT_EQ(s[i], '[') << "only CSI sequences expected";
        ++i;
        std::string params;
        // The space is let through because the cursor style sequence has one before its final q,
        // as in "3 q".
        while (i < s.size() &&
               ((s[i] >= '0' && s[i] <= '9') || s[i] == ';' || s[i] == '?' || s[i] == ' ')) {
            params.push_back(s[i++]);
        }
        EXPECT_LT(i, s.size());
        char final_byte = s[i++];
        std::vector<int> nums;
        {
            std::string p = params;
            if (!p.empty() && p[0] == '?') {
                p = p.substr(1);
            }
            if (!p.empty() && p.back() == ' ') {
                p.pop_back();
            }
            std::size_t pos = 0;
            // Splits at semicolons: "0;1;4" gives 0, 1, 4. An empty part counts as 0, and an empty
            // string gives no numbers at all.
            while (pos <= p.size() && !p.empty()) {
                std::size_t e = p.find(';', pos);
                std::string part =
                    p.substr(pos, e == std::string::npos ? std::string::npos : e - pos);
                nums.push_back(part.empty() ? 0 : std::stoi(part));
                if (e == std::string::npos) {
                    break;
                }
                pos = e + 1;
            }
        }
        // A missing or zero parameter takes the fallback, so a bare H goes to the top left and
        // "4H" means row 4, column 1.
        auto num = [&](std::size_t k, int fallback) {
            return k < nums.size() && nums[k] != 0 ? nums[k] : fallback;
        };
        if (!params.empty() && params.back() == ' ' && final_byte == 'q') {
            cursor_style = num(0, 0);
        } else if (!params.empty() && params[0] == '?') {
            bool on = final_byte == 'h';
            EXPECT_TRUE(final_byte == 'h' || final_byte == 'l');
            for (int n : nums) {
                if (n == 25) {
                    cursor_visible = on;
                } else if (n == 7) {
                    autowrap = on;
                } else if (n == 1049) {
                    alt_screen = on;
                } else {
                    ADD_FAILURE() << "mode " << n;
                }
            }
        } else if (final_byte == 'H') {
            // The sequence counts from 1, the grid from 0.
            cursor_row = num(0, 1) - 1;
            cursor_col = num(1, 1) - 1;
        } else if (final_byte == 'J') {
            EXPECT_EQ(num(0, 0), 2);
            // Cleared cells take the pen's current colours and attributes, so the renderer has to
            // send its reset before the clear. The cursor stays where it is.
            for (auto& c : cells_) {
                c = pen_;
                c.ch = U' ';
            }
        } else if (final_byte == 'm') {
            // A bare "m" means a reset.
            if (nums.empty()) {
                nums.push_back(0);
            }
            // The numbers apply from left to right, so in "0;4" the reset comes first and
            // underline survives it.
            for (int n : nums) {
                if (n == 0) {
                    pen_ = ShownCell{};
                } else if (n == 1) {
                    pen_.bold = true;
                } else if (n == 4) {
                    pen_.underline = true;
                } else if (n == 5) {
                    pen_.blink = true;
                } else if (n == 7) {
                    pen_.reverse = true;
                } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
                    pen_.fg = n;
                } else if (n >= 40 && n <= 47) {
                    pen_.bg = n;
                } else {
                    // Hidden (SGR 8) ends up here as well; the renderer writes a space for hidden
                    // cells instead.
                    ADD_FAILURE() << "SGR " << n;
                }
            }
        } else {
            ADD_FAILURE() << "sequence ending in " << final_byte;
        }
        return i;
    }

    int rows_, cols_;
    std::vector<ShownCell> cells_;
    ShownCell pen_;
};

} // namespace qrv::console::testing
