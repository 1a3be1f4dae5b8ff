#pragma once
// The order in which an atlas numbers its frames. Users address frames by
// runs and lists of numbers, so this order is part of every atlas's contract.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace artbake {

/// True when name a sorts before name b: runs of decimal digits compare by
/// value, everything else byte by byte (so upper case < "_" < lower case),
/// and a name that ends first sorts first.
bool frameNameLess(std::string_view a, std::string_view b);

/// Frame names in number order (element 0 is frame 1). `first`, when given,
/// takes frame 1 and the rest follow the rule; the spawner atlas needs that.
std::vector<std::string> numberFrames(std::vector<std::string> names,
                                      const std::optional<std::string>& first = std::nullopt);

}  // namespace artbake
