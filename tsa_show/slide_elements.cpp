/*
 * Draws the shared backdrop and the pieces placed over it. LoadBackdrop runs first and sets
 * BackdropPointer, which then decides whether overlays are drawn transparently and erased areas
 * copied from the backdrop, or whether plain pictures and a fill in colour 1 are used.
 * CBackdropOff and CBackdropOn switch between the two by parking that pointer. The backdrop steps
 * clear BackFlag, which ends the hurried pass when a slide is entered backwards.
 */
#include "tsa_show/slide_elements.h"

#include "tsa_show/text_styles.h"

#include <memory>

namespace qrv::kdwtsa {

namespace gfx = qrv::gfx;

CBackground g_backdrop;
CBackground* BackdropPointer = nullptr;
CBackdropElement g_backdropElement;

namespace {

// The pointer CBackdropOff put aside, not owned. free_backdrop clears it too, so that CBackdropOn
// cannot bring back a backdrop whose image is gone.
CBackground* s_parked = nullptr;

} // namespace

int LoadBackdrop() {
    const int r = g_backdrop.LoadFromLibrary(graphics_library(), kBackdropName);
    BackdropPointer = r ? &g_backdrop : nullptr;
    // The palette depends on the header alone, so the colours are set even when loading the image
    // failed.
    if (g_backdrop.m_headerRead) {
        g_backdrop.LoadPalette();
    }
    return r;
}

int ShowBackdrop() {
    return g_backdrop.Show();
}

void free_backdrop() {
    g_backdrop.FreeImage();
    BackdropPointer = nullptr;
    s_parked = nullptr;
}

int ShowOverlayPicture(const char* name) {
    if (IsGoingBack()) {
        return 1;
    }
    if (BackdropPointer != nullptr) {
        auto picture = std::make_unique<CEffectPicture>();
        picture->m_effectAlways = 1;
        if (!picture->LoadToVirtualFromLibrary(graphics_library(), name) ||
            !picture->MakeTransparent(kOverlayKey)) {
            return 0;
        }
        const int r = picture->Show();
        picture->DestroyTransparent();
        return r;
    }
    // Without a backdrop the key-coloured pixels are drawn as they are. Giving entry 13 the colour
    // of entry 1 makes them blend with the colour 1 fill of restore_from_backdrop.
    gfx::kit().set_palette_entry(kOverlayKey, gfx::kit().palette()[1]);
    auto picture = std::make_unique<CPicture>();
    if (!picture->LoadHeader(name, graphics_library())) {
        return 0;
    }
    return picture->Show();
}

int restore_from_backdrop(int x1, int y1, int x2, int y2) {
    if (BackdropPointer != nullptr && BackdropPointer->Image() != nullptr) {
        // Source and target corners are the same, as the backdrop lines up with the screen.
        return gfx::kit().show(*BackdropPointer->Image(), gfx::Rect{x1, y1, x2, y2}, x1, y1) ==
                       gfx::ok
                   ? 1
                   : 0;
    }
    gfx::Kit& k = gfx::kit();
    k.draw().colour = 1;
    k.draw().fill_colour = 1;
    k.draw().fill_pattern = 1;
    k.draw().line_style = gfx::LineStyle::solid;
    k.draw().thickness = 1;
    k.rectangle(x1, y1, x2, y2, gfx::filled_outline);
    return 1;
}

int CBackdropElement::Show() {
    ShowBackdrop();
    BackFlag = 0;
    m_shown = 1;
    return 1;
}

int CHeadingBackdrop::Show() {
    ShowBackdrop();
    // Must be cleared before the band and the letter, because both draw nothing while the show is
    // going back.
    BackFlag = 0;
    CPanel band(17, 0, 90, 480, 9);
    // -1 makes the frame take the fill colour, so the band has no visible border.
    band.SetFrameColor(-1);
    band.Show();
    m_shown = 1;
    return ShowOverlayPicture(m_letter);
}

int CBoxPicture::Grain() const {
    // The corners are inclusive, hence the + 1. Each division drops its remainder: a box from 0,0
    // to 199,139 is 200 by 140 and gives 2 + 2 + 2 = 6.
    const int w = m_x2 - m_x1 + 1;
    const int h = m_y2 - m_y1 + 1;
    return w / 100 + h / 70 + 2;
}

int CBoxPicture::Show() {
    bool composed = false;
    if (!IsGoingBack()) {
        const gfx::Rect box{m_x1, m_y1, m_x2, m_y2};
        std::unique_ptr<gfx::VirtualScreen> buffer;
        if (gfx::kit().create_virtual(box.width(), box.height(), gfx::MemoryKind::conventional,
                                      buffer, 16) == gfx::ok) {
            // The buffer starts as a copy of the screen, so the picture's transparent parts keep
            // what is already there and the effect reveals the finished mix in one pass.
            gfx::kit().copy_to_virtual(box, *buffer);
            gfx::kit().set_output(buffer.get());
            CEffectPicture picture;
            picture.m_effectAlways = 1;
            picture.m_allowConventional = 1;
            if (picture.LoadToVirtual(m_name) && picture.MakeTransparent(kOverlayKey)) {
                gfx::kit().compose(picture.m_transparent, buffer->bitmap(), 0, 0);
                const int g = Grain();
                gfx::kit().effects().effect = gfx::fx_random;
                gfx::kit().effects().grain = gfx::Grain{g, g, 1};
                gfx::kit().reset_output();
                gfx::kit().show_effect(buffer->bitmap(), buffer->bitmap().bounds(), m_x1, m_y1);
                composed = true;
            }
            picture.DestroyTransparent();
            // Also covers the path where the picture failed to load. It has to come before the
            // buffer is destroyed, since the kit was given its raw pointer.
            gfx::kit().reset_output();
        }
    }
    m_shown = 1;
    // Falls back to a direct overlay when there was no memory or no picture. While going back this
    // is reached as well, but the call then returns without drawing.
    if (!composed) {
        ShowOverlayPicture(m_name);
    }
    return 1;
}

int COverlayPicture::Show() {
    m_shown = 1;
    if (IsGoingBack()) {
        return 1;
    }
    const int r = ShowOverlayPicture(m_name);
    // Drops keys pressed while the picture was being drawn.
    qrv::kbd_flush();
    return r;
}

int CEraseBox::Show() {
    m_shown = 1;
    if (IsGoingBack()) {
        return 1;
    }
    return restore_from_backdrop(m_x1, m_y1, m_x2, m_y2);
}

int CLineElement::Show() {
    m_shown = 1;
    if (IsGoingBack()) {
        return 1;
    }
    gfx::Kit& k = gfx::kit();
    k.draw().line_style = gfx::LineStyle::solid;
    k.draw().thickness = m_width;
    k.draw().colour = m_colour;
    k.line(m_x1, m_y1, m_x2, m_y2);
    // The drawing settings are shared, so a wide line must not leave its thickness to later
    // shapes.
    k.draw().thickness = 1;
    return 1;
}

int CBullet::Show() {
    m_shown = 1;
    if (IsGoingBack()) {
        return 1;
    }
    gfx::Kit& k = gfx::kit();
    k.draw().colour = m_outline;
    k.draw().fill_colour = m_fill;
    k.draw().fill_pattern = 1;
    k.draw().thickness = 1;
    return k.circle(m_x, m_y, m_radius, m_mode) == gfx::ok ? 1 : 0;
}

int CPanel::Show() {
    m_shown = 1;
    if (IsGoingBack()) {
        return 1;
    }
    gfx::Kit& k = gfx::kit();
    const int frame = m_frame == -1 ? m_fill : m_frame;
    k.draw().line_style = gfx::LineStyle::solid;
    k.draw().thickness = 1;
    k.draw().fill_pattern = 1;
    // The shadow is an L along the left and bottom edges, inside the given rectangle. For 100,100
    // to 200,200 the strips are 100,106 to 105,200 and 100,195 to 195,200; the body, drawn last,
    // shrinks to 105,100 to 200,195 and covers where they meet it.
    if (m_shadowFlag) {
        k.draw().colour = frame;
        k.draw().fill_colour = 0;
        k.rectangle(m_px1, m_py1 + 6, m_px1 + 5, m_py2, gfx::filled_outline);
        k.rectangle(m_px1, m_py2 - 5, m_px2 - 5, m_py2, gfx::filled_outline);
    }
    k.draw().colour = frame;
    k.draw().fill_colour = m_fill;
    if (m_shadowFlag) {
        k.rectangle(m_px1 + 5, m_py1, m_px2, m_py2 - 5, gfx::filled_outline);
    } else {
        k.rectangle(m_px1, m_py1, m_px2, m_py2, gfx::filled_outline);
    }
    return 1;
}

void show_shadowed_panel(int x1, int y1, int x2, int y2, int fill) {
    CPanel panel(x1, y1, x2, y2, fill);
    panel.SetShadow(1);
    panel.SetFrameColor(0);
    panel.Show();
}

int CBackdropOff::Show() {
    // The test keeps a second CBackdropOff in a row from replacing the parked pointer with null.
    // There is no check for going back, so the switch also takes effect in a slide that is hurried
    // through.
    if (BackdropPointer != nullptr) {
        s_parked = BackdropPointer;
    }
    BackdropPointer = nullptr;
    m_shown = 1;
    return 1;
}

int CBackdropOn::Show() {
    // With nothing parked, BackdropPointer stays as it is. The parked value is kept after use, so
    // repeating this step is harmless.
    if (s_parked != nullptr) {
        BackdropPointer = s_parked;
    }
    m_shown = 1;
    return 1;
}

} // namespace qrv::kdwtsa
