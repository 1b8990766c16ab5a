/*
 * Finds a help file, opens it and runs a modal reader over a stack of levels, one per followed
 * link. help_show locates the paths and hides the cursor, help_browse covers the screen and opens
 * the file list, and Viewer::run loads level 0 and enters the key loop. Following a link pushes a
 * level and enters that loop again, so the call depth mirrors the level stack. When memory runs
 * short, levels give up their text and read it back when they are shown again. Browse mode is set
 * in the shared state beforehand and lasts for one call.
 */
#include "lib/help/help_viewer.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "lib/bios/heap_budget.h"
#include "lib/bios/keyboard.h"
#include "lib/bios/timer.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/help/help_screen.h"
#include "lib/menu/help_hook.h"
#include "lib/path/path_search.h"
#include "lib/text/txt_format.h"
#include "lib/trap/scope_exit.h"
#include "lib/window/message_box.h"
#include "lib/window/window.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_file.h"

namespace qrv::help {

HelpViewerState g_help_viewer_state;

void HelpViewerState::reset() {
    // The menus' name must not point at the text the assignment replaces.
    const bool menus_name_it = qrv::g_help_file == program_file.c_str();
    *this = HelpViewerState{};
    // A g_help_file that points elsewhere is left alone, even when it reads the same, because the
    // test above compares addresses and not text.
    if (menus_name_it) {
        qrv::g_help_file = "";
    }
}

namespace {

// The program's help directory first, then the template search "EQWCBA", then the user once a
// run (path_find_help); a test may install its own locator.
bool locate(const std::string& file, std::string& out) {
    if (g_help_viewer_state.locator) {
        return g_help_viewer_state.locator(file, out);
    }
    return qrv::path_find_help(file, out) != 0;
}

// An installed opener replaces the DOS open completely; when it fails there is no second try
// through DOS.
std::unique_ptr<HelpSource> open_file(const std::string& path, std::string* error) {
    return g_help_viewer_state.opener ? g_help_viewer_state.opener(path, error)
                                      : help_open_dos_file(path, error);
}

// A help file opened through the virtual DOS.
class DosSource final : public HelpSource {
public:
    // A negative size counts as 0, and read_at then returns 0 for any offset.
    explicit DosSource(dos::File file) : file_(std::move(file)) {
        const std::int64_t n = file_.size();
        size_ = n > 0 ? static_cast<std::uint64_t>(n) : 0;
    }
    std::uint64_t size() const override { return size_; }
    // Seeks on each call, so reads may come in any order. Returns the number of bytes copied,
    // which can be less than asked for: with size 100, offset 90 and room for 20, it is 10.
    std::size_t read_at(std::uint64_t offset, std::span<std::uint8_t> out) override {
        if (offset >= size_ || out.empty() ||
            file_.seek(static_cast<std::int64_t>(offset), SEEK_SET) < 0) {
            return 0;
        }
        std::size_t done = 0;
        while (done < out.size()) {
            const long got = file_.read(out.data() + done, out.size() - done);
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

private:
    dos::File file_;
    std::uint64_t size_ = 0;
};

// Closes the window when it is the top one (a window opened above it closes first).
void close_if_top(qrv::Window& w) {
    // Does nothing when the open bit is clear, so exit paths can call it without knowing how far
    // the opening got. While another window lies on top, this one stays open, so the order of
    // closing matters.
    if ((w.state & qrv::WIN_OPEN) != 0 && qrv::win_top() == &w) {
        qrv::win_close();
    }
}

// The error text msg_error shows for "Unable to open help file".
const char* open_error_text() {
    return g_help_viewer_state.open_error.c_str();
}

// Each configured value is cut to its low eight bits: 0x011F becomes 0x1F.
HelpColours viewer_colours() {
    const qrv::ClientConfig& c = qrv::g_config;
    return {static_cast<std::uint8_t>(c.colour_screen & 0xFF),
            static_cast<std::uint8_t>(c.colour_help_1 & 0xFF),
            static_cast<std::uint8_t>(c.colour_help_2 & 0xFF)};
}

// ---- the viewer ------------------------------------------------------------------------------

struct Level {
    // For a nested level this is the link text that led here. It serves as the frame title, as the
    // key for loading the text again, and in the check against opening a topic twice.
    std::string name;
    std::unique_ptr<HelpTopic> topic;
    // The text area alone; the frame lies outside it, up to two rows above, two columns on either
    // side and one row below.
    HelpRect rect;
    // Kept across a release of the text, so that a reloaded level looks as it did.
    std::uint32_t top_line = 0;
    int selected = 0;
};

class Viewer {
public:
    // Draws nothing yet. The zoom window's 22 rows leave the last three rows of the 25-row
    // backdrop from help_browse uncovered.
    Viewer(HelpFileList& files, bool browse, std::string title)
        : files_(files), browse_(browse), title_(std::move(title)),
          memory_(qrv::heap_take, qrv::heap_give), colours_(viewer_colours()) {
        zoom_window_.type = qrv::WIN_TYPE_BACKDROP;
        zoom_window_.left = 0;
        zoom_window_.top = 0;
        zoom_window_.height = 22;
        zoom_window_.width = 80;
        zoom_window_.colour = &qrv::g_config.colour_screen;
    }
    ~Viewer() {
        close_if_top(zoom_window_);
        qrv::win_free(&zoom_window_);
    }
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    // Level 0 from the file list or from the captured text; then the key loop.
    int run(std::string_view topic, int anchor) {
        // The error returns below come before a level is pushed or anything is drawn, so they
        // leave nothing to undo.
        Level first;
        first.rect = browse_ ? kBrowseRect : kHelpRect;
        if (browse_) {
            first.name = title_;
            auto made =
                help_make_topic(title_, g_help_viewer_state.browse_text, kBrowseLinkRoom, memory_);
            if (!made.topic) {
                return kBrowseNoMemory;
            }
            first.topic = std::move(made.topic);
        } else {
            first.name = std::string(topic);
            auto loaded = load(first.name);
            if (loaded.status == HelpLoadStatus::NotFound) {
                return kBrowseNotFound;
            }
            if (!loaded.topic) {
                return kBrowseNoMemory;
            }
            first.topic = std::move(loaded.topic);
        }
        levels_.push_back(std::move(first));
        qrv::vid_clear_screen(colours_.normal);
        draw_frame(0);
        help_browse_loop(anchor);
        levels_.clear();
        return kBrowseDone;
    }

private:
    // Valid from run's push to its clear. A push may move the levels, so a reference taken before
    // it must not be used after it.
    Level& current() { return levels_.back(); }
    int level() const { return static_cast<int>(levels_.size()) - 1; }

    // A zoomed level fills the first level's rectangle and gets its frame style, so zoomed_ has to
    // be set before drawing.
    FrameStyle style(int index) const {
        if (zoomed_ && index == level()) {
            return FrameStyle::First;
        }
        if (index == 0) {
            return browse_ ? FrameStyle::Browse : FrameStyle::First;
        }
        return FrameStyle::Nested;
    }

    // The callback makes room for the loader: a call releases one level's text and returns true,
    // or returns false when nothing is left to release. The current level can lose its text this
    // way, which reload_current checks.
    HelpLoadResult load(const std::string& name) {
        return files_.help_load_topic(name, memory_, [this] { return help_drop_cached(); });
    }

    // Releases the text of the most recently opened level that still holds one; the browser's
    // captured text cannot be read again and is never released.
    bool help_drop_cached() {
        for (std::size_t i = levels_.size(); i-- > 0;) {
            Level& l = levels_[i];
            if (!l.topic || l.topic->released() || (browse_ && i == 0)) {
                continue;
            }
            // The position is saved here because restore puts a new topic object in place of this
            // one.
            l.top_line = l.topic->top_line;
            l.selected = l.topic->selected_link;
            l.topic->release_text();
            return true;
        }
        return false;
    }

    void draw_frame(int index) {
        const Level& l = levels_[static_cast<std::size_t>(index)];
        // Level 0 shows the caller's title, or "Browse" when that is empty; nested levels show
        // their topic name.
        const std::string& title = index == 0 ? (title_.empty() ? kBrowseTitle : title_) : l.name;
        help_draw_frame(l.rect, style(index), title, colours_);
    }

    // Drawing settles which links are visible, so the selection is brought into range afterwards.
    void help_draw_text() {
        Level& l = current();
        help_draw_window(*l.topic, l.rect, style(level()), colours_);
        clamp_selection();
    }

    void key_lines() {
        // Asks for links in the whole topic, not on the visible page, so scrolling needs no redraw
        // of the key lines.
        help_key_lines(current().topic->link_count() > 0, level(), zoomed_, colours_);
    }

    void clamp_selection() {
        HelpTopic& t = *current().topic;
        // The selection ends up within 0 to n - 1: index 4 with three visible links becomes 2.
        // With no visible link it is 0, so users of the index must still test for an empty list.
        const int n = static_cast<int>(t.visible_links.size());
        if (t.selected_link >= n) {
            t.selected_link = n > 0 ? n - 1 : 0;
        }
        if (t.selected_link < 0) {
            t.selected_link = 0;
        }
    }

    void draw_selected(std::uint8_t attr) {
        HelpTopic& t = *current().topic;
        if (t.visible_links.empty()) {
            return;
        }
        help_draw_link(t, t.visible_links[static_cast<std::size_t>(t.selected_link)],
                       current().rect, attr);
    }

    // Moves the text by n lines; the selection stays on its link while that is visible, else
    // goes to the nearest visible one.
    void help_scroll(long n) {
        HelpTopic& t = *current().topic;
        // The link is remembered by its text offset, because its index changes with the page. If
        // offsets 100 and 180 are visible with 180 selected at index 1, and a scroll leaves 180
        // and 260 visible, the selection must become index 0.
        std::optional<std::uint32_t> selected;
        if (!t.visible_links.empty()) {
            selected = t.visible_links[static_cast<std::size_t>(t.selected_link)].text_offset;
        }
        // The caller has to limit n, as help_browse_loop does: a negative sum would wrap in the
        // unsigned field.
        t.top_line = static_cast<std::uint32_t>(static_cast<long>(t.top_line) + n);
        help_draw_text();
        if (!selected || t.visible_links.empty()) {
            return;
        }
        for (std::size_t i = 0; i < t.visible_links.size(); ++i) {
            if (t.visible_links[i].text_offset == *selected) {
                t.selected_link = static_cast<int>(i);
                return;
            }
        }
        // After a scroll down the old link went off the top, so the first visible link is nearest;
        // after a scroll up it is the last one.
        t.selected_link = n > 0 ? 0 : static_cast<int>(t.visible_links.size()) - 1;
    }

    // Runs one level until Esc or until its text is lost, and enters itself again through
    // help_follow_link for a nested level.
    void help_browse_loop(int anchor) {
        HelpTopic& t = *current().topic;
        const long v = current().rect.rows();
        t.top_line = anchor >= 0 ? t.help_link_line(anchor) : 0;
        // A top line past the end shows the last page.
        const long n_lines = static_cast<long>(t.line_count());
        if (static_cast<long>(t.top_line) > std::max(n_lines - v, 0L)) {
            t.top_line = static_cast<std::uint32_t>(std::max(n_lines - v, 0L));
        }
        key_lines();
        help_draw_text();
        for (;;) {
            // Fetched anew on each pass: following a link can release and reload this level, which
            // replaces its HelpTopic, and zooming changes the rectangle.
            HelpTopic& topic = *current().topic;
            const long rows = current().rect.rows();
            const long lines = static_cast<long>(topic.line_count());
            const long top = static_cast<long>(topic.top_line);
            const bool has_links = !topic.visible_links.empty();
            if (has_links) {
                draw_selected(colours_.selected);
            }
            qrv::KeyCode key = qrv::kbd_get_key();
            if (key >= 'a' && key <= 'z') {
                key -= 'a' - 'A';
            }
            switch (key) {
            case qrv::KEY_TAB:
            case qrv::KEY_RIGHT:
            case qrv::KEY_SHIFT_TAB:
            case qrv::KEY_LEFT: {
                if (!has_links) {
                    qrv::err_beep();
                    break;
                }
                // Takes the highlight off the old link; the next pass puts it on the new one.
                draw_selected(colours_.link);
                const int count = static_cast<int>(topic.visible_links.size());
                const bool forward = key == qrv::KEY_TAB || key == qrv::KEY_RIGHT;
                // Going back adds count - 1 instead of subtracting 1, so the value stays
                // non-negative: with three links, index 0 goes to (0 + 2) % 3 = 2.
                topic.selected_link = (topic.selected_link + (forward ? 1 : count - 1)) % count;
                break;
            }
            case qrv::KEY_ENTER:
                if (!has_links) {
                    qrv::err_beep();
                    break;
                }
                // The zoom ends first, because the child's rectangle is derived from this level's
                // and style() applies zoomed_ to whichever level is on top.
                help_zoom(false);
                if (help_follow_link()) {
                    return; // this level was dropped for want of memory
                }
                break;
            case qrv::KEY_ESC:
                // In a zoomed window Esc just ends the zoom; the next Esc leaves the level.
                if (zoomed_) {
                    help_zoom(false);
                    break;
                }
                return;
            case 'Z':
                if (level() == 0) {
                    help_beep_edge();
                } else {
                    help_zoom(!zoomed_);
                }
                break;
            case qrv::KEY_HOME:
            case qrv::KEY_UP:
            case qrv::KEY_PGUP:
                if (top == 0) {
                    help_beep_edge();
                } else {
                    const long step = key == qrv::KEY_HOME ? top
                                      : key == qrv::KEY_UP ? 1
                                                           : std::min(rows, top);
                    help_scroll(-step);
                }
                break;
            case qrv::KEY_END:
            case qrv::KEY_DOWN:
            case qrv::KEY_PGDN:
                // Also true for a text that fits the window, so the steps below are always at
                // least 1.
                if (top + rows >= lines) {
                    help_beep_edge();
                } else {
                    const long last = lines - rows;
                    const long step = key == qrv::KEY_END    ? last - top
                                      : key == qrv::KEY_DOWN ? 1
                                                             : std::min(rows, last - top);
                    help_scroll(step);
                }
                break;
            default:
                qrv::err_beep();
                break;
            }
        }
    }

    void help_zoom(bool on) {
        // Calls that would change nothing return at once, so a caller may end a zoom without
        // asking whether there is one.
        if (on == zoomed_ || level() == 0) {
            return;
        }
        Level& l = current();
        if (on) {
            // Nothing has changed before the window is open, so a failure leaves the level as it
            // was.
            const int err = qrv::win_open(&zoom_window_);
            if (err != qrv::WIN_OK) {
                qrv::win_error(err);
                return;
            }
            saved_rect_ = l.rect;
            l.rect = kHelpRect;
            zoomed_ = true;
            help_draw_frame(l.rect, FrameStyle::First, l.name, colours_);
        } else {
            // Uncovers the frame of the normal window. The text is drawn again below because it
            // may have been scrolled while zoomed.
            close_if_top(zoom_window_);
            zoomed_ = false;
            l.rect = saved_rect_;
        }
        help_draw_text();
        key_lines();
    }

    // Returns true when the current level had to be dropped (its text could not be reloaded).
    bool help_follow_link() {
        HelpTopic& t = *current().topic;
        // Kept in a string of its own, because the load below may release the text that holds the
        // link.
        const std::string name = t.help_link_text(
            t.visible_links[static_cast<std::size_t>(t.selected_link)].text_offset);
        // Refuses a topic that is already open, so links in a circle cannot pile up windows. The
        // reader counts from 1: index 0 is reported as level 1.
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            if (levels_[i].name == name) {
                help_message(qrv::txt_format("'%.32s' already viewed in", name),
                             qrv::txt_format("window at level %u.", static_cast<unsigned>(i + 1)));
                return false;
            }
        }
        // Levels 0 to 12 can exist. A link on level 12 stops here, before a text is loaded or
        // released.
        if (level() >= kMaxHelpLevel) {
            help_message("No more help windows fit on the screen.",
                         "Press Esc to close one first.");
            return false;
        }
        auto loaded = load(name);
        if (loaded.status == HelpLoadStatus::NotFound) {
            help_message(qrv::txt_format("'%s' could not be found.", name), "");
            return reload_current();
        }
        if (!loaded.topic) {
            help_message("Insufficient memory to display text.", "");
            return reload_current();
        }
        const Level& parent = current();
        Level child;
        child.name = name;
        child.topic = std::move(loaded.topic);
        // The bottom and right edges stay those of the parent, so the child has one row and one
        // column less.
        child.rect = parent.rect;
        child.rect.top += 1;
        child.rect.left += 1;
        // The parent's top-right corner joins the new frame.
        help_put_cell(parent.rect.top - 2, parent.rect.right + 2, colours_.normal,
                      level() == 0 ? 0xBF : 0xB4);
        levels_.push_back(std::move(child));
        draw_frame(level());
        help_browse_loop(-1);
        // True means that this level's text is lost too. The loop then returns and the level is
        // closed in turn, until one can be shown or level 0 ends the viewer.
        const bool dropped = help_close_window();
        if (!dropped) {
            key_lines();
        }
        return dropped;
    }

    // After a failed load the current level may have given up its text; load it again.
    bool reload_current() {
        Level& l = current();
        if (!l.topic->released()) {
            return false;
        }
        // The sense is turned round: restore reports success, while true here means the level is
        // lost.
        return !restore(l);
    }

    // l must be the current level, since help_draw_text draws that one. Loading may release the
    // texts of other levels, which are read back when they come to the top again.
    bool restore(Level& l) {
        auto again = load(l.name);
        if (!again.topic) {
            help_message("Memory allocation error.", "Dropping current window.");
            return false;
        }
        l.topic = std::move(again.topic);
        l.topic->top_line = l.top_line;
        l.topic->selected_link = l.selected;
        help_draw_text();
        return true;
    }

    // Clears the level, frame included, frees it and shows the parent again. Returns true when
    // the parent could not be reloaded and has to close as well.
    bool help_close_window() {
        {
            const HelpRect r = current().rect;
            help_clear_area(r.top - 2, r.left - 2, r.bottom + 1, r.right + 2, colours_.normal);
        }
        // Popped before the parent is reloaded, so that the child is gone when the parent needs
        // memory. Drawing the parent's frame also repairs the corner that help_follow_link
        // changed.
        levels_.pop_back();
        Level& parent = current();
        draw_frame(level());
        if (parent.topic->released()) {
            return !restore(parent);
        }
        help_draw_text();
        return false;
    }

    static inline const std::string kBrowseTitle = "Browse";

    HelpFileList& files_;
    bool browse_;
    std::string title_;
    // Declared before levels_ and so destroyed after it, because the topics are made with it.
    HelpMemory memory_;
    HelpColours colours_;
    std::vector<Level> levels_;
    bool zoomed_ = false;
    HelpRect saved_rect_;
    qrv::Window zoom_window_;
};

} // namespace

void help_set_program_file(std::string_view name) {
    g_help_viewer_state.program_file = std::string(name);
    // The menus' name of the file follows, so it never points at a replaced text.
    qrv::g_help_file = g_help_viewer_state.program_file.c_str();
}

void help_install(std::string_view name) {
    help_set_program_file(name);
    // The menus give one name, which serves as both topic and title.
    qrv::menu_set_help_viewer(
        [](const char* file, const char* topic) { help_show(file, topic, topic, -1); });
}
const std::string& help_program_file() {
    return g_help_viewer_state.program_file;
}
void help_set_locator(HelpLocator locator) {
    g_help_viewer_state.locator = std::move(locator);
}
void help_set_opener(HelpOpener opener) {
    g_help_viewer_state.opener = std::move(opener);
}

// Returns null on failure. error may be null; an error number of 0 leaves the text empty.
std::unique_ptr<HelpSource> help_open_dos_file(const std::string& path, std::string* error) {
    dos::File file = dos::open(path, dos::Access::read);
    if (!file) {
        if (error != nullptr) {
            const int e = dos::last_error().runtime_errno;
            *error = e != 0 ? std::strerror(e) : std::string();
        }
        return nullptr;
    }
    return std::make_unique<DosSource>(std::move(file));
}

// The flag selects browse mode, so an empty text does too. The next help_browse clears both, even
// when it fails.
void help_set_browse_text(std::vector<std::uint8_t> text) {
    g_help_viewer_state.browse_text = std::move(text);
    g_help_viewer_state.browse = true;
}

void help_message(std::string_view line1, std::string_view line2) {
    const std::string a(line1);
    const std::string b(line2);
    // Without a box on the screen there is no wait for a key.
    if (qrv::msg_show(a.c_str(), b.c_str(), nullptr) == qrv::WIN_OK) {
        const ScopeExit close([] { close_if_top(qrv::g_msg_window); });
        qrv::kbd_get_key();
    }
}

void help_beep_edge() {
    qrv::snd_beep(750, 3);
    qrv::snd_beep(1000, 2);
    // Drops the repeats queued by a held-down key, so the beeps do not go on after it is let go.
    qrv::kbd_flush();
}

int help_browse(std::string_view topic, std::string_view title, int anchor,
                const std::vector<std::string>& files) {
    const bool browse = g_help_viewer_state.browse;
    // The order of declarations sets the order of clean-up: the viewer goes first, then the file
    // list, and then the block below closes this window and clears the captured text.
    qrv::Window backdrop;
    backdrop.type = qrv::WIN_TYPE_BACKDROP;
    backdrop.height = 25;
    backdrop.width = 80;
    backdrop.colour = &qrv::g_config.colour_screen;
    // The browse flag lasts for this call; the screen comes back however the call ends.
    const ScopeExit end([&backdrop] {
        close_if_top(backdrop);
        qrv::win_free(&backdrop);
        g_help_viewer_state.browse = false;
        g_help_viewer_state.browse_text.clear();
    });
    if (qrv::win_open(&backdrop) != qrv::WIN_OK) {
        return kBrowseNoMemory;
    }
    std::vector<std::string> paths = files;
    if (browse && !paths.empty()) {
        paths.erase(paths.begin()); // the captured text stands in the first place
    }
    HelpFileList list(
        paths, [](const std::string& path, std::string* error) { return open_file(path, error); });
    int result = kBrowseDone;
    // The list is opened in browse mode too, so that links can be looked up, but the captured text
    // is shown even without a file.
    if (!list.open_first() && !browse) {
        g_help_viewer_state.open_error = list.first_error();
        result = kBrowseNoFile;
    } else {
        Viewer viewer(list, browse, std::string(title));
        result = viewer.run(topic, anchor);
        qrv::vid_set_cursor_shape(qrv::g_cursor_shape);
    }
    list.close();
    return result;
}

void help_show(const char* file, std::string_view topic, std::string_view title, int anchor) {
    const std::uint16_t shape = qrv::vid_set_cursor_shape(qrv::CURSOR_HIDDEN);
    // Runs after the error messages below as well. Clearing g_last_key keeps the caller from
    // seeing the key that closed the viewer.
    const ScopeExit end([shape] {
        qrv::vid_set_cursor_shape(shape);
        qrv::g_last_key = 0;
    });
    std::string own;
    locate(g_help_viewer_state.program_file, own);
    std::vector<std::string> files;
    std::string named = file != nullptr ? std::string(file) : g_help_viewer_state.program_file;
    if (g_help_viewer_state.browse) {
        files.emplace_back(); // the captured text
    } else {
        std::string located;
        locate(named, located);
        files.push_back(located);
        named = located;
    }
    // The program's file is the second choice and is left out when its path equals the first. In
    // browse mode it is added regardless, because help_browse drops the first entry.
    if (own != files.front() || g_help_viewer_state.browse) {
        files.push_back(own);
    }
    // The text of an earlier failure must not appear under a new one.
    g_help_viewer_state.open_error.clear();
    const int result = help_browse(topic, title, anchor, files);
    switch (result) {
    case kBrowseNotFound:
        qrv::msg_error(qrv::txt_format("%.35s not found.", topic).c_str(), 0);
        break;
    case kBrowseNoMemory:
        qrv::msg_error("Insufficient memory to display help.", 0);
        break;
    // Does not occur in browse mode. The text source is set for this one message and removed on
    // leaving the block.
    case kBrowseNoFile: {
        const std::string text = qrv::txt_format("Unable to open help file: %.26s", named);
        qrv::msg_set_error_text_source(open_error_text);
        const qrv::ScopeExit restore([] { qrv::msg_set_error_text_source(nullptr); });
        qrv::msg_error(text.c_str(), g_help_viewer_state.open_error.empty() ? 0 : 1);
        break;
    }
    default:
        break;
    }
}

void help_show_default(std::string_view topic, std::string_view title) {
    help_show(nullptr, topic, title, -1);
}

} // namespace qrv::help
