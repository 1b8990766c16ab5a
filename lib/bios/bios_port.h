#pragma once
// The machine underneath the library's screen, keyboard, timer and speaker services: a BIOS-like
// text screen of 80x25 cells, a queue of BIOS key words, the timer tick and the speaker.
//
// The library talks to it only through `bios::port()`. A program installs the port of the
// console it runs on; tests install a `bios::MemoryPort` and read the screen back from it.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace qrv::bios {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
inline constexpr uint16_t kBlankCell = 0x0720; // attribute 07, blank

class Port {
public:
    virtual ~Port() = default;

    virtual int video_mode() = 0;
    virtual void set_video_mode(int mode) = 0;

    // Cells are attribute << 8 | character. Reads outside the screen give kBlankCell, writes
    // outside it are dropped.
    virtual uint16_t read_cell(int row, int col) = 0;
    virtual void write_cell(int row, int col, uint16_t cell) = 0;
    // BIOS scroll of the rectangle (clipped to the screen): lines > 0 up, < 0 down, 0 clears.
    virtual void scroll(int top, int left, int bottom, int right, uint8_t attr, int lines);

    // The cursor position is kept as given (it may stand outside the screen).
    virtual void get_cursor(int& row, int& col) = 0;
    virtual void set_cursor(int row, int col) = 0;
    virtual uint16_t cursor_shape() = 0;
    virtual void set_cursor_shape(uint16_t shape) = 0;

    // Key words: scan code << 8 | ASCII byte.
    virtual bool key_waiting() = 0;
    virtual uint16_t peek_key() = 0;
    virtual uint16_t read_key() = 0;

    // The BIOS tick count (18.2 a second) and a wait that returns when a key may be waiting or
    // the tick count may have changed.
    virtual uint32_t ticks() = 0;
    virtual void wait_event() = 0;
    // Returns when the tick count has changed (keys do not end this wait).
    virtual void wait_tick() = 0;

    // Starts a tone of the frequency that lasts the given ticks (the caller waits them out).
    virtual void tone(unsigned frequency, unsigned ticks) = 0;
};

// The installed port; a MemoryPort until a program installs its own.
Port& port();
// Installs p (nullptr re-installs the built-in memory port). The caller keeps p alive.
void set_port(Port* p);

// An in-memory machine: the screen is an array, keys come from a queue and are typed only when the
// program waits for one, time passes only while the program waits for something.
class MemoryPort : public Port {
public:
    MemoryPort();

    int video_mode() override { return mode_; }
    void set_video_mode(int mode) override;
    uint16_t read_cell(int row, int col) override;
    void write_cell(int row, int col, uint16_t cell) override;
    void get_cursor(int& row, int& col) override;
    void set_cursor(int row, int col) override;
    uint16_t cursor_shape() override { return shape_; }
    void set_cursor_shape(uint16_t shape) override { shape_ = shape; }
    bool key_waiting() override;
    uint16_t peek_key() override;
    uint16_t read_key() override;
    uint32_t ticks() override { return ticks_; }
    // Lets one tick pass when no key is waiting; throws KeysExhausted when the program keeps
    // waiting long after the last key was typed.
    void wait_event() override;
    void wait_tick() override { ++ticks_; }
    void tone(unsigned frequency, unsigned ticks) override;

    struct KeysExhausted {};

    // Queues a key word that is typed when the program waits for a key (as a key script does),
    // no earlier than tick due.
    void push_key(uint16_t word, uint32_t due = 0);
    // Queues the ASCII keys of a text that way.
    void type(const std::string& text);
    // Queues keys that are waiting already (type-ahead, which a flush discards).
    void type_ahead(const std::string& text);
    size_t keys_left() const { return keys_.size(); }

    // The 80 character bytes (CP437 codes) of a row, unchanged.
    std::string row_text(int row) const;
    std::string text() const; // the 25 rows joined by '\n'
    uint8_t attr(int row, int col) const;
    uint8_t chr(int row, int col) const;
    std::vector<uint16_t> cells() const { return cells_; }

    struct Tone {
        unsigned frequency;
        unsigned ticks;
        bool operator==(const Tone&) const = default;
    };
    const std::vector<Tone>& tones() const { return tones_; }

    // Called whenever the program waits while no key is waiting (tests read the screen here and
    // may queue the next key).
    std::function<void()> on_wait;

    // Wait ticks without a key before KeysExhausted is thrown.
    uint32_t idle_limit = 100000;

private:
    struct Key {
        uint16_t word;
        uint32_t due;
        bool typed;
    };
    std::vector<uint16_t> cells_;
    std::deque<Key> keys_;
    std::vector<Tone> tones_;
    int mode_ = 3;
    int row_ = 0;
    int col_ = 0;
    uint16_t shape_ = 0x0607;
    uint32_t ticks_ = 0;
    uint32_t idle_ = 0;
};

} // namespace qrv::bios
