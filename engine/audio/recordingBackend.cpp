#include "engine/audio/recordingBackend.h"

namespace eng::audio {

std::vector<RecordingBackend::Event> RecordingBackend::eventsOf(Kind kind) const {
    std::vector<Event> out;
    for (const Event& e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

void RecordingBackend::note(Note what, int voice, double nowMs) {
    // After a stop or an end the voice no longer knows its source, so the
    // path is the one remembered at its start.
    if (SourcePtr s = source(voice)) lastPath_[voice] = s->path();
    events_.push_back(Event{nowMs, static_cast<Kind>(what), voice, lastPath_[voice], gain(voice), pitch(voice)});
}

}  // namespace eng::audio
