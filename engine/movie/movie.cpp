/*
 * Plays one movie full screen, from opening the file to a single end report. play() registers a
 * step hook that owns the movie; start() then decodes a first picture, builds the view and starts
 * the sound. From there tick() drives everything: it moves the movie clock on, decodes whatever
 * has fallen due and hands the last such picture to show(). Skipping, running out of pictures and
 * errors all go through finish(), which tears down sound and view but only marks the movie as
 * Ending. The callback runs later from tick(), so it finds the view already gone.
 */
#include "engine/movie/movie.h"

#include <SDL2/SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/runtime.h"
#include "engine/display/factories.h"
#include "engine/input/touch.h"
#include "engine/render/texture.h"

#ifdef CRANIDOO_MOVIE_SOUND
#include "engine/audio/mixer.h"
#endif

namespace eng {

namespace {
constexpr double kButtonWidth = 90, kButtonHeight = 34, kButtonGap = 30;
constexpr double kButtonsFromBottom = 40;
constexpr double kLabelSize = 16;
constexpr const char* kPauseText = "Pause";
constexpr const char* kResumeText = "Resume";
constexpr const char* kSkipText = "Skip";

// WAV numbers are stored low byte first, whatever the machine's own order: 44100 (0xAC44) goes out
// as 44 AC, and as 44 AC 00 00 through put32().
void put16(std::string& s, uint16_t v) { s += char(v & 0xff); s += char(v >> 8); }
void put32(std::string& s, uint32_t v) { put16(s, uint16_t(v & 0xffff)); put16(s, uint16_t(v >> 16)); }

/// Writes 16-bit stereo samples as a WAV file into a fresh temporary file;
/// returns its path, or empty on failure.
std::string writeTempWav(const std::vector<int16_t>& samples, int rate) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "cranidoo-movie-XXXXXX.wav").string();
    // mkstemps() replaces the X's in place, so it needs a writable, null-terminated buffer. Its 4
    // is the length of the ".wav" suffix that follows them.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0) return {};
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    std::string header;
    header += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes long, so 36 of them
    // plus the samples are counted.
    put32(header, 36 + bytes);
    header += "WAVEfmt ";
    put32(header, 16);
    put16(header, 1);  // PCM
    put16(header, 2);
    put32(header, static_cast<uint32_t>(rate));
    // Bytes per second: two channels of two bytes make 4 per sample frame, so a rate of 44100
    // gives 176400. The 4 and 16 below are bytes per sample frame and bits per sample.
    put32(header, static_cast<uint32_t>(rate) * 4);
    put16(header, 4);
    put16(header, 16);
    header += "data";
    put32(header, bytes);
    bool ok = ::write(fd, header.data(), header.size()) == static_cast<ssize_t>(header.size());
    // Samples are little-endian on every machine we build for.
    const char* p = reinterpret_cast<const char*>(samples.data());
    size_t left = bytes;
    // write() may take fewer bytes than it was offered, so the loop goes on from where the last
    // call stopped.
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) ok = false;
        else { p += n; left -= static_cast<size_t>(n); }
    }
    ::close(fd);
    // A partly written file is deleted here, because the caller gets no name to delete it by.
    if (!ok) {
        std::remove(name.data());
        return {};
    }
    return name.data();
}

TextPtr makeLabel(const GroupPtr& parent, const std::string& text, double x, double y) {
    TextOptions o;
    o.text = text;
    o.x = x;
    o.y = y;
    o.font = "DejaVuSans-Bold";
    o.size = kLabelSize;
    o.align = TextAlign::Center;
    return display::newText(parent, o);
}
} // namespace

Movie::Movie(std::string path, MovieEndFn onEnd, int soundChannel)
    : path_(std::move(path)), onEnd_(std::move(onEnd)), askedChannel_(soundChannel) {
    // Set before anything can fail, so that the report of an unplayable file names it too.
    report_.path = path_;
}

Movie::~Movie() {
    // Covers a movie destroyed without passing through finish(); after finish() there is nothing
    // left for this to release.
    stopSound();
}

std::shared_ptr<Movie> Movie::play(const std::string& path, MovieEndFn onEnd, int soundChannel) {
    // The constructor is private, so make_shared cannot reach it. A shared_ptr must own the movie
    // before start(), since buildView() calls shared_from_this().
    std::shared_ptr<Movie> movie(new Movie(path, std::move(onEnd), soundChannel));
    // The hook owns the movie until it has reported its end.
    movie->hook_ = rt().addStepHook(StepPhase::AfterPhysics, [movie] { movie->tick(); });
    // finish() only marks the end here; the hook's tick delivers it. The callback therefore never
    // runs inside play(), and the caller has its pointer first.
    if (!movie->start()) movie->finish(false, false, true);
    return movie;
}

bool Movie::start() {
    const std::string file = rt().files().resourcePath(path_);
    if (!decoder_.open(file)) {
        print("movie: cannot play \"" + path_ + "\": " + decoder_.error());
        return false;
    }
    // Decoding one picture before the view exists means that a file without usable pictures fails
    // with nothing put on the stage.
    if (!decoder_.nextFrame(pending_)) {
        print("movie: cannot play \"" + path_ + "\": " +
              (decoder_.error().empty() ? std::string("no pictures") : decoder_.error()));
        return false;
    }
    // buildView() has to come first: show() gives its texture to picture_, which is created there.
    // This first picture is shown at once, whatever its own time says, and hasPending_ stays false
    // so that tick() goes on to the next one.
    buildView();
    show(pending_);
    startSound();
    return true;
}

void Movie::buildView() {
    Screen& screen = rt().screen();
    // The content area: the runtime keeps the bars black around it.
    const double w = screen.contentWidth(), h = screen.contentHeight();
    const double cx = w / 2, cy = h / 2;

    view_ = display::newGroup(rt().stage());
    auto black = display::newRect(view_, cx, cy, w, h);
    black->setFillColor(0, 0, 0, 1);
    // Swallow every touch and tap: nothing beneath may react while it plays.
    black->addTouchListener([](TouchEvent&) { return true; });
    // The listeners hold the movie weakly. The movie owns the view and the view holds the
    // listeners, so a strong pointer would close a cycle.
    std::weak_ptr<Movie> weak = shared_from_this();
    black->addTapListener([weak](TapEvent&) {
        if (auto self = weak.lock()) self->toggleControls();
        return true;
    });

    picture_ = std::make_shared<Image>();
    view_->insert(picture_);
    // The smaller ratio keeps the whole picture visible: a 640x360 movie in a 320x480 area gives
    // min(0.5, 1.33) = 0.5, so it is drawn at 320x180 with black above and below.
    const double fit = std::min(w / decoder_.width(), h / decoder_.height());
    picture_->setSize(decoder_.width() * fit, decoder_.height() * fit);
    picture_->setPosition(cx, cy);

    controls_ = display::newGroup(view_);
    const double by = h - kButtonsFromBottom;
    // The centres lie half of 90 + 30, that is 60, to either side of the middle, which leaves the
    // 30 gap between the buttons' inner edges.
    const double pauseX = cx - (kButtonWidth + kButtonGap) / 2, skipX = cx + (kButtonWidth + kButtonGap) / 2;
    auto pauseButton = display::newRoundedRect(controls_, pauseX, by, kButtonWidth, kButtonHeight, 8);
    auto skipButton = display::newRoundedRect(controls_, skipX, by, kButtonWidth, kButtonHeight, 8);
    for (auto& b : {pauseButton, skipButton}) {
        b->setFillColor(0.15f, 0.15f, 0.15f, 0.8f);
        b->setStrokeColor(1, 1, 1, 0.8f);
        b->setStrokeWidth(2);
    }
    pauseLabel_ = makeLabel(controls_, kPauseText, pauseX, by);
    makeLabel(controls_, kSkipText, skipX, by);
    pauseButton->addTapListener([weak](TapEvent&) {
        if (auto self = weak.lock()) {
            if (self->paused_) self->resume();
            else self->pause();
            // Restarts the countdown. tick() does not hide the controls during a pause, so after a
            // long one the old deadline has passed and they would vanish on the next tick after
            // resuming.
            self->controlsHideAt_ = rt().clock().millis() + kControlsMillis;
        }
        return true;
    });
    skipButton->addTapListener([weak](TapEvent&) {
        if (auto self = weak.lock()) self->skip();
        return true;
    });
    // Escape presses Skip, shown first as a tap would show it.
    rt().input().bindKey(Key::Escape, skipButton, [weak] {
        if (auto self = weak.lock()) self->toggleControls();
    });
    controls_->setVisible(false);
}

void Movie::startSound() {
#ifdef CRANIDOO_MOVIE_SOUND
    // Every early return below leaves the movie playing silently; missing sound never makes
    // start() fail.
    if (!decoder_.hasSound()) return;
    audio::Mixer* mixer = audio::currentMixer();
    if (!mixer) {
        print("movie: no mixer, \"" + path_ + "\" plays without sound");
        return;
    }
    std::vector<int16_t> samples;
    if (!decoder_.readSound(samples)) {
        print("movie: the sound of \"" + path_ + "\" cannot be decoded, playing without it");
        return;
    }
    // The mixer loads its stream from a path, so the decoded track goes through a temporary file.
    // soundFile_ keeps the name until stopSound() deletes it.
    soundFile_ = writeTempWav(samples, MovieDecoder::kSoundRate);
    if (soundFile_.empty()) {
        print("movie: no room for the sound of \"" + path_ + "\", playing without it");
        return;
    }
    audio::StreamPtr stream = mixer->loadStream(soundFile_);
    if (!stream) return;  // the mixer logged why
    sound_ = stream;
    audio::PlayOptions options;
    options.channel = askedChannel_;
    soundChannel_ = mixer->play(stream, options);
#endif
}

// Runs from both finish() and the destructor, so it clears each member it has dealt with and a
// second call does nothing.
void Movie::stopSound() {
#ifdef CRANIDOO_MOVIE_SOUND
    if (sound_) {
        if (audio::Mixer* mixer = audio::currentMixer()) {
            auto stream = std::static_pointer_cast<audio::Stream>(sound_);
            // The channel may have passed to another sound since; it is stopped only while it
            // still plays this movie's stream.
            if (soundChannel_ != 0 && mixer->channelSource(soundChannel_) == stream) mixer->stop(soundChannel_);
            mixer->dispose(stream);
        }
    }
#endif
    sound_.reset();
    soundChannel_ = 0;
    if (!soundFile_.empty()) {
        std::remove(soundFile_.c_str());
        soundFile_.clear();
    }
}

void Movie::show(const MovieFrame& frame) {
    ++framesShown_;
    // Set before the surface can fail, so a lost picture still counts towards the end time that
    // tick() checks.
    lastFrameEndMs_ = frame.timeMs + decoder_.frameMillis();
    // One picture's worth of pixels for the whole movie, written over frame
    // by frame, rather than a fresh one each frame for the allocator to
    // scatter over the heap.
    const bool fits = screen_ && screen_->surface && screen_->width == frame.width && screen_->height == frame.height;
    if (!fits) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, frame.width, frame.height, 32, SDL_PIXELFORMAT_BGRA32);
        if (!surface) return;  // this picture is lost; the next one may fare better
        screen_ = TextureCache::fromSurface(surface, 1);
        screen_->path = path_;
    }
    SDL_Surface* surface = screen_->surface;
    SDL_LockSurface(surface);
    // Copied row by row because the surface's pitch may be wider than the packed width * 4 bytes
    // of the frame.
    for (int row = 0; row < frame.height; ++row)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + row * surface->pitch,
                    frame.pixels.data() + static_cast<size_t>(row) * frame.width * 4, static_cast<size_t>(frame.width) * 4);
    SDL_UnlockSurface(surface);
    // A reused texture only has to be told that its pixels changed; a new one must also be given
    // to the picture.
    if (fits) screen_->pixelsChanged();
    else picture_->setSource(screen_, 0, 0, frame.width, frame.height);
}

void Movie::tick() {
    if (state_ == State::Reported) return;
    if (state_ == State::Playing) {
        if (view_ && rt().stage()->numChildren() > 0 && rt().stage()->child(rt().stage()->numChildren() - 1) != view_)
            view_->toFront();  // stay above whatever was added since
        if (controls_ && controls_->isVisible() && !paused_ && rt().clock().millis() >= controlsHideAt_)
            controls_->setVisible(false);
        if (!paused_) {
            // The clock moves by a fixed step, not by measured time, so a pause or a slow frame
            // causes no jump afterwards.
            clockMs_ += Clock::kFrameMillis;
            // Decode up to the picture due now; only the last one is shown.
            bool due = false;
            MovieFrame latest;
            // With pictures due at 40, 80 and 120 and the clock at 100, the loop takes 40 and 80,
            // shows only 80 and keeps 120 pending. The 0.01 ms allows for rounding in the summed
            // clock.
            for (;;) {
                if (!hasPending_) {
                    if (!decoder_.nextFrame(pending_)) break;
                    hasPending_ = true;
                }
                if (pending_.timeMs > clockMs_ + 0.01) break;
                // Swapping hands over the pixel buffer without copying it.
                std::swap(latest, pending_);
                hasPending_ = false;
                due = true;
            }
            if (due) show(latest);
            // The last picture stays for its full length: one at 960 ms in a 25 fps movie ends the
            // movie at 1000 ms, not at 960.
            if (!hasPending_ && decoder_.error().empty() && clockMs_ + 0.01 >= lastFrameEndMs_) {
                finish(true, false, false);
            } else if (!hasPending_ && !decoder_.error().empty()) {
                print("movie: \"" + path_ + "\" stopped: " + decoder_.error());
                // All three flags stay false for a movie that began but broke off, which sets it
                // apart from one that could not be played at all.
                finish(false, false, false);
            }
        }
    }
    // Deliberately not an else: an end reached in the block above is reported within the same
    // tick.
    if (state_ == State::Ending) {
        state_ = State::Reported;
        rt().removeStepHook(hook_);
        auto keep = shared_from_this();  // the hook held the last reference
        if (onEnd_) {
            // Moving the callback out lets its captures go when this block ends, even if the
            // caller still holds the movie.
            auto fn = std::move(onEnd_);
            fn(report_);
        }
    }
}

void Movie::finish(bool completed, bool skipped, bool failed) {
    // The first end wins. A skip() after the movie has run out, or a second skip(), leaves the
    // report as it was.
    if (state_ != State::Playing) return;
    state_ = State::Ending;
    report_.completed = completed;
    report_.skipped = skipped;
    report_.failed = failed;
    stopSound();
    if (view_) view_->removeSelf();
    view_.reset();
    picture_.reset();
    screen_.reset();
    pending_ = MovieFrame{};
    controls_.reset();
    pauseLabel_.reset();
    hasPending_ = false;
}

void Movie::pause() {
    // Pausing only stops tick() from moving the clock and decoding; the current picture stays on
    // screen and the view still takes touches.
    if (state_ != State::Playing || paused_) return;
    paused_ = true;
#ifdef CRANIDOO_MOVIE_SOUND
    if (soundChannel_ != 0 && audio::currentMixer()) audio::currentMixer()->pause(soundChannel_);
#endif
    updatePauseLabel();
}

void Movie::resume() {
    if (state_ != State::Playing || !paused_) return;
    paused_ = false;
#ifdef CRANIDOO_MOVIE_SOUND
    if (soundChannel_ != 0 && audio::currentMixer()) audio::currentMixer()->resume(soundChannel_);
#endif
    updatePauseLabel();
}

void Movie::skip() { finish(false, true, false); }

void Movie::toggleControls() {
    // Null before buildView() and after finish(). A tap while the controls are showing just
    // restarts their countdown.
    if (!controls_) return;
    controls_->setVisible(true);
    controls_->toFront();
    controlsHideAt_ = rt().clock().millis() + kControlsMillis;
}

void Movie::updatePauseLabel() {
    // The label names what the next press will do, so it reads Resume while the movie is paused.
    if (pauseLabel_) pauseLabel_->setText(paused_ ? kResumeText : kPauseText);
}

} // namespace eng
