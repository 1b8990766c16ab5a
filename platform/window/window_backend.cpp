/*
 * Shows the console's video state in an SDL window, turns window events into key words and plays
 * the speaker tone. make_window_backend() must fill g_sdl before a WindowBackend is built, because
 * all SDL calls go through that table. wait() and poll() pump events into state_.keys, and
 * present() draws the state through a texture. SDL runs the audio callback on its own thread,
 * which takes the frequency from an atomic. The in_sdl_ flag tells finish() whether the program is
 * ending from within an SDL call.
 */
#include "platform/window/window_backend.h"

#include "platform/window/frame.h"
#include "platform/window/keymap.h"
#include "platform/window/square_wave.h"

#include "platform/diagnostics/diagnostics.h"
#include "platform/window/sdl_library.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace qrv::window {

namespace {

constexpr int max_quit_escapes = 100;

// A display that takes longer than this to let a window open counts as no display.
constexpr std::chrono::milliseconds kOpenTimeLimit{3000};

std::string g_title = "qrv";
const SdlLibrary* g_sdl = nullptr;

// Valid only after make_window_backend() has set g_sdl; there is no null check here.
const SdlLibrary& sdl() {
    return *g_sdl;
}

// Ends the program when the window has not opened in time: an X server that accepts the
// connection and never answers would otherwise hold it forever.
class OpenWatchdog {
public:
    OpenWatchdog()
        : thread_([this] {
              std::unique_lock lock(mutex_);
              // The predicate is tested before sleeping and after each wake-up, so an early notify
              // or a spurious wake-up does no harm. The result is false only if the time ran out
              // with opened_ still false.
              if (!done_.wait_for(lock, kOpenTimeLimit, [this] { return opened_; })) {
                  // _exit skips exit handlers and static destructors, since the main thread is
                  // still held inside an SDL call at this point.
                  diagnostics::report("cannot open a window: the display does not answer");
                  ::_exit(3);
              }
          }) {}
    ~OpenWatchdog() {
        {
            // The flag changes under the mutex so that the thread cannot miss it between its test
            // and its sleep. The lock must be released before join(), as the thread needs it to
            // wake.
            std::lock_guard lock(mutex_);
            opened_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    OpenWatchdog(const OpenWatchdog&) = delete;
    OpenWatchdog& operator=(const OpenWatchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool opened_ = false;
    // Declared last: members are built in this order, and the thread uses the other three as soon
    // as it starts.
    std::thread thread_;
};

bool set(const char* variable) {
    const char* v = std::getenv(variable);
    return v != nullptr && *v != '\0';
}

class WindowBackend : public console::Backend {
public:
    explicit WindowBackend(console::ConsoleState& state) : state_(state) {
        {
            // The watchdog covers SDL start-up and window creation; leaving this block stops it,
            // so the renderer and audio set-up below are not timed.
            const OpenWatchdog watchdog;
            if (sdl().SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
                fail();
            }
            // Without a display SDL may fall back to drawing in memory, where nobody sees the
            // window or types a key.
            const char* driver = sdl().SDL_GetCurrentVideoDriver();
            const std::string_view d = driver != nullptr ? driver : "";
            if (d.empty() || d == "offscreen" || d == "dummy") {
                diagnostics::fail("cannot open a window: no display (SDL video driver \"" +
                                  std::string(d) + "\"); QRV_DISPLAY=headless runs without one");
            }
            window_ = sdl().SDL_CreateWindow(g_title.c_str(), 0, 0, 640, 480, SDL_WINDOW_RESIZABLE);
            if (window_ == nullptr) {
                fail();
            }
        }
        // A machine without usable acceleration still gets a window through the software renderer;
        // only when both fail does the program end.
        renderer_ = sdl().SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (renderer_ == nullptr) {
            renderer_ = sdl().SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (renderer_ == nullptr) {
            fail();
        }
        // Printable characters reach handle() as SDL_TEXTINPUT events, which SDL sends only while
        // text input is on.
        sdl().SDL_StartTextInput();
        open_audio();
    }

    ~WindowBackend() override { close(); }

    std::string_view name() const override { return "window"; }

    void present() override {
        render_frame(state_.video, blink_on(), frame_);
        // Drawing talks to the display too: a display lost here ends the program from inside SDL.
        const InSdl inside(in_sdl_);
        // The texture is kept between frames and rebuilt when the picture size changes, for
        // instance from 640x400 to 640x480. If creation fails it stays null, so the next call
        // tries again.
        if (texture_ == nullptr || tex_w_ != frame_.width || tex_h_ != frame_.height) {
            if (texture_ != nullptr) {
                sdl().SDL_DestroyTexture(texture_);
            }
            texture_ =
                sdl().SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                        SDL_TEXTUREACCESS_STREAMING, frame_.width, frame_.height);
            tex_w_ = frame_.width;
            tex_h_ = frame_.height;
        }
        if (texture_ == nullptr) {
            return;
        }
        // The pitch is in bytes: 640 dots of 4 bytes make 2560.
        sdl().SDL_UpdateTexture(texture_, nullptr, frame_.pixels.data(),
                                frame_.width * static_cast<int>(sizeof(std::uint32_t)));
        int ww = 0;
        int wh = 0;
        sdl().SDL_GetRendererOutputSize(renderer_, &ww, &wh);
        // The largest 4:3 area of the window, centred.
        SDL_Rect dst{0, 0, ww, wh};
        // A 1000x600 window is too wide (3000 > 2400): the picture becomes 800x600 at x 100. A
        // 600x600 window gives 600x450 at y 75.
        if (ww * 3 > wh * 4) {
            dst.w = wh * 4 / 3;
            dst.x = (ww - dst.w) / 2;
        } else {
            dst.h = ww * 3 / 4;
            dst.y = (wh - dst.h) / 2;
        }
        sdl().SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        sdl().SDL_RenderClear(renderer_);
        sdl().SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
        sdl().SDL_RenderPresent(renderer_);
        // wait() compares this with the current phase to decide when to redraw.
        shown_blink_ = blink_on();
    }

    // Returns when a key is queued (key waits only) or the deadline has passed. Events are pumped
    // before each test, so a pass always judges the latest keys and close requests.
    void wait(console::WaitKind kind, std::optional<std::uint64_t> deadline) override {
        for (;;) {
            pump();
            if (kind == console::WaitKind::key && !state_.keys.empty()) {
                return;
            }
            // Tested after the queue, so keys typed before the window was closed are delivered
            // first.
            if (kind == console::WaitKind::key && quit_) {
                quit_escape();
                return;
            }
            // A time wait without a deadline would have nothing to end it, so it only pumps events
            // once.
            if (!deadline && kind == console::WaitKind::time) {
                return;
            }
            if (deadline && state_.clock.ticks() >= *deadline) {
                return;
            }
            // Sleep until an event, the deadline or the next blink change (a quarter second).
            std::uint64_t ms = 250;
            if (deadline) {
                const std::uint64_t ns = state_.clock.nanoseconds_until(*deadline);
                // Rounded up so that the sleep does not end short of the deadline: 2,500,000 ns
                // gives 3 ms. The extra one also avoids a zero timeout, which would make the loop
                // spin.
                ms = std::min<std::uint64_t>(ms, ns / 1000000 + 1);
            }
            SDL_Event e;
            int got = 0;
            {
                const InSdl inside(in_sdl_);
                got = sdl().SDL_WaitEventTimeout(&e, static_cast<int>(ms));
            }
            if (got != 0) {
                handle(e);
            }
            if (blink_on() != shown_blink_) {
                present();
            }
        }
    }

    void poll() override { pump(); }

    void speaker(std::uint32_t frequency) override { frequency_.store(frequency); }

    void finish() override {
        // A display that goes away ends the program from inside SDL (its event reading or its
        // drawing, through exit); tearing the window down then would wait on the dead connection
        // forever.
        if (in_sdl_) {
            return;
        }
        close();
    }

private:
    [[noreturn]] static void fail() {
        diagnostics::fail(std::string("cannot open a window: ") + sdl().SDL_GetError());
    }

    // The phase changes every 267 ms: on from 0 to 266, off from 267 to 533, and so on.
    bool blink_on() const { return (sdl().SDL_GetTicks() / 267) % 2 == 0; }

    // Marks the time spent inside SDL calls that talk to the display.
    class InSdl {
    public:
        // The earlier value is restored, not plain false, so guards can nest. When SDL calls
        // exit() inside the guarded span the destructor does not run, and finish() finds the flag
        // still set.
        explicit InSdl(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
        ~InSdl() { flag_ = was_; }
        InSdl(const InSdl&) = delete;
        InSdl& operator=(const InSdl&) = delete;

    private:
        bool& flag_;
        bool was_;
    };

    void pump() {
        SDL_Event e;
        for (;;) {
            int got = 0;
            {
                const InSdl inside(in_sdl_);
                got = sdl().SDL_PollEvent(&e);
            }
            if (got == 0) {
                break;
            }
            handle(e);
        }
    }

    void push(std::optional<input::KeyWord> w) {
        if (w) {
            state_.keys.push(*w);
        }
    }

    // Close requests only set quit_; wait() turns that into Esc words. Both kinds of close event
    // may arrive for one click without harm.
    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                quit_ = true;
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                present();
            }
            break;
        case SDL_TEXTINPUT: {
            const auto* s = reinterpret_cast<const unsigned char*>(e.text.text);
            // Takes exactly one ASCII byte. The text is UTF-8, so an accented letter starts with a
            // byte of 0x80 or more and is dropped; the unsigned pointer makes that comparison
            // work.
            if (s[0] != 0 && s[0] < 0x80 && s[1] == 0) {
                push(text_key_word(s[0]));
            }
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keymod m = sdl().SDL_GetModState();
            push(key_press_word(e.key.keysym.sym, (m & KMOD_SHIFT) != 0, (m & KMOD_CTRL) != 0,
                                (m & KMOD_ALT) != 0));
            break;
        }
        default:
            break;
        }
    }

    void quit_escape() {
        // The first 100 calls queue an Esc each; the 101st closes the window and exits.
        if (++escapes_ > max_quit_escapes) {
            close();
            std::exit(0);
        }
        push(input::key_word(input::Key::esc));
    }

    void open_audio() {
        if (sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return; // no sound device: the speaker stays silent
        }
        SDL_AudioSpec want{};
        want.freq = speaker_sample_rate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = &WindowBackend::audio;
        want.userdata = this;
        // With 0 for allowed changes SDL converts to the device's own format itself, so the
        // callback can rely on the rate and sample type asked for.
        audio_ = sdl().SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (audio_ != 0) {
            // SDL opens a device paused; this starts the callback.
            sdl().SDL_PauseAudioDevice(audio_, 0);
        }
    }

    static void audio(void* self, Uint8* stream, int len) {
        auto* b = static_cast<WindowBackend*>(self);
        // len counts bytes and a mono sample has two, hence the half. phase_ is used only in this
        // callback, so unlike frequency_ it needs no atomic.
        fill_square_wave(reinterpret_cast<Sint16*>(stream), len / 2, b->frequency_.load(),
                         b->phase_);
    }

    // Audio goes first, so the callback no longer uses this object; then texture, renderer and
    // window, each before what it was made from. Cleared handles make a second call, as from
    // finish() and then the destructor, do nothing.
    void close() {
        if (audio_ != 0) {
            sdl().SDL_CloseAudioDevice(audio_);
            audio_ = 0;
        }
        if (texture_ != nullptr) {
            sdl().SDL_DestroyTexture(texture_);
            texture_ = nullptr;
        }
        if (renderer_ != nullptr) {
            sdl().SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
        if (window_ != nullptr) {
            sdl().SDL_DestroyWindow(window_);
            window_ = nullptr;
            sdl().SDL_Quit();
        }
    }

    console::ConsoleState& state_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int tex_w_ = 0;
    int tex_h_ = 0;
    Frame frame_;
    bool shown_blink_ = true;
    bool quit_ = false;
    bool in_sdl_ = false;
    int escapes_ = 0;
    SDL_AudioDeviceID audio_ = 0;
    std::atomic<std::uint32_t> frequency_{0};
    std::uint32_t phase_ = 0;
};

} // namespace

std::unique_ptr<console::Backend> make_window_backend(console::ConsoleState& state) {
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        diagnostics::fail("cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not "
                          "set); QRV_DISPLAY=headless runs without one");
    }
    std::string error;
    // Must come before the backend is built, whose constructor already calls sdl().
    g_sdl = sdl_library(error);
    if (g_sdl == nullptr) {
        diagnostics::fail("cannot open a window: " + error);
    }
    return std::make_unique<WindowBackend>(state);
}

void register_window_backend(std::string_view title, bool make_default) {
    // Copied, since the view may not outlive this call; the constructor reads it when the window
    // is created, so later registration does not retitle an open window.
    g_title = std::string(title);
    console::register_backend("window", &make_window_backend);
    if (make_default) {
        console::set_default_display("window");
    }
}

} // namespace qrv::window
