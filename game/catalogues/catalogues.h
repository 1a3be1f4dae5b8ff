#pragma once
// Both catalogues built at once: the class binder the top of the game adds
// after the kinds' (see game/core/classes.h).

namespace game {

/// Builds the hat catalogue, then the bonus catalogue.
void initializeCatalogues();

} // namespace game
