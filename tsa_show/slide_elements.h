// The shared backdrop and the small drawing elements the slides are put together from: the
// backdrop step that starts a slide, the heading backdrop with its drop-cap letter, pictures
// composed into a box, overlays, erase boxes, lines, bullets, panels, and the switch that parks
// the backdrop and gives it back.
//
// Palette colour 13 is the transparent key colour of every overlay picture. While the show goes
// back, every element here except the backdrop steps draws nothing and returns 1.
#pragma once

#include "tsa_show/pictures.h"

namespace qrv::kdwtsa {

inline constexpr const char* kBackdropName = "TSAXKG1.PCX";
inline constexpr int kOverlayKey = 13;

extern CBackground g_backdrop;
// g_backdrop while it holds its image and is not parked; null otherwise.
extern CBackground* BackdropPointer;

// Loads g_backdrop and the screen palette from the library; returns the load result.
int LoadBackdrop();
int ShowBackdrop();
// Frees the backdrop's image (after the show).
void free_backdrop();
// Draws a library picture transparently over the screen at its own position (plainly, with
// colour 13 shown as colour 1, when there is no backdrop).
int ShowOverlayPicture(const char* name);
// Copies a rectangle of the backdrop to the screen, or fills it with colour 1 without one.
int restore_from_backdrop(int x1, int y1, int x2, int y2);

class CBackdropElement : public CShowElement {
public:
    int Show() override;
};
extern CBackdropElement g_backdropElement;

class CHeadingBackdrop : public CShowElement {
public:
    explicit CHeadingBackdrop(const char* letter) : m_letter(letter) {}
    int Show() override;
    const char* m_letter;
};

class CBoxPicture : public CShowElement {
public:
    CBoxPicture(const char* name, int x1, int y1, int x2, int y2)
        : m_x1(static_cast<std::int16_t>(x1)), m_y1(static_cast<std::int16_t>(y1)),
          m_x2(static_cast<std::int16_t>(x2)), m_y2(static_cast<std::int16_t>(y2)), m_name(name) {}
    int Show() override;
    // The grain of the box's Random effect: width / 100 + height / 70 + 2.
    int Grain() const;
    std::int16_t m_x1, m_y1, m_x2, m_y2;
    const char* m_name;
};

class COverlayPicture : public CShowElement {
public:
    explicit COverlayPicture(const char* name) : m_name(name) {}
    int Show() override;
    const char* m_name;
};

class CEraseBox : public CShowElement {
public:
    CEraseBox(int x1, int y1, int x2, int y2)
        : m_x1(static_cast<std::int16_t>(x1)), m_y1(static_cast<std::int16_t>(y1)),
          m_x2(static_cast<std::int16_t>(x2)), m_y2(static_cast<std::int16_t>(y2)) {}
    int Show() override;
    std::int16_t m_x1, m_y1, m_x2, m_y2;
};

class CLineElement : public CShowElement {
public:
    CLineElement(int x1, int y1, int x2, int y2, int width, int colour)
        : m_x1(static_cast<std::int16_t>(x1)), m_y1(static_cast<std::int16_t>(y1)),
          m_x2(static_cast<std::int16_t>(x2)), m_y2(static_cast<std::int16_t>(y2)),
          m_width(static_cast<std::int16_t>(width)), m_colour(static_cast<std::int16_t>(colour)) {}
    int Show() override;
    std::int16_t m_x1, m_y1, m_x2, m_y2, m_width, m_colour;
};

class CBullet : public CShowElement {
public:
    CBullet(int x, int y, int radius, int mode, int outline, int fill)
        : m_x(static_cast<std::int16_t>(x)), m_y(static_cast<std::int16_t>(y)),
          m_radius(static_cast<std::int16_t>(radius)), m_mode(static_cast<std::int16_t>(mode)),
          m_outline(static_cast<std::int16_t>(outline)), m_fill(static_cast<std::int16_t>(fill)) {}
    int Show() override;
    std::int16_t m_x, m_y, m_radius, m_mode, m_outline, m_fill;
};

class CPanel : public CEffectPicture {
public:
    CPanel(int x1, int y1, int x2, int y2, int fill)
        : m_px1(static_cast<std::int16_t>(x1)), m_py1(static_cast<std::int16_t>(y1)),
          m_px2(static_cast<std::int16_t>(x2)), m_py2(static_cast<std::int16_t>(y2)),
          m_fill(static_cast<std::int16_t>(fill)) {}
    int Show() override;
    void SetShadow(int on) { m_shadowFlag = static_cast<std::int16_t>(on); }
    void SetFrameColor(int c) { m_frame = static_cast<std::int16_t>(c); }
    std::int16_t m_px1, m_py1, m_px2, m_py2, m_fill;
    std::int16_t m_shadowFlag = 0;
    std::int16_t m_frame = 0;
};

// Shows a panel with the drop shadow and a black frame.
void show_shadowed_panel(int x1, int y1, int x2, int y2, int fill);

class CBackdropOff : public CEffectPicture {
public:
    int Show() override;
};
class CBackdropOn : public CEffectPicture {
public:
    int Show() override;
};

} // namespace qrv::kdwtsa
