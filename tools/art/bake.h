#pragma once
// Baking: every atlas of the manifest is drawn at single and double size,
// trimmed, packed into its texture and written with its description; every
// loose image is drawn at both sizes.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace artbake {

/// Reads and checks the manifest: names unique per atlas, listed numbers equal
/// to the ordering rule, sizes positive. Throws std::runtime_error with a
/// message naming the atlas and frame on any fault.
nlohmann::json loadManifest(const std::string& path);

/// Bakes one atlas into `outDir`. Throws std::runtime_error on a fault
/// (unknown painter, frames that do not fit the texture, unwritable file).
void bakeAtlas(const nlohmann::json& atlas, const std::string& outDir);

/// Draws one loose image into `outDir` at both sizes. Throws on a fault.
void bakeImage(const nlohmann::json& image, const std::string& outDir);

/// Bakes everything on `threads` threads; returns the error messages (empty
/// when all went well).
std::vector<std::string> bakeAll(const nlohmann::json& manifest, const std::string& outDir, unsigned threads);

/// "art.menu.meatGrinder.meatGrinder_coin" -> "art/menu/meatGrinder/meatGrinder_coin".
std::string modulePath(const std::string& module);

/// Writes a contact sheet of every baked frame and image whose module or path
/// contains `filter` (all when empty), read back from `assetDir`, drawn at
/// `scale` (1, or 2 for the double-size textures), in rows `width` points
/// wide. Throws on a fault.
void writeContactSheet(const nlohmann::json& manifest, const std::string& assetDir, const std::string& outPng,
                       const std::string& filter, int scale, int width = 1800);

}  // namespace artbake
