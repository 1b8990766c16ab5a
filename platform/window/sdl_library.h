/*
 * Names each SDL function the window code needs once, in a macro list, and turns that list into a
 * table of function pointers. The loader expands the same list again to look each name up in the
 * shared library, so a function added to the list gains both its pointer and its lookup. Callers
 * get the table from sdl_library() and call through it, which leaves the SDL header needed for
 * types and constants only. One missing name makes the whole load fail, so a table that is handed
 * out has every pointer filled.
 */
#pragma once
// SDL2, opened when the first window is: a program that runs headless or on a terminal never
// loads it (nor the display and sound libraries it pulls in).

#include <SDL2/SDL.h>

#include <string>

namespace qrv::window {

// The SDL functions the window backend calls.
#define QRV_SDL_FUNCTIONS(X)                                                                       \
    X(SDL_Init)                                                                                    \
    X(SDL_InitSubSystem)                                                                           \
    X(SDL_Quit)                                                                                    \
    X(SDL_GetError)                                                                                \
    X(SDL_GetCurrentVideoDriver)                                                                   \
    X(SDL_CreateWindow)                                                                            \
    X(SDL_DestroyWindow)                                                                           \
    X(SDL_CreateRenderer)                                                                          \
    X(SDL_DestroyRenderer)                                                                         \
    X(SDL_GetRendererOutputSize)                                                                   \
    X(SDL_SetRenderDrawColor)                                                                      \
    X(SDL_RenderClear)                                                                             \
    X(SDL_RenderCopy)                                                                              \
    X(SDL_RenderPresent)                                                                           \
    X(SDL_CreateTexture)                                                                           \
    X(SDL_DestroyTexture)                                                                          \
    X(SDL_UpdateTexture)                                                                           \
    X(SDL_StartTextInput)                                                                          \
    X(SDL_PollEvent)                                                                               \
    X(SDL_WaitEventTimeout)                                                                        \
    X(SDL_GetModState)                                                                             \
    X(SDL_GetTicks)                                                                                \
    X(SDL_OpenAudioDevice)                                                                         \
    X(SDL_PauseAudioDevice)                                                                        \
    X(SDL_CloseAudioDevice)

// Each member has the name of the SDL function it points to, so a call reads as usual with the
// table in front, as in sdl().SDL_Init(...).
struct SdlLibrary {
// decltype takes the pointer type from SDL's own declaration without using the function, so no
// link dependency arises. The null start value covers a load that stops halfway.
#define QRV_SDL_POINTER(name) decltype(&::name) name = nullptr;
    QRV_SDL_FUNCTIONS(QRV_SDL_POINTER)
#undef QRV_SDL_POINTER
};

// The library, opened on the first call; null when it cannot be, with the reason in `error`.
const SdlLibrary* sdl_library(std::string& error);

} // namespace qrv::window
