/*
 * Reads PCX images from the open library or from files found by search, keeps them in virtual
 * buffers where memory allows, and shows them plainly, with a transition or with a transparent
 * colour. Loading goes header first, then buffer, then image, with m_state recording how far it
 * got; showing picks its path from that state and from whether a buffer exists. Whole images come
 * through ReadPicture, which follows m_library when set and otherwise the directory found by
 * Search. A picture that keeps no buffer reads its PCX again when shown. Pictures only point at
 * the shared library and do not own it.
 */
#include "tsa_show/pictures.h"

#include "tsa_show/show_files.h"
#include "tsa_show/text_styles.h"

namespace qrv::kdwtsa {

namespace gfx = qrv::gfx;

gfx::Palette ScreenPalette = gfx::default_palette();

namespace {

gfx::Library s_library;
bool s_library_open = false;

} // namespace

const Library* graphics_library() {
    return s_library_open ? &s_library : nullptr;
}

// The open flag is set only after both the search and the open succeed, so graphics_library()
// gives null after a first open that failed.
int OpenGraphicsLibrary(const std::string& name) {
    std::string dir;
    if (FindFileByTemplate(dir, name, kSearchLetters) &&
        s_library.open(host_path_of(dir, name)) == gfx::ok) {
        s_library_open = true;
        return 1;
    }
    ShowErrorBox(5);
    return 0;
}

void CloseGraphicsLibrary() {
    s_library = gfx::Library();
    s_library_open = false;
}

int SetScreenPalette() {
    return gfx::kit().set_palette(ScreenPalette) == gfx::ok ? 1 : 0;
}

CPicture::~CPicture() {
    FreeImage();
}

// The directory is looked up once and kept in m_foundDir. Later calls skip the search, even with
// another name, so one object should stay with files of one directory.
bool CPicture::Search(const std::string& name) {
    if (m_foundDir.empty()) {
        std::string dir;
        if (FindFileByTemplate(dir, name, kSearchLetters)) {
            m_foundDir = dir;
        }
    }
    return !m_foundDir.empty();
}

int CPicture::LoadHeader(const std::string& name, const Library* library) {
    int r = gfx::ok;
    if (library != nullptr) {
        r = gfx::Kit::read_pcx_header_member(*library, name, m_header);
        if (r == gfx::ok) {
            // Remembered only after a good read, because ReadPicture takes its source from this
            // pointer.
            m_library = library;
        }
    } else if (Search(name)) {
        r = gfx::Kit::read_pcx_header_file(host_path_of(m_foundDir, name), m_header);
    }
    // A file found nowhere reads nothing and goes on as a success.
    if (r != gfx::ok) {
        ShowErrorBox(8);
        return 0;
    }
    m_headerRead = 1;
    // The position starts as the one stored in the PCX header. m_x1 and m_y1 may be changed
    // afterwards without touching m_header.
    m_x1 = m_header.xmin;
    m_y1 = m_header.ymin;
    m_x2 = m_header.xmax;
    m_y2 = m_header.ymax;
    m_name = name;
    m_state = pic_header;
    return 1;
}

// Needs a header already read, since the size comes from m_header. EMS is tried first, then XMS
// when EMS is absent or refuses, and conventional memory only if the caller allows it.
int CPicture::CreateVirtual(bool allow_conventional) {
    const int w = m_header.width();
    const int h = m_header.height();
    // An empty or reversed rectangle, as from a header never filled, gets no buffer.
    if (w < 1 || h < 1) {
        return 0;
    }
    auto& mem = gfx::kit().memory();
    int r = gfx::err_no_memory;
    if (mem.present(gfx::MemoryKind::ems)) {
        r = gfx::kit().create_virtual(w, h, gfx::MemoryKind::ems, m_virtual, 16);
    }
    if (r != gfx::ok && mem.present(gfx::MemoryKind::xms)) {
        r = gfx::kit().create_virtual(w, h, gfx::MemoryKind::xms, m_virtual, 16);
    }
    if (r != gfx::ok && allow_conventional) {
        r = gfx::kit().create_virtual(w, h, gfx::MemoryKind::conventional, m_virtual, 16);
    }
    if (r != gfx::ok) {
        m_virtual.reset();
        return 0;
    }
    // Marks the buffer as one that FreeImage may release.
    m_ownsImage = 1;
    return 1;
}

int CPicture::ReadPicture(gfx::Bitmap& out, gfx::PcxHeader* h) {
    if (m_library != nullptr) {
        return gfx::Kit::read_pcx_member(*m_library, m_name, out, h);
    }
    if (!Search(m_name)) {
        return gfx::err_not_found;
    }
    return gfx::Kit::read_pcx_file(host_path_of(m_foundDir, m_name), out, h);
}

int CPicture::FillVirtual(bool allow_conventional) {
    if (!CreateVirtual(allow_conventional)) {
        return 0;
    }
    gfx::Bitmap picture;
    if (ReadPicture(picture, nullptr) != gfx::ok) {
        // The buffer exists but has no picture in it, so it is given back; m_state keeps its
        // earlier value.
        FreeImage();
        return 0;
    }
    gfx::blit(m_virtual->bitmap(), 0, 0, picture, picture.bounds());
    m_state = pic_virtual;
    return 1;
}

int CPicture::LoadToVirtual(const std::string& name) {
    // A library left from an earlier load would otherwise win over the file in ReadPicture.
    m_library = nullptr;
    // LoadHeader returns 1 even for a file found nowhere, so the empty directory is what reveals
    // that case here.
    if (!LoadHeader(name, nullptr) || m_foundDir.empty()) {
        return 0;
    }
    return FillVirtual(m_allowConventional != 0);
}

int CPicture::LoadToVirtualFromLibrary(const Library* library, const std::string& name) {
    if (library == nullptr || !LoadHeader(name, library)) {
        return 0;
    }
    return FillVirtual(m_allowConventional != 0);
}

// Makes the buffer from the picture's real size instead of the stored header. Just one memory kind
// is tried, chosen by the presence flags, with no fallback to another. m_state is left alone, so
// the caller's choice of path in Show does not change.
int CPicture::CreateImage() {
    gfx::Bitmap picture;
    gfx::PcxHeader h;
    if (ReadPicture(picture, &h) != gfx::ok) {
        return 0;
    }
    const gfx::MemoryKind kind = EmsPresent   ? gfx::MemoryKind::ems
                                 : XmsPresent ? gfx::MemoryKind::xms
                                              : gfx::MemoryKind::conventional;
    if (gfx::kit().create_virtual(picture.width(), picture.height(), kind, m_virtual, 16) !=
        gfx::ok) {
        m_virtual.reset();
        return 0;
    }
    gfx::blit(m_virtual->bitmap(), 0, 0, picture, picture.bounds());
    m_ownsImage = 1;
    return 1;
}

// Decodes the whole picture just to get the palette in its header. The display keeps its colours
// until SetScreenPalette is called.
int CPicture::LoadPalette() {
    gfx::Bitmap picture;
    gfx::PcxHeader h;
    if (ReadPicture(picture, &h) != gfx::ok) {
        ShowErrorBox(10);
        return 0;
    }
    ScreenPalette = h.palette;
    return 1;
}

// Returns the kit's own result code, gfx::ok on success, not the 1 or 0 of the other methods. It
// works on local data only, so the picture's name, header and state stay as they were.
int CPicture::DrawFile(const std::string& name, int x, int y, const Library* library) {
    gfx::Bitmap picture;
    gfx::PcxHeader h;
    const int r = library != nullptr ? gfx::Kit::read_pcx_member(*library, name, picture, &h)
                                     : gfx::Kit::read_pcx_file(name, picture, &h);
    if (r != gfx::ok) {
        return r;
    }
    return gfx::kit().display_pcx(picture, h, x, y);
}

int CPicture::DrawNamed(const std::string& name, const Library* library) {
    if (!LoadHeader(name, library)) {
        return 0;
    }
    return Show();
}

int CPicture::CopyToVirtualAt(gfx::VirtualScreen& target, int x, int y) {
    if (!m_virtual) {
        return 0;
    }
    gfx::blit(target.bitmap(), x, y, m_virtual->bitmap(), m_virtual->bitmap().bounds());
    return 1;
}

int CPicture::CopyToVirtual(gfx::VirtualScreen& target) {
    return CopyToVirtualAt(target, m_x1, m_y1);
}

// A loaded image is copied from its buffer at the header's position. With only a header read, the
// file is read again and placed at m_x1, m_y1. Without a header, the kit gets the freshly read
// header along with the image.
int CPicture::Show() {
    int r = gfx::ok;
    if (m_state == pic_virtual && m_virtual) {
        r = gfx::kit().show(m_virtual->bitmap(), m_virtual->bitmap().bounds(), m_header.xmin,
                            m_header.ymin);
    } else if (m_headerRead) {
        gfx::Bitmap picture;
        r = ReadPicture(picture, nullptr);
        if (r == gfx::ok) {
            r = gfx::kit().show(picture, picture.bounds(), m_x1, m_y1);
        }
    } else {
        gfx::Bitmap picture;
        gfx::PcxHeader h;
        r = ReadPicture(picture, &h);
        if (r == gfx::ok) {
            r = gfx::kit().display_pcx(picture, h, -1, -1);
        }
    }
    // Set even when drawing failed.
    m_shown = 1;
    if (r != gfx::ok) {
        ShowErrorBox(15);
        return 0;
    }
    return 1;
}

void CPicture::FreeImage() {
    if (m_ownsImage == 1) {
        m_virtual.reset();
        m_ownsImage = 0;
    }
}

CEffectPicture::~CEffectPicture() {
    DestroyTransparent();
}

// The effect settings belong to the kit and are shared, so this picture's values are put in before
// drawing. Going back through the show skips the transition unless m_effectAlways is set.
int CEffectPicture::Show() {
    gfx::EffectSettings& fx = gfx::kit().effects();
    const gfx::EffectSettings saved = fx;
    fx.delay = m_delay;
    fx.effect = m_effect;
    fx.grain = gfx::Grain{m_grainX, m_grainY, m_grainZ};
    fx.tile = m_tile;
    bool error = false;
    if (IsGoingBack() && m_effectAlways == 0) {
        CPicture::Show();
    } else if (m_state == pic_transparent) {
        // The two flags note what this call had to make, so that only those pieces are released
        // below and anything prepared beforehand stays for the next show.
        const bool created = !m_virtual;
        if (created) {
            error |= CreateImage() == 0;
        }
        const bool made = m_transparentMade == 0;
        if (made) {
            error |= MakeTransparent(m_keyColour) == 0;
        }
        if (m_transparentMade) {
            error |= gfx::kit().put_transparent(m_transparent, m_x1, m_y1, true) != gfx::ok;
        }
        if (made) {
            DestroyTransparent();
        }
        if (created) {
            FreeImage();
        }
    } else if (m_virtual) {
        error |= gfx::kit().show_effect(m_virtual->bitmap(), m_virtual->bitmap().bounds(), m_x1,
                                        m_y1) != gfx::ok;
    } else {
        error |= CreateImage() == 0;
        // CreateImage may have failed; the error is already noted and there is nothing to draw.
        if (m_virtual) {
            error |= gfx::kit().show_effect(m_virtual->bitmap(), m_virtual->bitmap().bounds(), m_x1,
                                            m_y1) != gfx::ok;
        }
        FreeImage();
    }
    fx.delay = saved.delay;
    fx.effect = saved.effect;
    fx.grain = saved.grain;
    fx.tile = m_tile;
    m_shown = 1;
    if (error) {
        ShowErrorBox(14);
        return 0;
    }
    return 1;
}

int CEffectPicture::MoveTo(int x, int y) {
    m_x1 = static_cast<std::int16_t>(x);
    m_y1 = static_cast<std::int16_t>(y);
    // Keeps the size while moving. With xmin 20, xmax 119 and x 100, m_x2 becomes 100 + 119 - 20 =
    // 199.
    m_x2 = static_cast<std::int16_t>(x + m_header.xmax - m_header.xmin);
    m_y2 = static_cast<std::int16_t>(y + m_header.ymax - m_header.ymin);
    return Show();
}

// Needs the image in m_virtual. Memory is tried as XMS, then EMS, then conventional, the reverse
// of the EMS-first order used for buffers.
int CEffectPicture::MakeTransparent(int key_colour) {
    m_keyColour = static_cast<std::int16_t>(key_colour);
    if (!m_virtual) {
        return 0;
    }
    // Only the low four bits select the colour, so 17 acts as 1; m_keyColour keeps the full value.
    const auto key = static_cast<std::uint8_t>(key_colour & 15);
    int r = gfx::err_no_memory;
    if (XmsPresent) {
        r = gfx::kit().make_transparent(m_virtual->bitmap(), key, gfx::MemoryKind::xms,
                                        m_transparent);
    }
    if (r != gfx::ok && EmsPresent) {
        r = gfx::kit().make_transparent(m_virtual->bitmap(), key, gfx::MemoryKind::ems,
                                        m_transparent);
    }
    if (r != gfx::ok) {
        r = gfx::kit().make_transparent(m_virtual->bitmap(), key, gfx::MemoryKind::conventional,
                                        m_transparent);
    }
    if (r != gfx::ok) {
        return 0;
    }
    m_state = pic_transparent;
    m_transparentMade = 1;
    return 1;
}

// m_state is not reset, so a picture in the transparent state makes its image again from
// m_keyColour at the next Show.
void CEffectPicture::DestroyTransparent() {
    m_transparent = gfx::TransparentImage{};
    m_transparentMade = 0;
}

// Loads at most once: after a success, later calls return 1 whatever name they pass. A failure
// leaves the flag clear, so the next call tries again. Conventional memory is not allowed here.
int CBackground::LoadFromLibrary(const Library* library, const std::string& name) {
    if (m_loadedOnce == 1) {
        return 1;
    }
    if (library == nullptr || !LoadHeader(name, library) || !FillVirtual(false)) {
        return 0;
    }
    m_loadedOnce = 1;
    return 1;
}

// Without a loaded image the screen is filled with m_colour, so the show can go on when memory is
// short. It returns 1 even if drawing the image failed.
int CBackground::Show() {
    if (m_ownsImage) {
        CPicture::Show();
    } else {
        gfx::kit().clear(m_colour);
    }
    m_shown = 1;
    return 1;
}

} // namespace qrv::kdwtsa
