/*
 * Sorts frame names with a comparator that walks two strings in step, giving pairs of digit runs
 * to a comparison by value and other characters to a comparison by byte. The sorted list can then
 * have one chosen name moved to its front.
 */
#include "tools/art/frameOrder.h"

#include <algorithm>
#include <cctype>

namespace artbake {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Compares two digit runs by value without converting (runs may be long).
int compareDigitRuns(std::string_view a, std::string_view b) {
    auto strip = [](std::string_view s) {
        size_t i = 0;
        while (i + 1 < s.size() && s[i] == '0') ++i;
        // The loop stops at the last character, so "000" becomes "0" and not an empty run.
        return s.substr(i);
    };
    std::string_view x = strip(a), y = strip(b);
    // With leading zeros gone, the longer run is the larger number: "10" beats "9", though '1'
    // sorts before '9'.
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

bool frameNameLess(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            size_t ie = i, je = j;
            while (ie < a.size() && isDigit(a[ie])) ++ie;
            while (je < b.size() && isDigit(b[je])) ++je;
            int c = compareDigitRuns(a.substr(i, ie - i), b.substr(j, je - j));
            if (c != 0) return c < 0;
            i = ie;
            j = je;
            continue;
        }
        // Plain char may be signed, which would put bytes above 127 before the ASCII ones.
        auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    // "a01" and "a1" both end here with nothing left, so neither is less and the stable sort keeps
    // their input order.
    return (a.size() - i) < (b.size() - j);
}

std::vector<std::string> numberFrames(std::vector<std::string> names,
                                      const std::optional<std::string>& first) {
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return frameNameLess(a, b); });
    if (first) {
        auto it = std::find(names.begin(), names.end(), *first);
        // Rotating keeps the others in order: a, b, c with c first gives c, a, b. A name that
        // isn't in the list changes nothing.
        if (it != names.end()) std::rotate(names.begin(), it, it + 1);
    }
    return names;
}

}  // namespace artbake
