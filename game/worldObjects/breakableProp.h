#pragma once
// The breakable props and their two-step break.
//
// A prop is intact until the brain starts a contact with it fast enough (any
// touch, or a `hostility` strictly above the kind's speed). The contact
// report then only swaps the intact image for the base piece (or, for kinds
// that leave none, for a bare position), plays the breaking sound, shows the
// smoke and marks the prop as breaking. The prop's next `update` finds its
// star, if it holds one, and only then makes the bodies of the base piece and
// of the extra pieces: no body is ever made inside a contact report.
//
// Every kind is one `PropRecipe` of data in its own file (crate.cpp, ...);
// this class plays any recipe. Pieces carry the debris filter, so they meet
// walls and intact world objects only, never the brain, zombies or each other.

#include <optional>
#include <string>
#include <vector>

#include "game/worldObjects/worldObject.h"

namespace game::worldObjects {

/// Where a piece goes: on top of the background layer, or into the world
/// layer at a depth counted from the bottom (2, 3 or 5), which lies beneath
/// every intact actor, zombie and the brain.
enum class PieceLayer { Background, World2, World3, World5 };

/// A piece's body shape.
enum class PieceShape {
    Circle20,   ///< a circle of radius 20
    Circle10,   ///< a circle of radius 10
    ImageBox,   ///< a box the image's shown size; on a snow piece, the
                ///< unscaled 21 by 21 image whatever its random size
};

/// How a piece is pushed when it is made.
struct ImpulseRule {
    enum class Source {
        Sampled,   ///< the brain's velocity sampled by the frame loop this frame
        Body,      ///< the velocity read from the brain's body at this moment
        Random,    ///< a random whole number from -range to range on each axis
    };
    Source source = Source::Sampled;
    double factor = 0;          ///< times the velocity (Sampled, Body)
    bool randomFactor = false;  ///< times a real factor from 0.8 to 1.5, drawn per axis
    int range = 0;              ///< Random only
    bool offset = false;        ///< at a point up to 20 points off the centre on each axis
};

/// -factor x the sampled velocity, optionally with the random factor and offset.
inline ImpulseRule sampledImpulse(double factor, bool withRandomFactor = false, bool offset = false) {
    return ImpulseRule{ImpulseRule::Source::Sampled, factor, withRandomFactor, 0, offset};
}
/// factor x the brain body's velocity now.
inline ImpulseRule bodyImpulse(double factor, bool offset = false) {
    return ImpulseRule{ImpulseRule::Source::Body, factor, false, 0, offset};
}
/// A random whole-number push of up to `range` on each axis, offset.
inline ImpulseRule randomImpulse(int range) { return ImpulseRule{ImpulseRule::Source::Random, 0, false, range, true}; }

/// How a kind's extra pieces fly: their body shape and dampings.
struct PieceFlight {
    PieceShape shape;
    double linearDamping;
    double angularDamping;
};
/// Wooden boards (the barricade's and the planks'): boxes of the image, soon
/// at rest and hardly turning.
inline constexpr PieceFlight kBoardFlight{PieceShape::ImageBox, 10, 20};
/// Ice and snow (the gallon's and the cube's): boxes of the image, soon at
/// rest but turning more freely than boards.
inline constexpr PieceFlight kIceFlight{PieceShape::ImageBox, 10, 5};

/// Which breaking sound plays (keys of `sfx.breaking`).
enum class BreakSound { RandomGlass, RandomMetal, RandomWood, FirstWood, Snow };

/// A run of extra pieces made one after another.
struct PieceRun {
    /// Frames of the kind's sheet: one means that frame, several a random
    /// pick for each piece with equal odds; none means snow pieces.
    std::vector<std::string> frames;
    int count = 1;
    ImpulseRule impulse;
    double mulchValue = 1;
    /// Snow only: sized by one random real factor from 0.5 to 1.5.
    bool randomSnowScale = false;
    /// A flipped prop mirrors these pieces (x scale -1).
    bool mirrorWhenFlipped = false;
};

/// Everything a kind of prop is, as data.
struct PropRecipe {
    // --- names --------------------------------------------------------------
    std::string displayName;      ///< the display object's name ("crate")
    std::string controllerName;   ///< the actor's name ("crateController")

    // --- intact image ---------------------------------------------------------
    std::string atlas;            ///< "art.objects.crate"; empty for a loose image
    std::string frame;            ///< intact frame, or the "h" frame of an oriented kind
    std::string verticalFrame;    ///< oriented kinds: the frame for any orientation but "h"
    double verticalScale = 1;     ///< oriented kinds: the vertical image's scale
    std::string looseImage;       ///< a single image instead of an atlas frame
    double looseWidth = 0, looseHeight = 0;
    /// Kinds whose record may mirror them (`flipped`).
    bool takesFlipped = false;

    // --- intact body (world filter, bounce 0) ----------------------------------
    bool dynamic = false;
    bool circleBody = false;      ///< a circle of radius 20, else a box over the image
    double density = 1;
    double friction = 0.3;
    bool fixedRotation = false;
    double linearDamping = 0;
    bool isStatic = true;         ///< the game flag (latched zombies let go)

    // --- break ------------------------------------------------------------------
    /// Breaks at any touch of the brain when unset, else strictly above it.
    std::optional<double> breakSpeed;
    std::vector<BreakSound> sounds;
    /// Crate only: the sound's own channel, stopped first; 0 for a free one.
    int soundChannel = 0;
    bool smoke = true;

    // --- base piece -------------------------------------------------------------
    /// Empty: the prop leaves no base piece, only its old position.
    std::string baseFrame;
    /// The base piece's worth; unset: it is no debris piece at all.
    std::optional<double> baseMulch;
    PieceLayer baseLayer = PieceLayer::Background;
    PieceShape baseShape = PieceShape::Circle20;
    double baseDensity = 2;
    bool baseFixedRotation = false;
    ImpulseRule baseImpulse;

    // --- extra pieces (density 1, friction 0.3, bounce 0) -------------------------
    std::vector<PieceRun> pieces;
    PieceShape pieceShape = PieceShape::Circle20;
    bool pieceFixedRotation = false;
    double pieceLinearDamping = 5;
    double pieceAngularDamping = 4;
    PieceLayer pieceLayer = PieceLayer::Background;

    /// Sets the extra pieces' shape and dampings from one flight.
    void flyPiecesAs(const PieceFlight& flight) {
        pieceShape = flight.shape;
        pieceLinearDamping = flight.linearDamping;
        pieceAngularDamping = flight.angularDamping;
    }
};

/// Every base piece's damping.
inline constexpr double kBasePieceLinearDamping = 3;
inline constexpr double kBasePieceAngularDamping = 3;
/// The random factor on sampled-velocity impulses.
inline constexpr double kImpulseFactorMin = 0.8;
inline constexpr double kImpulseFactorMax = 1.5;
/// The random offset of an offset impulse, in points on each axis.
inline constexpr int kImpulseOffset = 20;
/// Snow pieces.
inline constexpr const char* kSnowImage = "art/particles/part_snow.png";
inline constexpr double kSnowSize = 21;
inline constexpr double kSnowScaleMin = 0.5;
inline constexpr double kSnowScaleMax = 1.5;
/// The smoke puff.
inline constexpr const char* kSmokeImage = "art/particles/part_smoke.png";
inline constexpr double kSmokeWidth = 66, kSmokeHeight = 64;
inline constexpr double kSmokeStartScale = 0.8, kSmokeStartAlpha = 0.75;
inline constexpr double kSmokeEndXScale = 1.3, kSmokeEndYScale = 1.2;
inline constexpr double kSmokeMs = 300;

/// The declaration of a prop kind that plays `recipe`: it breaks and is laid
/// out in clusters; its records take x and y, `orientation` where the recipe
/// has a vertical frame and `flipped` where it takes it. Its footprint is the
/// intact body: a circle's box, the loose image, or else the intact frame
/// (`frame`, and `verticalFrame` at the recipe's vertical scale).
ActorKind propKind(const std::string& type, const PropRecipe& (*recipe)(), Footprint frame = {},
                   Footprint verticalFrame = {});

/// One breakable prop of any kind.
class BreakableProp : public WorldObject {
public:
    /// Builds the intact prop at (x, y) from the kind's recipe. `orientation`
    /// matters to oriented kinds ("h" or absent: the horizontal frame);
    /// `flipped` mirrors the intact image of the kinds that take it.
    static std::shared_ptr<BreakableProp> create(LevelState& level, const PropRecipe& recipe, double x, double y,
                                                 const std::optional<std::string>& orientation = std::nullopt,
                                                 bool flipped = false);

    BreakableProp(LevelState& level, const PropRecipe& recipe) : WorldObject(level), recipe_(recipe) {}

    /// Acts on the start of a contact with the brain, fast enough.
    void handleCollision(const eng::physics::CollisionEvent& event) override;
    /// While breaking: the star (if held), then the bodies.
    void update() override;

    /// The break steps; only the prop itself calls them.
    void becomeBroken();
    void applyBrokenPhysics();
    /// One extra piece of `run`, with `frame` (or snow when empty).
    eng::ObjectPtr createDebris(const PieceRun& run, const std::string& frame);

    bool flipped = false;
    /// Where a prop that leaves no base piece stood.
    double oldX = 0, oldY = 0;
    const PropRecipe& recipe() const { return recipe_; }

private:
    eng::GroupPtr layerGroup(PieceLayer layer) const;
    void putInLayer(const eng::ObjectPtr& piece, PieceLayer layer) const;
    void giveBody(eng::DisplayObject& piece, bool snow, PieceShape shape, double density, bool fixedRotation,
                  double linearDamping, double angularDamping) const;
    void push(eng::DisplayObject& piece, const ImpulseRule& rule) const;
    void playBreakSounds() const;
    void smokePuff(double px, double py) const;

    const PropRecipe& recipe_;
    eng::SheetPtr sheet_;
};

}  // namespace game::worldObjects
