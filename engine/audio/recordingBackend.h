#pragma once

#include "engine/audio/virtualBackend.h"

#include <string>
#include <vector>

namespace eng::audio {

/// The virtual backend with a log of what happened on which voice and when,
/// so tests can check what played on which channel, how loud, at what pitch,
/// and when it ended. Voice numbers are mixer channel numbers.
class RecordingBackend final : public VirtualBackend {
public:
    enum class Kind { Start, Stop, End, Pause, Resume, Rewind };

    struct Event {
        double timeMs;     // virtual time; an End is placed where the sound ran out
        Kind kind;
        int channel;
        std::string path;  // the source's path
        float gain;        // at the time of the event
        float pitch;
    };

    const char* name() const override { return "recording"; }

    const std::vector<Event>& events() const { return events_; }
    void clearEvents() { events_.clear(); }

    /// The events of one kind, in order.
    std::vector<Event> eventsOf(Kind kind) const;

protected:
    void note(Note what, int voice, double nowMs) override;

private:
    std::vector<Event> events_;
    std::vector<std::string> lastPath_ = std::vector<std::string>(kVoices + 1);
};

}  // namespace eng::audio
