#pragma once
// Full-screen movie playback: the picture letterboxed above everything, the
// sound through the mixer, a tap for pause and skip, and a report at the end.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/movie/movieDecoder.h"

namespace eng {

/// What the end report says.
struct MovieEndEvent {
    std::string path;        ///< as given to play()
    bool completed = false;  ///< played to its last frame
    bool skipped = false;    ///< ended by Skip (or skip())
    bool failed = false;     ///< could not be played at all (already logged)
};

using MovieEndFn = std::function<void(const MovieEndEvent&)>;

/// One playing movie. It runs on the runtime's frames (after physics): each
/// frame moves its clock on by one frame's time unless paused and shows the
/// last picture that is due, so headless it plays on virtual time exactly as
/// it does in the window. The runtime keeps it alive until its end report.
///
/// Playback covers the content area with black, the picture scaled to fit
/// and centred; it takes every touch and tap so nothing beneath reacts. A tap
/// shows the controls (Pause/Resume and Skip) for kControlsMillis; Skip ends
/// the movie, and Escape is Skip.
///
/// The end is reported exactly once, in the frame it happens (the frame after
/// play() for a file that cannot be played, with one console line saying
/// why), so a caller waiting for it never waits for ever. By the time the
/// report runs the picture is gone and its sound stopped.
class Movie : public std::enable_shared_from_this<Movie> {
public:
    /// How long the controls stay after a tap.
    static constexpr double kControlsMillis = 3000.0;

    /// Starts `path` (relative paths are in the resource folder). Its sound
    /// plays on `soundChannel`, at that channel's volume, when one is named
    /// (the caller keeps it free); else on a free channel.
    static std::shared_ptr<Movie> play(const std::string& path, MovieEndFn onEnd, int soundChannel = 0);
    ~Movie();
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    /// Ends it now, as the Skip button does (reported this frame).
    void skip();
    /// True once it has ended (the report may still be due this frame).
    bool ended() const { return state_ != State::Playing; }

    /// Movie time shown, in ms.
    double positionMs() const { return clockMs_; }
    /// Pictures decoded and shown so far.
    int framesShown() const { return framesShown_; }
    int videoWidth() const { return decoder_.width(); }
    int videoHeight() const { return decoder_.height(); }
    /// Whether its sound is playing through the mixer (0: no channel).
    int soundChannel() const { return soundChannel_; }
    bool controlsShown() const { return controls_ && controls_->isVisible(); }
    /// The full-screen group (null once ended). For tests.
    const GroupPtr& view() const { return view_; }
    const ImagePtr& picture() const { return picture_; }

private:
    enum class State { Playing, Ending, Reported };

    Movie(std::string path, MovieEndFn onEnd, int soundChannel);
    bool start();
    void buildView();
    void startSound();
    void stopSound();
    void tick();
    void show(const MovieFrame& frame);
    void finish(bool completed, bool skipped, bool failed);
    void toggleControls();
    void updatePauseLabel();

    std::string path_;
    MovieEndFn onEnd_;
    MovieDecoder decoder_;
    State state_ = State::Playing;
    MovieEndEvent report_;
    int hook_ = 0;

    double clockMs_ = 0;
    bool paused_ = false;
    MovieFrame pending_;       // decoded, waiting for its time
    bool hasPending_ = false;
    double lastFrameEndMs_ = 0;
    int framesShown_ = 0;

    GroupPtr view_;
    ImagePtr picture_;
    std::shared_ptr<Texture> screen_;  ///< the picture's pixels, rewritten each frame
    GroupPtr controls_;
    TextPtr pauseLabel_;
    double controlsHideAt_ = 0;

    std::string soundFile_;
    std::shared_ptr<void> sound_;  // the mixer's stream, kept opaque here
    int askedChannel_ = 0;         ///< as given to play(); 0: any free one
    int soundChannel_ = 0;
};

using MoviePtr = std::shared_ptr<Movie>;

} // namespace eng
