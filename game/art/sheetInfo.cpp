/*
 * Checks a baked atlas description and rebuilds it as a record the engine can use. Faults in the
 * record as a whole end the work at once, while a fault in one frame or name only adds a line to
 * the refused list. The texture size is settled first, since frame rectangles are measured against
 * it. Names are then grouped by frame number, and the frames are walked in order, each one kept or
 * replaced by a blank. Numbers are cast only after a range check, so the order of tests matters
 * throughout.
 */
#include "game/art/sheetInfo.h"

#include <cstdint>
#include <vector>

#include "engine/core/console.h"
#include "engine/display/imageSheet.h"

namespace game::art {

namespace {

using nlohmann::json;

// Whole numbers are range-checked before any cast: a wider one would wrap
// round into a small number and name another frame or size.
bool wholeIn(const json& v, int64_t lo, int64_t hi) {
    // A number written with a fraction, even 3.0, is refused. hi must be 0 or more, because the
    // unsigned branch casts it.
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        // The upper bound is tested first, so the cast to a signed number on the right cannot
        // wrap.
        return u <= static_cast<uint64_t>(hi) && static_cast<int64_t>(u) >= lo;
    }
    return v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}

// Call only after wholeIn has passed with bounds that fit an int; 4294967301 would otherwise come
// out as 5.
int whole(const json& v) { return static_cast<int>(v.get<int64_t>()); }

bool textureSide(const json& sheet, const char* key) {
    if (!sheet.contains(key) || !wholeIn(sheet[key], SheetInfo::kMinTextureSide, SheetInfo::kMaxTextureSide)) return false;
    const int side = whole(sheet[key]);
    // A power of two has a single bit set: 64 & 63 is 0, but 96 & 95 is 64. The range check has
    // already ruled out 0, which would pass here.
    return (side & (side - 1)) == 0;
}

constexpr const char* kTrimKeys[] = {"sourceX", "sourceY", "sourceWidth", "sourceHeight"};

/// Why the frame record breaks the description's rules, or empty when it
/// keeps them inside a texture of w by h.
std::string frameFault(const json& f, int w, int h) {
    if (!f.is_object()) return "it is no record";
    // These keys must be known to exist before the references below, since reading a missing key
    // of a const json object is undefined.
    for (const char* key : {"x", "y", "width", "height"})
        if (!f.contains(key) || !f[key].is_number_integer()) return std::string(key) + " is not a whole number";
    const json &x = f["x"], &y = f["y"], &width = f["width"], &height = f["height"];
    const std::string texture = " the " + std::to_string(w) + " by " + std::to_string(h) + " texture";
    // A corner may lie on the far edge itself, where only a zero size still fits.
    if (!wholeIn(x, 0, w) || !wholeIn(y, 0, h)) return "its corner " + x.dump() + ", " + y.dump() + " lies outside" + texture;
    // The size is compared with the room left, so no sum can overflow. At x 200 in a 256 wide
    // texture, the width may be at most 56.
    if (!wholeIn(width, 0, w - whole(x)) || !wholeIn(height, 0, h - whole(y)))
        return "its " + width.dump() + " by " + height.dump() + " pixels at " + x.dump() + ", " + y.dump() +
               " reach past" + texture;
    int trimFields = 0;
    // The trim fields come all together or not at all; a frame with none is an untrimmed one.
    for (const char* key : kTrimKeys) trimFields += f.contains(key) ? 1 : 0;
    if (trimFields == 0) return {};
    if (trimFields != 4) return "it has " + std::to_string(trimFields) + " of the four trim fields";
    if (!wholeIn(f["sourceX"], 0, eng::kMaxSheetUnits) || !wholeIn(f["sourceY"], 0, eng::kMaxSheetUnits))
        return "its offset in the full image is not a whole number from 0";
    if (!wholeIn(f["sourceWidth"], 1, eng::kMaxSheetUnits) || !wholeIn(f["sourceHeight"], 1, eng::kMaxSheetUnits))
        return "its full size is not a whole number from 1";
    return {};
}

/// What stands in a refused frame's place: nothing drawn, at the size the
/// frame would be shown at where that can be read, so that its users keep
/// their layout and its number stays its own.
json blankFrame(const json& f) {
    // The full size wins over the stored one, as it is what the frame is shown at. An untrimmed
    // frame 30 wide that lies outside the texture still gets a blank 30 wide, and a side that
    // cannot be read becomes 0.
    auto side = [&](const char* source, const char* stored) {
        if (!f.is_object()) return 0;
        if (f.contains(source) && wholeIn(f[source], 1, eng::kMaxSheetUnits)) return whole(f[source]);
        if (f.contains(stored) && wholeIn(f[stored], 0, eng::kMaxSheetUnits)) return whole(f[stored]);
        return 0;
    };
    return {{"x", 0},      {"y", 0},      {"width", 0},
            {"height", 0}, {"sourceX", 0}, {"sourceY", 0},
            {"sourceWidth", side("sourceWidth", "width")}, {"sourceHeight", side("sourceHeight", "height")}};
}

// A name from the file, cut short: a damaged file must not make a line of megabytes.
std::string quoted(const std::string& name) { return "\"" + eng::loggedValue(name) + "\""; }

}  // namespace

std::optional<SheetInfo> SheetInfo::fromJson(const json& description, std::string* error,
                                            std::vector<std::string>* refused) {
    auto fail = [&](const std::string& why) -> std::optional<SheetInfo> {
        if (error) *error = why;
        return std::nullopt;
    };
    auto refuse = [&](const std::string& line) {
        if (refused) refused->push_back(line);
    };
    if (!description.is_object() || !description.contains("sheet") || !description.contains("frameIndex"))
        return fail("no sheet or frameIndex");
    const auto& sheet = description["sheet"];
    if (!sheet.is_object() || !sheet.contains("frames") || !sheet["frames"].is_array()) return fail("sheet has no frames");
    if (!textureSide(sheet, "sheetContentWidth") || !textureSide(sheet, "sheetContentHeight"))
        return fail("its texture size is not a power of two from " + std::to_string(kMinTextureSide) + " to " +
                    std::to_string(kMaxTextureSide) + " each way");
    const auto& index = description["frameIndex"];
    if (!index.is_object()) return fail("frameIndex is not a map");
    // Nothing from here on fails the whole description; what follows can only refuse single names
    // and frames.
    const int w = whole(sheet["sheetContentWidth"]), h = whole(sheet["sheetContentHeight"]);
    const auto& frames = sheet["frames"];
    const int count = static_cast<int>(frames.size());

    SheetInfo info;
    // One slot more than there are frames, because they are numbered from 1 and slot 0 stays
    // empty.
    std::vector<std::vector<std::string>> names(static_cast<size_t>(count) + 1);
    for (auto it = index.begin(); it != index.end(); ++it) {
        if (!wholeIn(it.value(), 1, count)) {
            refuse("frame " + quoted(it.key()) + " refused: its number " + eng::loggedValue(it.value().dump()) + " is no frame of " +
                   std::to_string(count));
            continue;
        }
        const int n = whole(it.value());
        names[static_cast<size_t>(n)].push_back(it.key());
        // Entered before the frame itself is checked, so the name of a refused frame still finds
        // its number and leads to the blank.
        info.index_[it.key()] = n;
    }
    json kept = json::array();
    for (int n = 1; n <= count; ++n) {
        const json& f = frames[static_cast<size_t>(n - 1)];
        const std::vector<std::string>& its = names[static_cast<size_t>(n)];
        std::string fault = frameFault(f, w, h);
        // A fault in the rectangle or trim hides one in the names, so a frame gets a single line.
        if (fault.empty() && its.empty()) fault = "it has no name";
        if (fault.empty() && its.size() > 1) {
            fault = "it has " + std::to_string(its.size()) + " names";
            for (const auto& name : its) fault += " " + quoted(name);
        }
        if (fault.empty()) {
            kept.push_back(f);
            continue;
        }
        refuse("frame " + std::to_string(n) + (its.empty() ? "" : " " + quoted(its.front())) + " refused: " + fault);
        // Each pass adds exactly one entry. Skipping a refused frame would shift the number of
        // every later one.
        kept.push_back(blankFrame(f));
    }
    // Built from the accepted names, not copied from the input, so the record and getFrameIndex
    // agree on which names exist.
    json keptIndex = json::object();
    for (const auto& [name, n] : info.index_) keptIndex[name] = n;
    json keptSheet = sheet;
    keptSheet["frames"] = std::move(kept);
    info.record_ = {{"sheet", std::move(keptSheet)}, {"frameIndex", std::move(keptIndex)}};
    return info;
}

std::optional<int> SheetInfo::getFrameIndex(std::string_view name) const {
    // The map is keyed by std::string and has no lookup by view, hence the copy.
    auto it = index_.find(std::string(name));
    if (it == index_.end()) return std::nullopt;
    return it->second;
}

}  // namespace game::art
