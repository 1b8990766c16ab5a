#include "platform/window/sdl_library.h"

#include <dlfcn.h>

namespace qrv::window {

namespace {

struct Loaded {
    SdlLibrary library;
    std::string error;
    bool ok = false;
};

Loaded load() {
    Loaded l;
    void* handle = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* e = ::dlerror();
        l.error = e != nullptr ? e : "libSDL2-2.0.so.0 cannot be loaded";
        return l;
    }
#define QRV_SDL_RESOLVE(name)                                                                      \
    l.library.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));                  \
    if (l.library.name == nullptr) {                                                               \
        l.error = "libSDL2-2.0.so.0 has no " #name;                                                \
        return l;                                                                                  \
    }
    QRV_SDL_FUNCTIONS(QRV_SDL_RESOLVE)
#undef QRV_SDL_RESOLVE
    // The handle stays open for the rest of the run.
    l.ok = true;
    return l;
}

} // namespace

const SdlLibrary* sdl_library(std::string& error) {
    static const Loaded loaded = load();
    error = loaded.error;
    return loaded.ok ? &loaded.library : nullptr;
}

} // namespace qrv::window

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build's leak check at exit: the session bus library that SDL's start-up opens
// keeps a buffer for the life of the process, which is not ours to free.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif
