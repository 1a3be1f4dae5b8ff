#pragma once
// The console: the game's only log. Plain lines, no levels.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Writes plain lines to standard output. Tests turn on capture to read the
/// lines back; captured lines are still echoed unless echo is turned off.
class Console {
public:
    /// Writes one line (a trailing newline is added).
    void print(const std::string& line);

    /// Starts or stops keeping printed lines in `lines()`.
    void capture(bool on) { capturing_ = on; }
    /// Whether lines also go to standard output (default true).
    void setEcho(bool on) { echo_ = on; }

    /// Lines printed while capture was on, oldest first.
    const std::vector<std::string>& lines() const { return lines_; }
    /// True when some captured line contains `fragment`.
    bool contains(const std::string& fragment) const;
    void clear() { lines_.clear(); }

private:
    bool capturing_ = false;
    bool echo_ = true;
    std::vector<std::string> lines_;
};

/// Prints through the current runtime's console (or stdout when none exists).
void print(const std::string& line);

/// How much of a value read from a file a log line quotes.
inline constexpr std::size_t kLoggedValueBytes = 60;
/// A value read from a file (or a message that quotes one), fit for a log
/// line: as it is when short, else its first `maxBytes` bytes (never half a
/// UTF-8 character) followed by "..." and its length, so that a damaged file
/// cannot make a line of megabytes.
std::string loggedValue(std::string_view value, std::size_t maxBytes = kLoggedValueBytes);

} // namespace eng
