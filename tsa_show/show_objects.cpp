/*
 * Runs the show as a walk over linked slides steered by keys. CPresentation::Show shows a slide,
 * the slide shows its elements in order, and a wait among them leaves a key in KeyWord that picks
 * the next link. KeyWord and BackFlag are globals shared by the waits and both loops, so a wait
 * can end a slide early with Esc or make its remaining elements hurry after PgUp.
 */
#include "tsa_show/show_objects.h"

#include "platform/gfx/kit.h"

namespace qrv::kdwtsa {

int KeyWord = 0;
int BackFlag = 0;
int ShadowDirection = 1;
int EmsPresent = 0;
int XmsPresent = 0;

CPresentation g_presentation;
CSlideEndWait g_slideEndWait;
std::array<std::unique_ptr<CSlide>, kSlideCount> g_slides;

namespace {
// Set by CPresentation::Show while it runs and then put back to the previous value, so a nested
// show returns control to the outer one.
CPresentation* s_running = nullptr;
}

CPresentation* GetPresentation() {
    return s_running != nullptr ? s_running : &g_presentation;
}

bool IsGoingBack() {
    return GetPresentation()->IsGoingBack() != 0;
}

int CKeyWait::Show() {
    WaitKey();
    return 1;
}

int CKeyWait::WaitKey() {
    // Keys typed ahead are dropped, so that an old keystroke cannot answer this wait.
    qrv::kbd_flush();
    KeyWord = qrv::kbd_get_key();
    BackFlag = KeyWord == KEY_PGUP ? 1 : 0;
    m_shown = 1;
    return KeyWord;
}

int CSlideEndWait::Show() {
    // Supplies PgUp without reading a key and leaves BackFlag at 1. A PgUp pressed at an earlier
    // step thus reaches the presentation loop at the end of the slide.
    if (IsGoingBack()) {
        KeyWord = KEY_PGUP;
        m_shown = 1;
        return KeyWord;
    }
    return WaitKey();
}

int CTimedPause::WaitKey() {
    m_shown = 1;
    // KeyWord becomes PgDn here, but BackFlag stays 1, so a later CSlideEndWait still turns the
    // move into PgUp.
    if (IsGoingBack()) {
        KeyWord = KEY_PGDN;
        return KeyWord;
    }
    qrv::kbd_flush();
    KeyWord = qrv::kbd_get_key_timeout(static_cast<unsigned>(m_seconds), KEY_PGDN);
    BackFlag = KeyWord == KEY_PGUP ? 1 : 0;
    return KeyWord;
}

CSlide::CSlide() : m_elements(std::make_unique<CObList>(10)) {}

CSlide::~CSlide() = default;

int CSlide::AddElement(CShowElement* element) {
    try {
        m_elements->AddTail(element);
    } catch (const qrv::classlib::CMemoryException&) {
        return 0;
    }
    return 1;
}

// An index past the end yields the last element, since the walk stops there; an empty list or a
// negative index yields null.
CShowElement* CSlide::ElementAt(int index) const {
    qrv::classlib::POSITION pos = m_elements->GetHeadPosition();
    CObject* item = nullptr;
    for (int i = 0; pos != nullptr && i <= index; ++i) {
        item = m_elements->GetNext(pos);
    }
    return static_cast<CShowElement*>(item);
}

int CSlide::Show() {
    // The loop below fetches before it tests the position, so an empty list has to be turned away
    // here.
    if (m_elements->IsEmpty()) {
        return 0;
    }
    qrv::classlib::POSITION pos = m_elements->GetHeadPosition();
    do {
        auto* element = static_cast<CShowElement*>(m_elements->GetNext(pos));
        element->Show();
    } while (pos != nullptr && KeyWord != KEY_ESC);
    m_allShown = 1;
    return 1;
}

CPresentation::CPresentation() {
    BackFlag = 0;
    KeyWord = 0;
    EmsPresent = 0;
    XmsPresent = 0;
    ShadowDirection = 1;
}

void CPresentation::ProbeMemory() {
    const auto& mem = qrv::gfx::kit().memory();
    EmsPresent = mem.present(qrv::gfx::MemoryKind::ems) ? 1 : 0;
    XmsPresent = mem.present(qrv::gfx::MemoryKind::xms) ? 1 : 0;
}

int CPresentation::Show() {
    CPresentation* const outer = s_running;
    s_running = this;
    CSlide* current = m_first;
    bool moved = false;
    while (KeyWord != KEY_ESC && current != nullptr) {
        current->Show();
        if (KeyWord == KEY_ESC) {
            break;
        }
        switch (KeyWord) {
        case KEY_PGUP:
            // A null link ends the loop, so PgUp on a slide with no predecessor leaves the show,
            // as PgDn does on one with no successor.
            current = current->m_prev;
            break;
        case KEY_PGDN:
            current = current->m_next;
            break;
        case KEY_HOME:
            current = m_first;
            break;
        case KEY_END:
            if (m_last != nullptr) {
                current = m_last;
            }
            break;
        default:
            break; // F10 and every other key: the same slide again
        }
        // Cleared so that a slide which reads no key does not repeat the previous move. Esc leaves
        // the loop earlier and stays in KeyWord for the caller.
        KeyWord = 0;
        moved = true;
    }
    m_shown = 1;
    s_running = outer;
    return moved ? 1 : 0;
}

} // namespace qrv::kdwtsa
