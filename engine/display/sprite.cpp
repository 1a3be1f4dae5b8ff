/*
 * Turns elapsed time into positions in a sequence and puts the matching sheet frame on the image.
 * play() only marks the sprite as playing and registers it with the runtime; advance() then spends
 * the milliseconds it is given, and showIndex() is the one place that changes index_. seq_,
 * index_, pass_ and elapsed_ together are the playback position, so switching sequence resets all
 * four. Listeners run in the middle of advance() and may pause, switch or remove the sprite.
 */
#include "engine/display/sprite.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"

namespace eng {
namespace {

// Never below 1, even for a count of 0, so frameMillis() can divide by it.
int seqLength(const SpriteSequence& s) {
    return s.frames.empty() ? std::max(1, s.count) : static_cast<int>(s.frames.size());
}
// `index` is 0-based while sheet frames count from 1: start 5 and index 2 give frame 7.
int seqFrame(const SpriteSequence& s, int index) {
    return s.frames.empty() ? s.start + index : s.frames[static_cast<size_t>(index)];
}

} // namespace

Sprite::Sprite(SheetPtr sheet, std::vector<SpriteSequence> sequences)
    : sheet_(std::move(sheet)), sequences_(std::move(sequences)) {
    // Without sequences the whole sheet becomes one, from frame 1, at one frame per app frame and
    // looping forever.
    if (sequences_.empty() && sheet_) sequences_.push_back(SpriteSequence{"", 1, sheet_->numFrames(), {}, 0, 0});
    showIndex(0);
}

const SpriteSequence* Sprite::current() const {
    if (seq_ < 0 || seq_ >= static_cast<int>(sequences_.size())) return nullptr;
    return &sequences_[static_cast<size_t>(seq_)];
}

const std::string& Sprite::sequence() const {
    static const std::string none;
    const auto* s = current();
    return s ? s->name : none;
}

int Sprite::numFrames() const {
    const auto* s = current();
    return s ? seqLength(*s) : 0;
}

int Sprite::sheetFrame() const {
    const auto* s = current();
    return s ? seqFrame(*s, index_) : 0;
}

// A time of 800 ms over 8 frames gives 100 ms each.
double Sprite::frameMillis() const {
    const auto* s = current();
    if (!s || s->time <= 0) return Clock::kFrameMillis;
    return s->time / seqLength(*s);
}

void Sprite::showIndex(int index) {
    // Set before the sheet is checked, so the position moves on even when there is nothing to
    // draw.
    index_ = index;
    if (!sheet_ || !current()) return;
    const int number = sheetFrame();
    if (!setSheetFrame(*sheet_, number))
        print("sprite frame " + std::to_string(number) + " not found (image sheet \"" + sheet_->texturePath() +
              "\" has " + std::to_string(sheet_->numFrames()) + " frames)");
}

void Sprite::play() {
    if (removed() || !current()) return;
    if (playing_) return;
    const auto* s = current();
    // After a mere pause pass_ is still below loopCount, and play resumes at the same frame with
    // its elapsed time.
    if (s->loopCount > 0 && pass_ >= s->loopCount) {  // ended earlier: start over
        pass_ = 0;
        elapsed_ = 0;
        showIndex(0);
    }
    playing_ = true;
    beganSent_ = false;
    if (hasRuntime()) rt().registerPlayingSprite(std::static_pointer_cast<Sprite>(shared_from_this()));
}

void Sprite::pause() { playing_ = false; }

void Sprite::setSequence(const std::string& sequenceName) {
    if (playing_ && current() && current()->name == sequenceName) return;
    restartSequence(sequenceName);
}

void Sprite::restartSequence(const std::string& sequenceName) {
    for (size_t i = 0; i < sequences_.size(); ++i) {
        if (sequences_[i].name != sequenceName) continue;
        seq_ = static_cast<int>(i);
        playing_ = false;
        pass_ = 0;
        elapsed_ = 0;
        showIndex(0);
        return;
    }
    print("sprite sequence not found: \"" + sequenceName + "\"");
}

void Sprite::setFrame(int index) {
    const int n = numFrames();
    if (n == 0) return;
    // The chosen frame gets its full duration; pass_ is kept, so passes already played still
    // count.
    elapsed_ = 0;
    showIndex(std::clamp(index, 1, n) - 1);
}

int Sprite::addSpriteListener(std::function<void(SpriteEvent&)> fn) {
    listeners_.emplace_back(nextListenerId_, std::move(fn));
    return nextListenerId_++;
}

void Sprite::removeSpriteListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Sprite::emit(const char* phase) {
    // Iterates a copy because a listener may add or remove listeners, which would invalidate the
    // iteration.
    const auto copy = listeners_;
    for (const auto& [id, fn] : copy) {
        if (removed()) return;
        SpriteEvent e{phase, this};
        fn(e);
    }
}

bool Sprite::advance(double ms) {
    if (!playing_ || removed() || !current()) return false;
    auto keep = shared_from_this();  // a listener may drop the last reference
    if (!beganSent_) {
        beganSent_ = true;
        emit("began");
        if (!playing_) return false;
    }
    elapsed_ += ms;
    // A whisker of slack so 30 fps steps land on frame boundaries exactly.
    while (playing_ && elapsed_ + 1e-6 >= frameMillis()) {
        // The slack can let a frame through slightly early, which would leave a tiny negative
        // remainder. A long step is caught up frame by frame: 250 ms at 100 ms a frame shows two
        // new frames and keeps 50 ms.
        elapsed_ = std::max(0.0, elapsed_ - frameMillis());
        const int n = numFrames();
        if (index_ + 1 < n) {
            showIndex(index_ + 1);
            emit("next");
            continue;
        }
        ++pass_;
        const auto* s = current();
        if (s->loopCount > 0 && pass_ >= s->loopCount) {
            // No showIndex() here: the last frame stays on show.
            playing_ = false;
            emit("ended");
            return false;
        }
        showIndex(0);
        emit("loop");
    }
    return playing_;
}

void Sprite::onRemoved() {
    Image::onRemoved();
    // Also ends the loop in advance() when a listener removed the sprite.
    playing_ = false;
    listeners_.clear();
}

} // namespace eng
