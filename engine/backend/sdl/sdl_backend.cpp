/*
 * Shows draw lists in a window or on an offscreen surface, and for the window also carries events,
 * sound and pacing. pump_events hands SDL events to the router and refreshes the hidden flag, the
 * size and the frame time, which present then reads to decide whether, how large and how often to
 * draw. Drawing goes either through Painter on an SDL renderer or through SoftPainter into plain
 * pixels that SDL copies. A screenshot is a path left waiting: the next present writes the file
 * and leaves a report to be taken once. Sound is mixed and queued from the calling thread, on a
 * device opened at the first play_audio.
 */
#include "engine/backend/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/backend/sdl/audio_mixer.h"
#include "engine/backend/sdl/notice.h"
#include "engine/backend/sdl/png_writer.h"
#include "engine/core/world.h"
#include "engine/device/device.h"

namespace engine::sdl {

namespace {

// Keeps a set of SDL subsystems started for as long as it lives (SDL counts them).
class Subsystems {
public:
    // The result is kept because only a start that succeeded may be matched by a quit: a surplus
    // one would lower SDL's count for another holder.
    explicit Subsystems(Uint32 flags) : flags_(flags) { ok_ = SDL_InitSubSystem(flags) == 0; }
    ~Subsystems() {
        if (ok_) SDL_QuitSubSystem(flags_);
    }
    // A copy would quit twice for one start.
    Subsystems(const Subsystems&) = delete;
    Subsystems& operator=(const Subsystems&) = delete;
    bool ok() const { return ok_; }

private:
    Uint32 flags_;
    bool ok_;
};

// One 32-bit word per pixel as 0xAARRGGBB, the layout that write_png and both RasterTarget casts
// rely on. Null on failure; the caller frees it.
SDL_Surface* make_surface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}

Image surface_to_image(SDL_Surface* s) {
    Image img(s->w, s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // The pitch counts bytes and may include padding, so the row is found on a byte pointer
        // before the cast to pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            img.at(x, y) = {r, g, b, a};
        }
    }
    SDL_UnlockSurface(s);
    return img;
}

bool write_png(SDL_Surface* s, const std::string& path, std::string& error) {
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    // write_png_rgb counts its pitch in pixels: a surface 640 wide with 2560 bytes a row passes
    // 640. This holds only for four-byte pixels.
    const bool ok = write_png_rgb(path, static_cast<const std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4, error);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return ok;
}

// Whether the system has a GPU driver at all. Linux desktops show one as a DRM node; without
// one, any GL is software, and asking GL would load it (tens of MB) only to put it away.
bool gpu_device_present() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    // With the error code, a missing directory gives an empty range instead of an exception, and
    // the answer is then false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return false;
#else
    // Elsewhere the answer is yes, and for Auto the GL name check in create still sorts out
    // software drivers.
    return true;
#endif
}

// GL_RENDERER of the context the renderer just made current; empty when it is not GL.
std::string gl_renderer_of(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    // The name must begin with "opengl", which lets through "opengles2" as well; other renderers
    // give an empty string, which is_software_gl does not count as software.
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::string_view(info.name).find("opengl") != 0) return {};
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char*(SDLCALL*)(unsigned);
    // Fetched through SDL, so nothing here has to link against GL; a failed lookup ends as an
    // empty name.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

ScreenshotReport png_report(SDL_Surface* s, const std::string& path) {
    std::string error;
    if (!write_png(s, path, error)) return {false, error};
    return {true, "Screenshot saved to " + path};
}

// Sound through a plain SDL device fed from the frame thread with SDL_QueueAudio.
class AudioOut {
public:
    // Null with `error` set when the subsystem or the device fails; the half-built object cleans
    // up after itself on those returns.
    static std::unique_ptr<AudioOut> open(std::string& error) {
        auto a = std::unique_ptr<AudioOut>(new AudioOut);
        if (!a->sys_.ok()) {
            error = std::string("no sound device: ") + SDL_GetError();
            return nullptr;
        }
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 512;
        // SDL may change the rate and the channel count but not the sample format. The mixer
        // therefore takes its rate from `have`, and play can go on writing floats: a 48000 Hz
        // stereo device gives a mixer at 48000 and channels_ of 2.
        a->dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (a->dev_ == 0) {
            error = std::string("no sound device: ") + SDL_GetError();
            return nullptr;
        }
        a->channels_ = std::max<int>(1, have.channels);
        a->mixer_ = std::make_unique<AudioMixer>(have.freq);
        // SDL opens devices paused; without this the queue would only grow.
        SDL_PauseAudioDevice(a->dev_, 0);
        return a;
    }
    // The device closes in the body, before the member sys_ is destroyed and gives up the audio
    // subsystem.
    ~AudioOut() {
        if (dev_) SDL_CloseAudioDevice(dev_);
    }

    // Mixes about dt worth of sound and steers the queue towards 60 ms. At 44100 Hz and dt of
    // 1/60, n starts at 735 and the target is 2646 samples. With 1000 queued, under half the
    // target, n becomes 735 + 1646 = 2381. With more than 7938 queued, n is halved to about 368,
    // so the delay shrinks without a break. In between, n stays as it is.
    void play(const AudioSystem& audio, double dt) {
        const int rate = mixer_->rate();
        const std::size_t frame_bytes = sizeof(float) * static_cast<std::size_t>(channels_);
        // SDL reports bytes over all channels; dividing by the size of one frame gives the same
        // unit as n and target.
        const auto queued = static_cast<double>(SDL_GetQueuedAudioSize(dev_) / frame_bytes);
        const double target = rate * 0.06;  // about four frames ahead: no gaps, little delay
        double n = dt * rate;
        if (queued < target * 0.5) n += target - queued;
        else if (queued > target * 3) n *= 0.5;
        mono_.clear();
        mixer_->mix(audio, dt, static_cast<std::size_t>(std::lround(n)), mono_);
        if (mono_.empty()) return;
        if (channels_ == 1) {
            SDL_QueueAudio(dev_, mono_.data(), static_cast<Uint32>(mono_.size() * sizeof(float)));
            return;
        }
        // The mix is mono and the device wants interleaved channels, so each sample is repeated:
        // a, b on two channels becomes a, a, b, b.
        wide_.assign(mono_.size() * static_cast<std::size_t>(channels_), 0.0f);
        for (std::size_t i = 0; i < mono_.size(); ++i)
            for (int c = 0; c < channels_; ++c)
                wide_[i * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)] = mono_[i];
        SDL_QueueAudio(dev_, wide_.data(), static_cast<Uint32>(wide_.size() * sizeof(float)));
    }

private:
    AudioOut() : sys_(SDL_INIT_AUDIO) {}
    // Declared first so that it is destroyed last, after everything that uses the device.
    Subsystems sys_;
    SDL_AudioDeviceID dev_ = 0;
    int channels_ = 1;
    std::unique_ptr<AudioMixer> mixer_;
    // Members rather than locals, so their storage is reused from one frame to the next.
    std::vector<float> mono_, wide_;
};

}  // namespace

// ---------------------------------------------------------------- window

struct WindowBackend::Impl {
    // The first member, so it goes last: the window and renderer are destroyed in the destructor's
    // body while video is still running.
    Subsystems video{SDL_INIT_VIDEO | SDL_INIT_EVENTS};
    std::unique_ptr<Subsystems> pads;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Once create has succeeded, exactly one of painter and soft is set, and present chooses its
    // path by soft.
    std::unique_ptr<Painter> painter;   // GPU
    std::unique_ptr<SoftPainter> soft;  // no GPU: our rasterizer into `frame`
    // Streaming texture the size of the game area, used with soft only and remade by present when
    // that size changes.
    SDL_Texture* frame = nullptr;
    int frame_w = 0, frame_h = 0;
    bool audio_wanted = false;
    std::unique_ptr<AudioOut> audio;
    InputRouter router;
    bool software = false;
    bool vsync = false;
    bool hidden = false;
    // Counted in performance counter ticks, unlike notice_until, which is in milliseconds.
    Uint64 frame_ticks = 0;  // the display's frame time, pacing frames where vsync does not
    bool fullscreen = false;
    bool screenshot_key = false;
    // Empty means no screenshot is waiting; a path here makes present draw even while hidden.
    std::string shot_path;
    std::optional<ScreenshotReport> shot_report;
    // Performance counter value after the last paced frame; zero before the first one, which is
    // therefore not delayed.
    Uint64 last_present = 0;
    std::string notice;  // shown over the game until notice_until (SDL ticks, ms)
    Uint64 notice_until = 0;
    DrawList with_notice;            // the frame with the notice added
    int window_w = 0, window_h = 0;  // the size the picture was last laid out for

    // Takes things down from child to parent: textures, then the renderer, then the window. Each
    // pointer may be null, since create drops a partly built Impl when a step fails.
    ~Impl() {
        painter.reset();  // its textures belong to the renderer
        if (frame) SDL_DestroyTexture(frame);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    // Measured in the renderer's output pixels, which on a high-DPI display can outnumber the
    // window's own units held in window_w and window_h.
    CanvasFit fit() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return fit_canvas(w, h);
    }
};

WindowBackend::WindowBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WindowBackend::~WindowBackend() = default;

std::unique_ptr<WindowBackend> WindowBackend::create(const WindowOptions& o, std::string& error) {
    // Set before any texture exists, because SDL reads the scale quality when a texture is
    // created.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Makes Android's back button arrive as a key event instead of leaving the game.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    auto impl = std::make_unique<Impl>();
    if (!impl->video.ok()) {
        error = std::string("The game window could not open because no display was found (") + SDL_GetError() +
                "). Start it from a desktop session, or run it with --headless.";
        return nullptr;
    }
    impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        error = std::string("The game window could not open: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, 320, 180);
    // Gpu tries even where no device node shows, Auto tries only when one does, and Software goes
    // straight to the fallback below.
    const bool want_gpu =
        o.renderer == RendererChoice::Gpu || (o.renderer == RendererChoice::Auto && gpu_device_present());
    if (want_gpu) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (o.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        impl->renderer = SDL_CreateRenderer(impl->window, -1, flags);
        // Only Auto turns down a software GL; an explicit Gpu keeps it. The null renderer left
        // here leads into the fallback.
        if (impl->renderer && o.renderer == RendererChoice::Auto && is_software_gl(gl_renderer_of(impl->renderer))) {
            SDL_DestroyRenderer(impl->renderer);
            impl->renderer = nullptr;
        }
    }
    if (!impl->renderer) {
        // The window's own framebuffer, not a GL one SDL might otherwise pick for it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Also reached when an accelerated renderer could not be made, so even RendererChoice::Gpu
        // can end up drawing in software.
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
        impl->software = true;
    }
    if (!impl->renderer) {
        error = std::string("The game window opened but nothing can draw into it: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->renderer, &info);
    impl->software = impl->software || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // SDL's software renderer says it waits for the display, but on X11 it presents at once.
    impl->vsync = !impl->software && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (impl->software) {
        impl->soft = SoftPainter::create(error);
        if (!impl->soft) return nullptr;
    } else {
        impl->painter = Painter::create(impl->renderer, error);
        if (!impl->painter) return nullptr;
    }

    // Recorded now so that the first pump compares against the real size and does not take it for
    // a change.
    SDL_GetWindowSize(impl->window, &impl->window_w, &impl->window_h);
    impl->router.set_window_size(impl->window_w, impl->window_h);

    auto pads = std::make_unique<Subsystems>(SDL_INIT_GAMECONTROLLER);
    if (pads->ok()) impl->pads = std::move(pads);  // no pads is fine: keys and mouse still work
    // The sound device opens with the first sound played, after the first frame is on screen:
    // looking for a device can take a tenth of a second where there is none.
    impl->audio_wanted = o.audio;
    return std::unique_ptr<WindowBackend>(new WindowBackend(std::move(impl)));
}

// Drains the event queue first and acts on the collected requests afterwards, then settles size
// and pacing. False means the player asked to quit.
bool WindowBackend::pump_events(World& world) {
    Impl& m = *impl_;
    AppRequests req;
    SDL_Event e;
    if (m.hidden) {
        // Nothing to draw: sleep until something happens, waking now and then so the game's
        // clock and its limits still move on.
        constexpr int kHiddenWaitMs = 100;
        // The wait takes the event off the queue, so it has to be handled here or it would be lost
        // to the loop below.
        if (SDL_WaitEventTimeout(&e, kHiddenWaitMs)) m.router.handle(e, world, req);
    }
    while (SDL_PollEvent(&e)) m.router.handle(e, world, req);
    // Read after the events, so a window that was just restored can be drawn in this same turn.
    m.hidden = (SDL_GetWindowFlags(m.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    if (req.toggle_fullscreen) toggle_fullscreen();
    if (req.screenshot) m.screenshot_key = true;
    // The picture follows the window's size as it is now, not as the last resize event said:
    // a window manager changes it for full screen after the call, sometimes without an event,
    // and SDL's renderer would go on drawing for the old size, shifted. Telling SDL's own event
    // watchers brings the renderer's surface and viewport up to date too.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m.window, &ww, &wh);
    if (ww != m.window_w || wh != m.window_h || req.resized) {
        m.window_w = ww;
        m.window_h = wh;
        m.router.set_window_size(ww, wh);
        // A real resize event has already gone through SDL's watchers; one is made up only when
        // the size changed without it. It also stays in the queue for the next pump.
        if (!req.resized) {
            SDL_Event size{};
            size.type = SDL_WINDOWEVENT;
            size.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
            size.window.windowID = SDL_GetWindowID(m.window);
            size.window.data1 = ww;
            size.window.data2 = wh;
            SDL_PushEvent(&size);
        }
    }
    // Worked out on each pump because the window may have moved to a display with another rate. A
    // counter of 1,000,000,000 a second at 60 Hz gives 16,666,666 ticks.
    if (!m.vsync) {
        // Frames follow the display the window is on, 60 a second where it does not say.
        SDL_DisplayMode mode{};
        const int hz = SDL_GetWindowDisplayMode(m.window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        m.frame_ticks = SDL_GetPerformanceFrequency() / static_cast<Uint64>(hz);
    }
    return !req.quit;
}

int WindowBackend::draw_width() const { return impl_->fit().width; }
int WindowBackend::draw_height() const { return impl_->fit().height; }

// Draws the frame, serves a waiting screenshot, shows the result and, without vsync, waits out the
// frame time. A hidden window with no screenshot waiting returns at once, and the wait in
// pump_events does the pacing instead.
void WindowBackend::present(const DrawList& frame) {
    if (impl_->hidden && impl_->shot_path.empty()) return;
    const CanvasFit fit = impl_->fit();
    // A notice goes over the frame, never into a screenshot.
    const DrawList* shown = &frame;
    if (impl_->shot_path.empty() && SDL_GetTicks64() < impl_->notice_until) {
        // The caller's list is const, so the notice is added to a copy.
        impl_->with_notice = frame;
        add_notice(impl_->with_notice, impl_->notice);
        shown = &impl_->with_notice;
    }
    const DrawList& list = *shown;
    if (impl_->soft) {
        // Our rasterizer paints a streaming texture of the game area; SDL only copies it.
        Impl& m = *impl_;
        // Kept at the size of the game area, so the copy to the window is one to one. If creation
        // fails, the null texture makes the next frame try again.
        if (!m.frame || m.frame_w != fit.width || m.frame_h != fit.height) {
            if (m.frame) SDL_DestroyTexture(m.frame);
            m.frame = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, fit.width,
                                        fit.height);
            m.frame_w = fit.width;
            m.frame_h = fit.height;
        }
        void* pixels = nullptr;
        int pitch = 0;
        // The lock's pitch is in bytes and may exceed the width, hence the division by four for
        // RasterTarget.
        if (m.frame && SDL_LockTexture(m.frame, nullptr, &pixels, &pitch) == 0) {
            m.soft->draw(list, RasterTarget{static_cast<std::uint32_t*>(pixels), fit.width, fit.height, pitch / 4});
            SDL_UnlockTexture(m.frame);
        }
        // The copy's rectangle is taken relative to the viewport, and fit.x and fit.y count from
        // the corner of the whole output.
        SDL_RenderSetViewport(m.renderer, nullptr);
        SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
        SDL_RenderClear(m.renderer);
        const SDL_Rect dst{fit.x, fit.y, fit.width, fit.height};
        if (m.frame) SDL_RenderCopy(m.renderer, m.frame, nullptr, &dst);
    } else {
        impl_->painter->draw(list, fit);
    }
    // Read back before SDL_RenderPresent, after which the back buffer's contents are no longer
    // defined. The area leaves out the bars around the game.
    if (!impl_->shot_path.empty()) {
        SDL_Surface* s = make_surface(fit.width, fit.height);
        const SDL_Rect area{fit.x, fit.y, fit.width, fit.height};
        if (!s) {
            impl_->shot_report = ScreenshotReport{false, std::string("Could not take a screenshot: ") + SDL_GetError()};
        } else if (SDL_RenderReadPixels(impl_->renderer, &area, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
            impl_->shot_report = ScreenshotReport{false, std::string("Could not take a screenshot: ") + SDL_GetError()};
        } else {
            impl_->shot_report = png_report(s, impl_->shot_path);
        }
        // A failure is shown to the player too, with the same message as in the report.
        impl_->notice = impl_->shot_report->saved ? screenshot_notice(impl_->shot_path) : impl_->shot_report->message;
        impl_->notice_until = SDL_GetTicks64() + static_cast<Uint64>(kNoticeSeconds * 1000.0);
        if (s) SDL_FreeSurface(s);
        impl_->shot_path.clear();
    }
    SDL_RenderPresent(impl_->renderer);
    // Waits for what is left of the frame time, rounded down to whole milliseconds. With
    // 16,666,666 ticks a frame at 1,000,000,000 a second and 10,000,000 already gone, the delay is
    // 6 ms. A frame that ran over gets none.
    if (!impl_->vsync && impl_->frame_ticks) {
        // Without vsync nothing else paces the loop.
        const Uint64 freq = SDL_GetPerformanceFrequency();
        const Uint64 now = SDL_GetPerformanceCounter();
        if (impl_->last_present && now - impl_->last_present < impl_->frame_ticks)
            SDL_Delay(static_cast<Uint32>((impl_->frame_ticks - (now - impl_->last_present)) * 1000 / freq));
        // Read again after the delay, so the next frame is measured from where this one really
        // ended.
        impl_->last_present = SDL_GetPerformanceCounter();
    }
}

void WindowBackend::play_audio(const AudioSystem& audio, double dt) {
    if (impl_->audio_wanted) {
        // Cleared before the attempt, so a missing device is looked for once and not on every
        // frame.
        impl_->audio_wanted = false;
        std::string why;
        impl_->audio = AudioOut::open(why);
        if (!impl_->audio) SDL_Log("Playing without sound: %s", why.c_str());
    }
    if (impl_->audio) impl_->audio->play(audio, dt);
}

// A second request before the next present replaces the first, and an empty path cancels it.
void WindowBackend::request_screenshot(std::string path) { impl_->shot_path = std::move(path); }
// Hands the report over once: empty until present has dealt with the request, and empty again
// after this call.
std::optional<ScreenshotReport> WindowBackend::take_screenshot_report() {
    return std::exchange(impl_->shot_report, std::nullopt);
}
bool WindowBackend::take_screenshot_key() { return std::exchange(impl_->screenshot_key, false); }

void WindowBackend::toggle_fullscreen() {
    // The new size is picked up by the next pump, whenever the window really has it.
    impl_->fullscreen = !impl_->fullscreen;
    // The desktop kind of full screen keeps the display's current mode and stretches the window
    // over it.
    SDL_SetWindowFullscreen(impl_->window, impl_->fullscreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
}

std::optional<std::string> WindowBackend::notice() const {
    if (SDL_GetTicks64() >= impl_->notice_until) return std::nullopt;
    return impl_->notice;
}

Vec2 WindowBackend::window_to_canvas(Vec2 window_point) const { return impl_->router.window_to_canvas(window_point); }

void WindowBackend::set_window_size(int w, int h) { SDL_SetWindowSize(impl_->window, w, h); }
void WindowBackend::window_size(int& w, int& h) const { SDL_GetWindowSize(impl_->window, &w, &h); }

bool WindowBackend::software_renderer() const { return impl_->software; }
bool WindowBackend::hidden() const { return impl_->hidden; }
// The opposite of the early return in present, so a waiting screenshot still gets its frame from a
// hidden window.
bool WindowBackend::wants_frame() const { return !impl_->hidden || !impl_->shot_path.empty(); }
// False until play_audio has opened the device, even when sound was asked for.
bool WindowBackend::has_audio() const { return impl_->audio != nullptr; }

std::string WindowBackend::renderer_name() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl_->renderer, &info);
    return info.name ? info.name : "unknown";
}

// ---------------------------------------------------------------- offscreen

struct OffscreenBackend::Impl {
    // Owned here, and not null once create has succeeded; the size accessors rely on that.
    SDL_Surface* surface = nullptr;
    std::unique_ptr<SoftPainter> painter;
    std::string shot_path;
    std::optional<ScreenshotReport> shot_report;
    ~Impl() {
        if (surface) SDL_FreeSurface(surface);
    }
};

OffscreenBackend::OffscreenBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OffscreenBackend::~OffscreenBackend() = default;

std::unique_ptr<OffscreenBackend> OffscreenBackend::create(int width, int height, std::string& error) {
    auto impl = std::make_unique<Impl>();
    // Our rasterizer on a plain surface: draws with no display and no video driver.
    impl->surface = make_surface(std::max(1, width), std::max(1, height));
    if (!impl->surface) {
        error = std::string("Could not make an offscreen picture: ") + SDL_GetError();
        return nullptr;
    }
    impl->painter = SoftPainter::create(error);
    if (!impl->painter) return nullptr;
    return std::unique_ptr<OffscreenBackend>(new OffscreenBackend(std::move(impl)));
}

int OffscreenBackend::draw_width() const { return impl_->surface->w; }
int OffscreenBackend::draw_height() const { return impl_->surface->h; }

// Paints the whole surface, then saves it if a screenshot is waiting. The save comes after the
// unlock, since write_png takes its own lock where one is needed; the exchange empties the path so
// one request gives one file.
void OffscreenBackend::present(const DrawList& list) {
    SDL_Surface* s = impl_->surface;
    SDL_LockSurface(s);
    impl_->painter->draw(list, RasterTarget{static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4});
    SDL_UnlockSurface(s);
    if (!impl_->shot_path.empty()) impl_->shot_report = png_report(s, std::exchange(impl_->shot_path, {}));
}

void OffscreenBackend::request_screenshot(std::string path) { impl_->shot_path = std::move(path); }
std::optional<ScreenshotReport> OffscreenBackend::take_screenshot_report() {
    return std::exchange(impl_->shot_report, std::nullopt);
}

// Saves what the last present left on the surface and draws nothing itself.
bool OffscreenBackend::save_png(const std::string& path, std::string& error) const {
    return write_png(impl_->surface, path, error);
}
Image OffscreenBackend::pixels() const { return surface_to_image(impl_->surface); }
SoftPainter& OffscreenBackend::painter() { return *impl_->painter; }

// Runs Painter, the path used for GPU windows, against a plain surface with no window. The picture
// takes the list's own size, with no bars, and `out` is left alone on failure.
bool draw_with_sdl_renderer(const DrawList& list, Image& out, std::string& error) {
    // At least one pixel each way, so an empty list does not ask for a surface of size zero.
    SDL_Surface* s = make_surface(std::max(1, list.width), std::max(1, list.height));
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    bool ok = false;
    if (!r) {
        error = SDL_GetError();
    } else {
        // The painter lives only inside this branch, so its textures are gone before the renderer
        // is destroyed below.
        if (auto painter = Painter::create(r, error)) {
            painter->draw(list, CanvasFit{0, 0, s->w, s->h, static_cast<float>(s->h) / kCanvasHeight});
            // SDL batches its drawing; without the flush the surface could be read before the last
            // commands reached it.
            SDL_RenderFlush(r);
            out = surface_to_image(s);
            ok = true;
        }
        SDL_DestroyRenderer(r);
    }
    SDL_FreeSurface(s);
    return ok;
}

// Looks for known software driver names anywhere in the text, whatever the case: "llvmpipe (LLVM)"
// matches. An empty name gives false, so a renderer that is not GL is kept.
bool is_software_gl(std::string_view gl_renderer) {
    std::string name(gl_renderer);
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    constexpr std::array<std::string_view, 5> kSoftware = {"llvmpipe", "softpipe", "swrast", "software renderer",
                                                           "swiftshader"};
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view s) { return name.find(s) != std::string::npos; });
}

bool open_url(std::string_view url) {
    if (!is_openable_url(url)) return false;
    // SDL needs a terminated string, which a string_view does not promise, hence the copy.
    return SDL_OpenURL(std::string(url).c_str()) == 0;
}

bool set_clipboard_text(std::string_view text) {
    // SDL's clipboard belongs to the video subsystem, which OffscreenBackend does not start, so a
    // run without a window gets false here.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

}  // namespace engine::sdl
