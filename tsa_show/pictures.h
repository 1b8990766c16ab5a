// Pictures of the show: PCX images from the picture library KDWTSA.GXL or from separate files
// found through the search letters "QTCWE"; pictures shown with a transition effect; the
// full-screen background; the screen palette.
//
// A picture goes from state 0 (new) to 1 (header read), 2 (image in a virtual buffer) and 5
// (transparent image made). Virtual buffers live in EMS or XMS when the kit has them, and in
// conventional memory only where a picture allows it.
#pragma once

#include "platform/gfx/kit.h"
#include "tsa_show/show_objects.h"

#include <memory>
#include <string>

namespace qrv::kdwtsa {

using qrv::gfx::Library;

// The show's search letters for pictures and fonts.
inline constexpr const char* kSearchLetters = "QTCWE";
inline constexpr const char* kLibraryName = "KDWTSA.GXL";

// The palette read with the backdrop picture.
extern qrv::gfx::Palette ScreenPalette;

// The open picture library (null while none is open).
const Library* graphics_library();
// Finds `name` with the search letters and opens it; 1 on success, else error box 5 and 0.
int OpenGraphicsLibrary(const std::string& name);
void CloseGraphicsLibrary();
// Sets the display palette from ScreenPalette.
int SetScreenPalette();

enum PictureState : int { pic_new = 0, pic_header = 1, pic_virtual = 2, pic_transparent = 5 };

class CPicture : public CShowElement {
public:
    CPicture() = default;
    ~CPicture() override;
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    int Show() override;
    int Reserved1() override { return 1; }
    int Reserved2() override { return 1; }
    // Displays the PCX of the library member or the file of that name at (x, y), no search.
    virtual int DrawFile(const std::string& name, int x, int y, const Library* library);
    // Reads the header and displays the picture at its own position; error box 15 on failure.
    virtual int DrawNamed(const std::string& name, const Library* library);
    // Copies the image into a virtual buffer at (x, y) / at the picture's own position.
    virtual int CopyToVirtualAt(qrv::gfx::VirtualScreen& target, int x, int y);
    virtual int CopyToVirtual(qrv::gfx::VirtualScreen& target);
    virtual int Redraw() { return Show(); }
    virtual int Reserved3() { return 1; }
    virtual void FreeImage();

    int LoadHeader(const std::string& name, const Library* library);
    int CreateVirtual(bool allow_conventional);
    int LoadToVirtual(const std::string& name);
    int LoadToVirtualFromLibrary(const Library* library, const std::string& name);
    int CreateImage();
    int LoadPalette();

    // The picture's image (the virtual buffer's bitmap); null when it holds none.
    const qrv::gfx::Bitmap* Image() const { return m_virtual ? &m_virtual->bitmap() : nullptr; }
    qrv::gfx::VirtualScreen* Virtual() const { return m_virtual.get(); }

    std::string m_name;
    const Library* m_library = nullptr;
    std::int16_t m_headerRead = 0;
    std::string m_foundDir;
    std::int16_t m_ownsImage = 0;
    std::int16_t m_state = pic_new;
    qrv::gfx::PcxHeader m_header{};
    std::int16_t m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    std::int16_t m_allowConventional = 0;

protected:
    // Reads the whole picture (library member or found file) into `out`.
    int ReadPicture(qrv::gfx::Bitmap& out, qrv::gfx::PcxHeader* h);
    // Makes sure the found directory is filled for a separate file; false when it is nowhere.
    bool Search(const std::string& name);
    // Makes the virtual buffer and reads the picture whose header is read into it.
    int FillVirtual(bool allow_conventional);
    std::unique_ptr<qrv::gfx::VirtualScreen> m_virtual;
};

class CEffectPicture : public CPicture {
public:
    CEffectPicture() = default;
    ~CEffectPicture() override;
    int Show() override;
    int Redraw() override { return Show(); }
    virtual int MoveTo(int x, int y);
    virtual int MakeTransparent(int key_colour);
    virtual void DestroyTransparent();

    std::int16_t m_effect = qrv::gfx::fx_wipe;
    std::int16_t m_virtualMode = 8;
    std::int16_t m_grainX = 8, m_grainY = 8, m_grainZ = 8;
    std::int16_t m_tile = 0;
    std::int32_t m_delay = 0;
    std::int16_t m_effectAlways = 0;
    std::int16_t m_keyColour = 0;
    std::int16_t m_transparentMade = 0;
    qrv::gfx::TransparentImage m_transparent;
};

class CBackground : public CPicture {
public:
    int Show() override;
    int LoadFromLibrary(const Library* library, const std::string& name);
    std::int16_t m_colour = 1;
    std::int16_t m_loadedOnce = 0;
};

} // namespace qrv::kdwtsa
