#pragma once
// The atlases the baker makes, as the art tests read them.

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

inline nlohmann::json artManifest() {
    std::ifstream in(std::string(CRANIDOO_SOURCE_DIR) + "/assets/art/atlases.json");
    return nlohmann::json::parse(in);
}
