// The show's object model: elements that a slide shows one after the other, the key waits and
// timed pauses that end the steps of a slide, the slide, and the presentation that walks the
// chain of slides by the navigation keys.
//
// Every class derives from the class library's CObject. Show operations return 1 for done and
// 0 for failure. The key read last is kept in KeyWord; BackFlag is 1 while the show is going back
// (the last wait read PgUp), which makes the rest of a slide hurry through without effects,
// animations or pauses.
#pragma once

#include "lib/bios/keyboard.h"
#include "platform/classlib/classlib.h"

#include <array>
#include <cstdint>
#include <memory>

namespace qrv::kdwtsa {

using qrv::KeyCode;
using qrv::classlib::CObject;
using qrv::classlib::CObList;

inline constexpr int KEY_ESC = 27;
inline constexpr int KEY_F10 = 196;
inline constexpr int KEY_HOME = 199;
inline constexpr int KEY_PGUP = 201;
inline constexpr int KEY_END = 207;
inline constexpr int KEY_PGDN = 209;

// The last key a wait, a field editor or a form read; the presentation resets it after acting.
extern int KeyWord;
// 1 when the last key a wait read was PgUp.
extern int BackFlag;
// Multiplier of the horizontal part of text shadows: 1 at construction, -1 during the show.
extern int ShadowDirection;
// Whether the graphics kit found EMS and XMS memory (CPresentation::ProbeMemory).
extern int EmsPresent;
extern int XmsPresent;

class CShowObject : public CObject {};

// One thing a slide can show.
class CShowElement : public CShowObject {
public:
    virtual int Show() { return 0; }
    virtual int Reserved1() { return 0; }
    virtual int Reserved2() { return 0; }
    std::int16_t m_shown = 0;
};

// Waits for one key.
class CKeyWait : public CShowElement {
public:
    int Show() override;
    // Flushes the keyboard, waits for a key, stores it in KeyWord and BackFlag; returns it.
    virtual int WaitKey();
};

// The wait at the end of a slide and between its steps: PgUp at once while going back.
class CSlideEndWait : public CKeyWait {
public:
    int Show() override;
};

// A wait with a time limit; PgDn when the time runs out, and at once while going back.
class CTimedPause : public CKeyWait {
public:
    explicit CTimedPause(int seconds = 3) : m_seconds(static_cast<std::int16_t>(seconds)) {}
    int WaitKey() override;
    std::int16_t m_seconds;
};

// One slide: its elements in showing order (not owned) and the links to its neighbours.
class CSlide : public CShowElement {
public:
    CSlide();
    ~CSlide() override;
    CSlide(const CSlide&) = delete;
    CSlide& operator=(const CSlide&) = delete;
    void Reset() {}
    // Appends the element; 0 when the list cannot grow (out of memory).
    int AddElement(CShowElement* element);
    int Show() override;
    int ElementCount() const { return m_elements->GetCount(); }
    CShowElement* ElementAt(int index) const;

    std::unique_ptr<CObList> m_elements;
    CSlide* m_next = nullptr;
    CSlide* m_prev = nullptr;
    std::int16_t m_allShown = 0;
};

// The show: the navigation loop over the chain of slides.
class CPresentation : public CShowElement {
public:
    CPresentation();
    // Returns 1 when at least one move was made.
    int Show() override;
    virtual int IsGoingBack() { return BackFlag; }
    void ProbeMemory();

    CSlide* m_first = nullptr;
    CSlide* m_last = nullptr;
};

// The one presentation and the one shared end wait.
extern CPresentation g_presentation;
extern CSlideEndWait g_slideEndWait;
inline constexpr int kSlideCount = 17;
// The seventeen slides while the show runs (slide 1 at index 0); empty outside a show.
extern std::array<std::unique_ptr<CSlide>, kSlideCount> g_slides;

// The running presentation (the global one before any show started).
CPresentation* GetPresentation();
// Whether the running presentation is going back.
bool IsGoingBack();

} // namespace qrv::kdwtsa
