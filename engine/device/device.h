#pragma once
// Device services: facts about the machine, for the game's start-up log and
// its few platform checks. All read on demand; nothing is cached.

#include <cstdint>
#include <functional>
#include <string>

namespace eng::device {

/// The platform's name as the game compares it: always "Linux" here (the
/// game only treats "Win" specially).
std::string platformName();

/// The machine's model name (the DMI product name when readable, else
/// "Linux PC"). Never empty.
std::string deviceModel();

/// The whole screen (window) in pixels, letterbox bars included.
int pixelWidth();
int pixelHeight();
/// Content point to pixel factor (2 in the default 640 by 960 window).
double contentScale();

/// Bytes of pixel memory held by the texture cache (4 bytes a pixel).
uint64_t textureMemoryBytes();

/// Resident memory of this process in bytes, from /proc/self/statm; 0 when
/// that cannot be read.
uint64_t processMemoryBytes();

/// Milliseconds since start (the runtime's clock, virtual when headless).
double millis();
/// Seconds since the epoch (injectable through the runtime's clock).
double wallSeconds();

/// A desktop window has no status bar: nothing to do.
void hideStatusBar();

/// Calls fn on a low-memory warning. Desktops send none, so it comes only
/// from Runtime::raiseMemoryWarning (tests, debugging). Returns an id for
/// removeMemoryWarningListener.
int addMemoryWarningListener(std::function<void()> fn);
void removeMemoryWarningListener(int id);

} // namespace eng::device
