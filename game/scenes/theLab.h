#pragma once
// The Lab "theLab": the shop in which mulch buys hats and bonuses, with a
// preview brain that tries on each hat and is zapped when one is equipped.
//
// The screen is built over frames (one image sheet a frame, then the whole
// screen in one frame), after which the opener's start transition is called
// by name (see menuFurniture.h). Back returns to the scene named in `from`.
//
// The notification overlay confirms a Skeleton Key or World Unlock through
// confirmPurchase() with the row it was handed as `selectedItem`
// ({"itemNumber": bonus id, "isBonus": true}).

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/display/factories.h"
#include "engine/scene/scene.h"
#include "engine/time/timers.h"
#include "engine/widgets/scrollView.h"
#include "game/catalogues/hatRecord.h"
#include "game/scenes/labLists.h"
#include "game/scenes/menuFurniture.h"

namespace game {

/// Shortest gap between two accepted row taps, on the game clock.
inline constexpr double kLabTapGuardMs = 250;

class TheLab : public eng::Scene {
public:
    static constexpr int kSheets = 5;
    static constexpr double kDefaultScale = 0.85;

    void create(eng::SceneEvent& event) override;
    void show(eng::SceneEvent& event) override;
    void hide(eng::SceneEvent& event) override;
    void destroy(eng::SceneEvent& event) override;
    void overlayEnded(eng::SceneEvent& event) override;

    // --- rows (labLists.cpp) ---
    bool selectListItem(LabListItem& row);
    bool buyHat(LabListItem& row);
    bool equipHat(LabListItem& row);
    bool buyBonus(LabListItem& row);
    bool confirmPurchase(LabListItem& row);
    void formatOwnedHats();
    void formatOwnedBonuses();
    void formatAffordableHats();
    void formatAffordableBonuses();
    /// The row of a hat or bonus id, or null.
    LabListItem* hatRow(int id);
    LabListItem* bonusRow(int id);

    // --- screen (theLab.cpp) ---
    bool lab_updateMulchReadout();
    void updateHatPreview(const HatRecord& hat);
    void swapHatPreview(const HatRecord& hat);
    void zap();
    void brainIdleAnim();
    void brainSquish();
    void gotoPreviousScene();
    bool selectTab(int tab);
    void tick();

    bool screenBuilt() const { return built_; }
    const std::string& returnScene() const { return returnScene_; }
    int previousWorld() const { return previousWorld_; }
    int selectedTab() const { return tab_; }
    const std::vector<LabListItemPtr>& hatList() const { return hatList_; }
    const std::vector<LabListItemPtr>& bonusList() const { return bonusList_; }
    const eng::SpritePtr& brainPreview() const { return brainPreview_; }
    const eng::ObjectPtr& hatPreview() const { return hatPreview_; }
    const eng::ImagePtr& backButton() const { return backButton_; }
    const std::array<eng::SpritePtr, 2>& tabs() const { return tabButtons_; }
    const eng::ScrollViewPtr& hatView() const { return hatView_; }
    const eng::ScrollViewPtr& bonusView() const { return bonusView_; }
    const eng::ObjectPtr& hatSinker() const { return hatSinker_; }
    double baseScale() const { return baseScale_; }
    double brainFillTime() const { return brainFill_; }

    MulchReadout readout;

private:
    bool loadStep();
    void asyncInitScene();
    void buildList(bool hats);
    LabListItemPtr makeRow(bool hat, int id);
    void placeRow(LabListItem& row, int position);
    void moveRowsBelow(bool hats, int position, double dy);
    void setPriceText(LabListItem& row, const std::string& text);
    eng::ObjectPtr makeHatImage(const HatRecord& hat);
    void openNotification(nlohmann::json params);

    std::string returnScene_ = "worldSelectMenu";
    int previousWorld_ = 0;  ///< 0: none given
    std::string startTransition_;
    std::array<eng::SheetPtr, kSheets> sheets_{};
    int sheetsLoaded_ = 0;
    bool built_ = false;
    int loader_ = 0;
    int tickListener_ = 0;
    int tab_ = 1;
    double lastTap_ = 0;

    std::vector<LabListItemPtr> hatList_, bonusList_;
    eng::ScrollViewPtr hatView_, bonusView_;
    eng::ObjectPtr hatSinker_, bonusSinker_;
    double cellH_ = 46, openH_ = 90, cellW_ = 315;
    eng::GroupPtr previewLayer_;
    eng::ImagePtr backButton_;
    std::array<eng::SpritePtr, 2> tabButtons_;
    eng::SpritePtr brainPreview_;
    eng::ObjectPtr hatPreview_;
    std::array<eng::SpritePtr, 2> guns_;
    eng::ImagePtr electricZap_;
    double baseScale_ = kDefaultScale;
    /// How far into a squish the brain preview is (0 none, 1 deepest).
    double squish_ = 0;
    double brainFill_ = 0, hatFill_ = 0;
    eng::TimerHandle animTimer_;
    std::array<eng::TimerHandle, 3> squishTimers_;
};

/// The live Lab (built or loading), or null.
TheLab* currentLab();

/// The Lab's operations by id, for the overlays. Each is false (logged) when
/// no Lab screen is built or the id has no row.
bool buyHat(int hatId);
bool equipHat(int hatId);
bool buyBonus(int bonusId);
bool confirmPurchase(int bonusId);
/// The notification's form: `selectedItem` as the Lab handed it over.
bool confirmPurchase(const nlohmann::json& selectedItem);
/// The Lab's readout refresh; false while no Lab screen exists.
bool lab_updateMulchReadout();

/// Registers "theLab".
void registerTheLab();

} // namespace game
