#pragma once
// Animated sprites: named sequences of image sheet frames.

#include <functional>
#include <string>
#include <vector>

#include "engine/display/image.h"
#include "engine/display/imageSheet.h"

namespace eng {

/// A named run of frames: `count` frames from `start`, or the listed
/// `frames` when not empty (sheet frame numbers, 1-based). `time` is the
/// length of one pass in ms (0: one frame per app frame); `loopCount` 0 loops
/// forever, n plays n passes then ends on the last frame.
struct SpriteSequence {
    std::string name;
    int start = 1;
    int count = 1;
    std::vector<int> frames;
    double time = 0;
    int loopCount = 0;
};

class Sprite;

/// "began" when play starts, "next" on every frame change, "loop" when a
/// pass wraps round, "ended" when the last pass finishes.
struct SpriteEvent {
    std::string phase;
    Sprite* target = nullptr;
};

/// A sheet image that steps through sequences. Advances with the runtime's
/// frames (after tweens) while playing. The box follows each frame's
/// untrimmed size.
class Sprite : public Image {
public:
    Sprite(SheetPtr sheet, std::vector<SpriteSequence> sequences);

    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    /// Switches to a sequence at its first frame, paused. The sequence that
    /// is already playing is left playing where it is, so a caller that asks
    /// for it on every frame does not freeze it on its first frame. An
    /// unknown name logs one line and changes nothing.
    void setSequence(const std::string& sequenceName);
    /// As setSequence, but rewinds (and pauses) the sequence even when it is
    /// the one playing: for an animation that starts over each time it is
    /// triggered (a bite, a button's pop). Call play() to run it.
    void restartSequence(const std::string& sequenceName);
    const std::string& sequence() const;
    /// Shows position `index` (1-based) of the current sequence; keeps playing
    /// from there if playing. Out-of-range indices are clamped.
    void setFrame(int index);
    /// 1-based position in the current sequence.
    int frame() const { return index_ + 1; }
    /// Number of frames of the current sequence.
    int numFrames() const;
    /// Sheet frame number now shown.
    int sheetFrame() const;
    const SheetPtr& sheet() const { return sheet_; }

    int addSpriteListener(std::function<void(SpriteEvent&)> fn);
    void removeSpriteListener(int id);

    /// Runtime internal: moves the animation on by `ms`. Returns false once
    /// the sprite no longer needs advancing.
    bool advance(double ms);

protected:
    void onRemoved() override;

private:
    const SpriteSequence* current() const;
    void showIndex(int index);
    void emit(const char* phase);
    double frameMillis() const;

    friend class Runtime;
    bool inRuntimeList_ = false;  ///< registered for advancing
    SheetPtr sheet_;
    std::vector<SpriteSequence> sequences_;
    int seq_ = 0;
    int index_ = 0;
    int pass_ = 0;
    double elapsed_ = 0;
    bool playing_ = false;
    bool beganSent_ = false;
    int nextListenerId_ = 1;
    std::vector<std::pair<int, std::function<void(SpriteEvent&)>>> listeners_;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace eng
