// The Lab: building over frames and the start transition, the buy and equip
// rules, the bonus rules, the row tap guard, price order and Back.

#include "furniture_fixture.h"

#include <set>

#include "game/catalogues/bonusDB.h"
#include "game/catalogues/hatDB.h"
#include "game/core/progression.h"
#include "game/scenes/menuFurniture.h"
#include "game/scenes/notification.h"
#include "game/scenes/theLab.h"

namespace game::testing {
namespace {

// Drives the Lab frame by frame and reads the outcome from its rows, the save record, the log and
// the file on disk. Most tests get a finished screen from openLab, while those about building and
// the tap guard enter the scene themselves. Purchases go through the free functions buyHat,
// buyBonus and equipHat, and their effects are read back from savedData, the row texts, the
// recorded scene openings and the sounds started. When a test changes the balance or the locks
// under an open Lab, it calls the matching formatAffordable function before it looks at a row
// again.
class LabTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        registerTheLab();
        standIn("worldSelectMenu");
        standIn("levelSelectMenu");
    }
    /// The relay's way: shown at once, built over the next frames.
    TheLab& openLab(nlohmann::json params = {{"from", "levelSelectMenu"}, {"world", 3}}) {
        go(kLabScene, std::move(params));
        // The building test below finds the screen up on its sixth step, so eight frames leave a
        // little room.
        h.step(8);
        auto* lab = currentLab();
        // EXPECT and not ASSERT, since gtest's fatal assertions return without a value and cannot
        // stand in a function that returns a reference.
        EXPECT_NE(lab, nullptr);
        EXPECT_TRUE(lab->screenBuilt());
        h.stepMillis(300);  // past the row-tap guard
        return *lab;
    }
    // Parses what was written to storage, so a check on it proves that a change was saved and not
    // merely made in savedData. The file must exist by then, so call it after an action that
    // saves.
    nlohmann::json savedJson() const { return nlohmann::json::parse(*jsonFile(kSaveFileName)); }
};

TEST_F(LabTest, BuildsOneSheetAFrameThenTheScreenAndCallsItsStartTransitionOnce) {
    int calls = 0;
    // The callback is registered under a name, and the scene is given only that name in its
    // parameters.
    setStartTransition("testTransition", [&] { ++calls; });
    scenes().loadScene(kLabScene, {{"startTransition", "testTransition"}});
    // Five frames pass without a screen. The log then says the sheets are in, and the sixth frame
    // builds the screen.
    for (int i = 0; i < 5; ++i) {
        h.step();
        EXPECT_FALSE(currentLab()->screenBuilt()) << i;
    }
    EXPECT_TRUE(h.logged("theLab: asyncLoadImageSheets is done"));
    h.step();
    EXPECT_TRUE(currentLab()->screenBuilt());
    EXPECT_EQ(calls, 1);
    // Further frames would raise the count if the transition ran on each tick and not once.
    h.step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(h.logged("theLab: done async loading"));
    // True while a Lab stands to be updated; the Back test sees false once it is gone.
    EXPECT_TRUE(lab_updateMulchReadout());
}

TEST_F(LabTest, RowsAreSortedByPriceWithZeroPricesLast) {
    auto& lab = openLab();
    std::vector<int> bonusOrder;
    for (const auto& r : lab.bonusList()) bonusOrder.push_back(r->itemNumber);
    // Item numbers in row order, not prices. Later tests show 7 costing 5000 and 1 costing 10000,
    // so 7 stands ahead of 1.
    EXPECT_EQ(bonusOrder, (std::vector<int>{4, 2, 3, 5, 7, 6, 1, 8}));
    const auto& hats = lab.hatList();
    EXPECT_EQ(hats.front()->itemNumber, hatIds::noHat);  // price 1, never for sale
    // Latches at the first hat of price 0, after which a priced one fails. Prices are compared
    // only in the priced branch, so the drop from the dearest hat to 0 does not count as disorder.
    bool zeroSeen = false;
    for (size_t i = 0; i < hats.size(); ++i) {
        // Positions count from 1 while the vector counts from 0.
        EXPECT_EQ(hats[i]->listPosition, static_cast<int>(i) + 1);
        if (hats[i]->priceValue == 0) {
            zeroSeen = true;
        } else {
            EXPECT_FALSE(zeroSeen) << "a priced hat after a hat of price 0";
            if (i > 0) {
                EXPECT_GE(hats[i]->priceValue, hats[i - 1]->priceValue);
            }
        }
    }
    EXPECT_TRUE(zeroSeen);
    EXPECT_FALSE(hats.front()->buyActive());
}

TEST_F(LabTest, HatRulesOwnedTooDearBuyableAndEquipped) {
    // Find a buyable hat the new player does not own, and price the balance round it.
    const HatRecord* target = nullptr;
    // Searching the catalogue keeps the test free of fixed ids and prices. The cute bow is passed
    // over because putting it on starts a sound of its own, and a purchase also equips.
    for (const auto& hat : hatDB.hats)
        if (hat.buyable && hat.price > 0 && !isHatOwned(hat.id) && hat.id != hatIds::cuteBow) { target = &hat; break; }
    ASSERT_NE(target, nullptr);
    // One short of the price. For a hat of 500 the balance is 499 here and 505 further down, which
    // leaves the 5 checked after the purchase.
    savedData.mulch = target->price - 1;
    auto& lab = openLab();
    LabListItem& row = *lab.hatRow(target->id);
    EXPECT_FALSE(row.buyActive());
    EXPECT_FALSE(buyHat(target->id));  // too dear
    EXPECT_TRUE(h.logged("cannot afford that hat (" + target->name + ")"));
    EXPECT_FALSE(buyHat(savedData.hatEquipped));  // owned
    EXPECT_TRUE(h.logged("tried to buy owned hat ("));

    savedData.mulch = target->price + 5;
    // The row was formatted for the smaller balance, so it is formatted again before its button is
    // read.
    lab.formatAffordableHats();
    EXPECT_TRUE(row.buyActive());
    ASSERT_TRUE(buyHat(target->id));
    EXPECT_EQ(savedData.mulch, 5);
    EXPECT_TRUE(isHatOwned(target->id));
    EXPECT_TRUE(recentlyUnlocked.hats.empty());  // bought, not unlocked
    EXPECT_EQ(savedData.hatEquipped, target->id);
    EXPECT_EQ(row.price->text(), "OWNED");
    const auto disk = savedJson();
    EXPECT_EQ(disk["mulch"], 5);
    EXPECT_EQ(disk["hatEquipped"], target->id);
    const auto notes = openedAs("notification");
    // Exactly one, so the two refused purchases above opened no notice. The sound counts below
    // cover those refusals in the same way.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.back().params, (nlohmann::json{{"messageType", "unlockedHat"}, {"unlockedHat", target->id}}));
    EXPECT_EQ(started("Lab_Purchase").size(), 1u);
    EXPECT_EQ(started("Lab_Touch_01").size(), 1u);  // the zap
    EXPECT_DOUBLE_EQ(lab.brainFillTime(), 1);       // turning black, back within 400 ms
    closeOverlay();
    h.stepMillis(450);
    EXPECT_DOUBLE_EQ(lab.brainFillTime(), 0);
    // The purchase already put the hat on, and equipping what is worn is refused.
    EXPECT_FALSE(equipHat(target->id));  // already worn
}

TEST_F(LabTest, EquippingTheCuteBowSquees) {
    unlockHat(hatIds::cuteBow);
    recentlyUnlocked.hats.clear();
    openLab();
    ASSERT_TRUE(equipHat(hatIds::cuteBow));
    EXPECT_EQ(started("squee").size(), 1u);
    EXPECT_EQ(savedJson()["hatEquipped"], hatIds::cuteBow);
    // Another hat goes on with success, yet the count stays at 1: the sound belongs to the bow.
    EXPECT_TRUE(equipHat(hatIds::partyHat));
    EXPECT_EQ(started("squee").size(), 1u);
}

TEST_F(LabTest, BonusRulesFollowTheirTable) {
    // Enough for every row at once. The purchases below take it to 90000 and then to 85000.
    savedData.mulch = 100000;
    auto& lab = openLab();
    auto active = [&](int id) { return lab.bonusRow(id)->buyActive(); };
    for (int id = 1; id <= 8; ++id) EXPECT_TRUE(active(id)) << id;
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with this prefix.
    EXPECT_EQ(lab.bonusRow(4)->description->text().rfind("Owned: 0\n", 0), 0u);
    EXPECT_EQ(lab.bonusRow(7)->description->text().find("Owned"), std::string::npos);

    ASSERT_TRUE(buyBonus(bonusIds::autoGrinder));  // charged at once
    EXPECT_EQ(savedData.mulch, 90000);
    EXPECT_EQ(savedData.bonusCount(1), 1);
    EXPECT_FALSE(active(1));  // only while none is owned
    // The saved array counts from 0, so bonus 1 is at index 0.
    EXPECT_EQ(savedJson()["bonusesOwned"][0], 1);
    EXPECT_EQ(lab.bonusRow(1)->description->text().rfind("Owned: 1\n", 0), 0u);

    // Success here means that the question was put. The charge comes when the hook is called with
    // the selectedItem that the notice was given.
    ASSERT_TRUE(buyBonus(bonusIds::skeletonKey));  // asks first, charges nothing yet
    EXPECT_EQ(savedData.mulch, 90000);
    auto notes = openedAs("notification");
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back().params["messageType"], "unlockLevel");
    ASSERT_TRUE(confirmPurchaseHook());
    confirmPurchaseHook()(notes.back().params["selectedItem"]);  // the notification's Yes
    EXPECT_EQ(savedData.mulch, 85000);
    EXPECT_EQ(savedData.bonusCount(7), 1);
    EXPECT_TRUE(h.logged("confirmed purchase Skeleton Key"));
    closeOverlay();

    // Opens all 48 levels, which leaves nothing for either key to unlock. The balance still covers
    // both, so it is the missing target that makes them inactive.
    for (int w = 1; w <= 4; ++w)
        for (int l = 1; l <= 12; ++l) savedData.level(w, l)->unlocked = true;
    lab.formatAffordableBonuses();
    EXPECT_FALSE(active(7));
    EXPECT_FALSE(active(8));
    EXPECT_TRUE(h.logged("no locked levels to use a key on!"));

    savedData.mulch = 100;
    lab.formatAffordableBonuses();
    EXPECT_FALSE(active(4));
    EXPECT_FALSE(buyBonus(bonusIds::vitamin));
    EXPECT_TRUE(h.logged("cannot afford that bonus (Vitamin)"));
}

TEST_F(LabTest, RandomHatDrawsAmongBuyableHatsAndIsCharged) {
    // Pays for exactly twenty draws, so a single draw left uncharged would leave 6666 over.
    savedData.mulch = 6666 * 20;
    openLab();
    std::vector<int> drawn;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(buyBonus(bonusIds::randomHat));
        const auto notes = openedAs("notification");
        // Openings pile up over the loop, so the newest is the one that belongs to this draw.
        drawn.push_back(notes.back().params["unlockedHat"].get<int>());
        closeOverlay();
    }
    EXPECT_EQ(savedData.mulch, 0);  // charged even when an owned hat came out
    EXPECT_EQ(savedData.bonusCount(bonusIds::randomHat), 20);
    for (int id : drawn) {
        EXPECT_TRUE(hatDB.get(id)->buyable) << id;
        EXPECT_TRUE(isHatOwned(id));
    }
    // The set drops repeats, and more than one id left shows that the draw varies.
    EXPECT_GT(std::set<int>(drawn.begin(), drawn.end()).size(), 1u);
}

TEST_F(LabTest, RowTapsWithin250MsOfTheLastAcceptedOneChangeNothing) {
    go(kLabScene, {{"from", "worldSelectMenu"}});
    // Enters without openLab, whose 300 ms wait would already have passed the guard.
    h.step(6);
    auto& lab = *currentLab();
    LabListItem& first = *lab.hatList()[0];
    LabListItem& second = *lab.hatList()[1];
    EXPECT_FALSE(lab.selectListItem(first));  // within 250 ms of the building
    h.stepMillis(300);
    const double y = second.background->y();
    EXPECT_TRUE(lab.selectListItem(first));
    EXPECT_TRUE(first.isExpanded);
    // No time has passed since the first row was accepted, so this tap is refused and the row
    // stays closed.
    EXPECT_FALSE(lab.selectListItem(second));
    EXPECT_FALSE(second.isExpanded);
    // Clears the guard and also lets the rows finish moving before their positions are compared.
    h.stepMillis(300);
    EXPECT_NEAR(second.background->y(), y + first.background->height(), 1e-6);  // moved down one cell
    // A second accepted tap on an open row closes it, and the row below returns to its old place.
    EXPECT_TRUE(lab.selectListItem(first));
    EXPECT_FALSE(first.isExpanded);
    h.stepMillis(300);
    EXPECT_NEAR(second.background->y(), y, 1e-6);
}

TEST_F(LabTest, PreviewScalesWithTheHatsSizeStat) {
    auto& lab = openLab();
    struct Case { const char* name; double scale; };
    for (const Case& c : {Case{"Big Burger", 1.2}, Case{"Thimble", 0.5}, Case{"Party Hat", 0.85}}) {
        const HatRecord* hat = nullptr;
        for (const auto& hr : hatDB.hats)
            if (hr.name == c.name) hat = &hr;
        ASSERT_NE(hat, nullptr) << c.name;
        lab.swapHatPreview(*hat);
        EXPECT_DOUBLE_EQ(lab.baseScale(), c.scale);
        EXPECT_DOUBLE_EQ(lab.brainPreview()->xScale(), c.scale);
        // The hat multiplies the brain's scale by its own offset: at 1.2 with an offset of 0.1 it
        // would stand at 1.32.
        EXPECT_DOUBLE_EQ(lab.hatPreview()->xScale(), c.scale * (1 + hat->brainOffset.scale));
    }
}

TEST_F(LabTest, TryingOnASizedHatDuringASquishLeavesTheBrainAtTheNewScale) {
    auto& lab = openLab();
    const auto& brain = lab.brainPreview();
    struct Case { const char* name; double scale; };
    for (const Case& c : {Case{"Big Burger", 1.2}, Case{"Thimble", 0.5}}) {
        SCOPED_TRACE(c.name);
        const HatRecord* hat = nullptr;
        for (const auto& hr : hatDB.hats)
            if (hr.name == c.name) hat = &hr;
        ASSERT_NE(hat, nullptr);
        // Into the next squish of the idle cycle.
        const double before = lab.baseScale();
        // Steps until the brain is narrower than its base scale. The small margin ignores
        // rounding, and the limit of 400 frames ends the loop if no squish comes, which the next
        // line reports.
        for (int i = 0; i < 400 && brain->xScale() >= before - 1e-9; ++i) h.step();
        ASSERT_LT(brain->xScale(), before);
        ASSERT_TRUE(lab.selectListItem(*lab.hatRow(hat->id)));
        EXPECT_DOUBLE_EQ(lab.baseScale(), c.scale);
        h.stepMillis(200);  // the squish is over
        // A squish that went back to the scale it began with would undo the new size. In the
        // second case it begins around 1.2 and has to end at 0.5.
        EXPECT_DOUBLE_EQ(brain->xScale(), c.scale);
        EXPECT_DOUBLE_EQ(brain->yScale(), c.scale);
        EXPECT_DOUBLE_EQ(lab.hatPreview()->xScale(), c.scale * (1 + hat->brainOffset.scale));
        h.stepMillis(300);  // clear of the row-tap guard
    }
}

TEST_F(LabTest, BackReturnsToTheOpenerAndTheLabGoes) {
    openLab({{"from", "levelSelectMenu"}, {"world", 3}});
    EXPECT_EQ(currentMusic, musicTracks::lab);
    tapOn(*currentLab()->backButton());
    h.stepMillis(400);
    EXPECT_EQ(scenes().currentSceneName(), "levelSelectMenu");
    // Only the world is handed back; `from` has served its purpose and is not passed on.
    EXPECT_EQ(openedAs("levelSelectMenu").back().params, (nlohmann::json{{"world", 3}}));
    EXPECT_FALSE(scenes().isBuilt(kLabScene));
    EXPECT_EQ(currentLab(), nullptr);
    EXPECT_FALSE(lab_updateMulchReadout());

    go(kLabScene);  // no `from`: back to the carousel
    h.step(8);
    h.stepMillis(300);
    currentLab()->gotoPreviousScene();
    h.stepMillis(300);
    EXPECT_EQ(scenes().currentSceneName(), "worldSelectMenu");

    go(kLabScene, {{"from", "levelSelectMenu"}});  // no world: the grid is told none
    h.step(8);
    currentLab()->gotoPreviousScene();
    h.stepMillis(300);
    // The key must be absent altogether, not present with a null or a default.
    EXPECT_FALSE(openedAs("levelSelectMenu").back().params.contains("world"));
}

} // namespace
} // namespace game::testing
