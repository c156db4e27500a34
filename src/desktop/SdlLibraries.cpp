// SDL and its companions, opened on first use instead of linked. With what they link in
// turn they are about a hundred shared libraries, and loading them at start-up took the
// dynamic loader far longer than the game's whole first frame; a headless run that draws,
// decodes and plays nothing now loads none of them, and a windowed run loads each as its
// first call comes.
//
// Every function the game calls is defined here with SDL's own declaration (a mismatch does
// not compile) and forwards to the library's, looked up on its first call. A library that
// cannot be loaded ends the process as a missing one did at start-up before.
//
// The Android build links SDL into libmain.so, so there is nothing to open there.
#if !defined(__ANDROID__)

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

class Library {
public:
    // Global, as a library linked at start-up is: SDL's own plug-ins may look for its symbols.
    explicit Library(const char* file) : file_(file), handle_(dlopen(file, RTLD_LAZY | RTLD_GLOBAL)) {
        if (!handle_) Fail(dlerror());
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    [[nodiscard]] void* Find(const char* name) const {
        void* symbol = dlsym(handle_, name);
        if (!symbol) Fail(dlerror());
        return symbol;
    }

private:
    [[noreturn]] void Fail(const char* why) const {
        std::fprintf(stderr, "plimble: cannot load %s: %s\n", file_, why ? why : "unknown error");
        std::_Exit(127);  // what the dynamic loader does for a library it cannot find
    }

    const char* file_;
    void* handle_;
};

// Opened once each, by whichever thread calls first.
Library& Sdl() {
    static Library library("libSDL2-2.0.so.0");
    return library;
}
Library& SdlImage() {
    static Library library("libSDL2_image-2.0.so.0");
    return library;
}
Library& SdlTtf() {
    static Library library("libSDL2_ttf-2.0.so.0");
    return library;
}

}  // namespace

// The library's function of the same name, found once.
#define PLIMBLE_REAL(library, name) static const auto real = reinterpret_cast<decltype(&name)>(library().Find(#name))

#define PLIMBLE_FORWARD0(library, result, name) \
    result name() {                              \
        PLIMBLE_REAL(library, name);             \
        return real();                           \
    }
#define PLIMBLE_FORWARD1(library, result, name, A) \
    result name(A a) {                              \
        PLIMBLE_REAL(library, name);                \
        return real(a);                             \
    }
#define PLIMBLE_FORWARD2(library, result, name, A, B) \
    result name(A a, B b) {                            \
        PLIMBLE_REAL(library, name);                   \
        return real(a, b);                             \
    }
#define PLIMBLE_FORWARD3(library, result, name, A, B, C) \
    result name(A a, B b, C c) {                          \
        PLIMBLE_REAL(library, name);                      \
        return real(a, b, c);                             \
    }
#define PLIMBLE_FORWARD4(library, result, name, A, B, C, D) \
    result name(A a, B b, C c, D d) {                        \
        PLIMBLE_REAL(library, name);                         \
        return real(a, b, c, d);                             \
    }
#define PLIMBLE_FORWARD5(library, result, name, A, B, C, D, E) \
    result name(A a, B b, C c, D d, E e) {                      \
        PLIMBLE_REAL(library, name);                            \
        return real(a, b, c, d, e);                             \
    }
#define PLIMBLE_FORWARD6(library, result, name, A, B, C, D, E, F) \
    result name(A a, B b, C c, D d, E e, F f) {                    \
        PLIMBLE_REAL(library, name);                               \
        return real(a, b, c, d, e, f);                             \
    }
#define PLIMBLE_FORWARD7(library, result, name, A, B, C, D, E, F, G) \
    result name(A a, B b, C c, D d, E e, F f, G g) {                  \
        PLIMBLE_REAL(library, name);                                  \
        return real(a, b, c, d, e, f, g);                             \
    }

extern "C" {

// SDL2
PLIMBLE_FORWARD0(Sdl, void, SDL_ClearError)
PLIMBLE_FORWARD1(Sdl, void, SDL_CloseAudioDevice, SDL_AudioDeviceID)
PLIMBLE_FORWARD3(Sdl, SDL_Surface*, SDL_ConvertSurfaceFormat, SDL_Surface*, Uint32, Uint32)
PLIMBLE_FORWARD5(Sdl, SDL_Surface*, SDL_CreateRGBSurfaceWithFormat, Uint32, int, int, int, Uint32)
PLIMBLE_FORWARD6(Sdl, SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom, void*, int, int, int, int, Uint32)
PLIMBLE_FORWARD3(Sdl, SDL_Renderer*, SDL_CreateRenderer, SDL_Window*, int, Uint32)
PLIMBLE_FORWARD1(Sdl, SDL_Renderer*, SDL_CreateSoftwareRenderer, SDL_Surface*)
PLIMBLE_FORWARD2(Sdl, SDL_Texture*, SDL_CreateTextureFromSurface, SDL_Renderer*, SDL_Surface*)
PLIMBLE_FORWARD6(Sdl, SDL_Window*, SDL_CreateWindow, const char*, int, int, int, int, Uint32)
PLIMBLE_FORWARD1(Sdl, void, SDL_Delay, Uint32)
PLIMBLE_FORWARD1(Sdl, void, SDL_DestroyRenderer, SDL_Renderer*)
PLIMBLE_FORWARD1(Sdl, void, SDL_DestroyTexture, SDL_Texture*)
PLIMBLE_FORWARD1(Sdl, void, SDL_DestroyWindow, SDL_Window*)
PLIMBLE_FORWARD1(Sdl, SDL_Surface*, SDL_DuplicateSurface, SDL_Surface*)
PLIMBLE_FORWARD3(Sdl, int, SDL_FillRect, SDL_Surface*, const SDL_Rect*, Uint32)
PLIMBLE_FORWARD1(Sdl, void, SDL_FreeSurface, SDL_Surface*)
PLIMBLE_FORWARD0(Sdl, char*, SDL_GetClipboardText)
PLIMBLE_FORWARD0(Sdl, const char*, SDL_GetError)
PLIMBLE_FORWARD1(Sdl, const char*, SDL_GetHint, const char*)
PLIMBLE_FORWARD0(Sdl, Uint64, SDL_GetPerformanceCounter)
PLIMBLE_FORWARD0(Sdl, Uint64, SDL_GetPerformanceFrequency)
PLIMBLE_FORWARD2(Sdl, char*, SDL_GetPrefPath, const char*, const char*)
PLIMBLE_FORWARD2(Sdl, int, SDL_GetRendererInfo, SDL_Renderer*, SDL_RendererInfo*)
PLIMBLE_FORWARD3(Sdl, int, SDL_GetRendererOutputSize, SDL_Renderer*, int*, int*)
PLIMBLE_FORWARD1(Sdl, Uint32, SDL_GetWindowFlags, SDL_Window*)
PLIMBLE_FORWARD3(Sdl, void, SDL_GetWindowSize, SDL_Window*, int*, int*)
PLIMBLE_FORWARD1(Sdl, Uint32, SDL_GetWindowPixelFormat, SDL_Window*)
PLIMBLE_FORWARD1(Sdl, SDL_Window*, SDL_RenderGetWindow, SDL_Renderer*)
PLIMBLE_FORWARD1(Sdl, int, SDL_InitSubSystem, Uint32)
PLIMBLE_FORWARD3(Sdl, SDL_bool, SDL_IntersectRect, const SDL_Rect*, const SDL_Rect*, SDL_Rect*)
PLIMBLE_FORWARD1(Sdl, void, SDL_LockAudioDevice, SDL_AudioDeviceID)
PLIMBLE_FORWARD1(Sdl, int, SDL_LockSurface, SDL_Surface*)
PLIMBLE_FORWARD5(Sdl, Uint32, SDL_MapRGBA, const SDL_PixelFormat*, Uint8, Uint8, Uint8, Uint8)
PLIMBLE_FORWARD5(Sdl, SDL_AudioDeviceID, SDL_OpenAudioDevice, const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int)
PLIMBLE_FORWARD1(Sdl, int, SDL_OpenURL, const char*)
PLIMBLE_FORWARD2(Sdl, void, SDL_PauseAudioDevice, SDL_AudioDeviceID, int)
PLIMBLE_FORWARD1(Sdl, int, SDL_PollEvent, SDL_Event*)
PLIMBLE_FORWARD5(Sdl, int, SDL_QueryTexture, SDL_Texture*, Uint32*, int*, int*, int*)
PLIMBLE_FORWARD1(Sdl, void, SDL_QuitSubSystem, Uint32)
PLIMBLE_FORWARD2(Sdl, SDL_RWops*, SDL_RWFromConstMem, const void*, int)
PLIMBLE_FORWARD2(Sdl, SDL_RWops*, SDL_RWFromFile, const char*, const char*)
PLIMBLE_FORWARD2(Sdl, SDL_RWops*, SDL_RWFromMem, void*, int)
PLIMBLE_FORWARD1(Sdl, int, SDL_RWclose, SDL_RWops*)
PLIMBLE_FORWARD4(Sdl, size_t, SDL_RWread, SDL_RWops*, void*, size_t, size_t)
PLIMBLE_FORWARD1(Sdl, Sint64, SDL_RWsize, SDL_RWops*)
PLIMBLE_FORWARD1(Sdl, Sint64, SDL_RWtell, SDL_RWops*)
PLIMBLE_FORWARD1(Sdl, int, SDL_RenderClear, SDL_Renderer*)
PLIMBLE_FORWARD7(Sdl, int, SDL_RenderCopyExF, SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                 const SDL_FPoint*, SDL_RendererFlip)
PLIMBLE_FORWARD4(Sdl, int, SDL_RenderCopyF, SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*)
PLIMBLE_FORWARD2(Sdl, int, SDL_RenderDrawRectF, SDL_Renderer*, const SDL_FRect*)
PLIMBLE_FORWARD2(Sdl, int, SDL_RenderFillRectF, SDL_Renderer*, const SDL_FRect*)
PLIMBLE_FORWARD1(Sdl, int, SDL_RenderFlush, SDL_Renderer*)
PLIMBLE_FORWARD6(Sdl, int, SDL_RenderGeometry, SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int)
PLIMBLE_FORWARD1(Sdl, void, SDL_RenderPresent, SDL_Renderer*)
PLIMBLE_FORWARD5(Sdl, int, SDL_RenderReadPixels, SDL_Renderer*, const SDL_Rect*, Uint32, void*, int)
PLIMBLE_FORWARD2(Sdl, int, SDL_RenderSetClipRect, SDL_Renderer*, const SDL_Rect*)
PLIMBLE_FORWARD1(Sdl, int, SDL_SetClipboardText, const char*)
PLIMBLE_FORWARD2(Sdl, SDL_bool, SDL_SetHint, const char*, const char*)
PLIMBLE_FORWARD2(Sdl, int, SDL_SetRenderDrawBlendMode, SDL_Renderer*, SDL_BlendMode)
PLIMBLE_FORWARD5(Sdl, int, SDL_SetRenderDrawColor, SDL_Renderer*, Uint8, Uint8, Uint8, Uint8)
PLIMBLE_FORWARD2(Sdl, int, SDL_SetTextureAlphaMod, SDL_Texture*, Uint8)
PLIMBLE_FORWARD2(Sdl, int, SDL_SetTextureBlendMode, SDL_Texture*, SDL_BlendMode)
PLIMBLE_FORWARD4(Sdl, int, SDL_SetTextureColorMod, SDL_Texture*, Uint8, Uint8, Uint8)
PLIMBLE_FORWARD2(Sdl, int, SDL_SetTextureScaleMode, SDL_Texture*, SDL_ScaleMode)
PLIMBLE_FORWARD2(Sdl, int, SDL_SetWindowFullscreen, SDL_Window*, Uint32)
PLIMBLE_FORWARD2(Sdl, void, SDL_SetWindowIcon, SDL_Window*, SDL_Surface*)
PLIMBLE_FORWARD4(Sdl, int, SDL_SoftStretchLinear, SDL_Surface*, const SDL_Rect*, SDL_Surface*, const SDL_Rect*)
PLIMBLE_FORWARD0(Sdl, void, SDL_TLSCleanup)
PLIMBLE_FORWARD1(Sdl, void, SDL_UnlockAudioDevice, SDL_AudioDeviceID)
PLIMBLE_FORWARD1(Sdl, void, SDL_UnlockSurface, SDL_Surface*)
PLIMBLE_FORWARD1(Sdl, void, SDL_free, void*)

// SDL2_image
PLIMBLE_FORWARD1(SdlImage, int, IMG_Init, int)
PLIMBLE_FORWARD1(SdlImage, SDL_Surface*, IMG_Load, const char*)
PLIMBLE_FORWARD1(SdlImage, SDL_Surface*, IMG_LoadJPG_RW, SDL_RWops*)
PLIMBLE_FORWARD1(SdlImage, SDL_Surface*, IMG_LoadPNG_RW, SDL_RWops*)
PLIMBLE_FORWARD2(SdlImage, SDL_Surface*, IMG_Load_RW, SDL_RWops*, int)
PLIMBLE_FORWARD4(SdlImage, int, IMG_SaveJPG_RW, SDL_Surface*, SDL_RWops*, int, int)
PLIMBLE_FORWARD3(SdlImage, int, IMG_SavePNG_RW, SDL_Surface*, SDL_RWops*, int)
PLIMBLE_FORWARD1(SdlImage, int, IMG_isJPG, SDL_RWops*)
PLIMBLE_FORWARD1(SdlImage, int, IMG_isPNG, SDL_RWops*)

// SDL2_ttf
PLIMBLE_FORWARD1(SdlTtf, void, TTF_CloseFont, TTF_Font*)
PLIMBLE_FORWARD0(SdlTtf, int, TTF_Init)
PLIMBLE_FORWARD3(SdlTtf, TTF_Font*, TTF_OpenFontRW, SDL_RWops*, int, int)
PLIMBLE_FORWARD0(SdlTtf, void, TTF_Quit)
PLIMBLE_FORWARD4(SdlTtf, SDL_Surface*, TTF_RenderUTF8_Blended_Wrapped, TTF_Font*, const char*, SDL_Color, Uint32)
PLIMBLE_FORWARD2(SdlTtf, void, TTF_SetFontWrappedAlign, TTF_Font*, int)


// A variadic function cannot pass its arguments on: the message is formatted here, in SDL's
// own buffer size.
int SDL_SetError(const char* format, ...) {
    PLIMBLE_REAL(Sdl, SDL_SetError);
    char message[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    return real("%s", message);
}

}  // extern "C"

#endif  // !defined(__ANDROID__)
