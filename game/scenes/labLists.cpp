// The Lab's two lists: building the rows, expanding and collapsing them, and
// the rules of buying and equipping (members of TheLab, declared in theLab.h).

#include "game/scenes/labLists.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/display/imageSheet.h"
#include "engine/scene/sceneManager.h"
#include "engine/time/tweens.h"
#include "game/catalogues/bonusDB.h"
#include "game/catalogues/hatDB.h"
#include "game/core/audio.h"
#include "game/core/calc.h"
#include "game/core/gameClock.h"
#include "game/core/globals.h"
#include "game/core/progression.h"
#include "game/core/saveData.h"
#include "game/core/soundTable.h"
#include "game/scenes/theLab.h"

namespace game {

namespace {
constexpr double kRowLeft = 2;

/// Where the painted pixels of a sheet frame lie from the middle of its box,
/// once scaled and turned as `image` is, in content points.
eng::Point paintedOffset(const eng::ImageSheet& sheet, int frame, const eng::DisplayObject& image) {
    // An unknown frame, or one without a source size, counts as centred in its box.
    const eng::SheetFrame* f = sheet.frame(frame);
    if (!f || f->sourceWidth == 0) return {0, 0};
    // The painted centre is measured from the middle of the untrimmed box. Pixels 20 wide starting
    // at x 10 in a box of 100 have their centre at 20, so 30 left of the middle; at scale 0.5 that
    // is -15, and a turn of 90 degrees makes (-15, 0) into (0, -15).
    const double dx = (f->sourceX + f->width / 2.0 - f->sourceWidth / 2.0) * image.xScale();
    const double dy = (f->sourceY + f->height / 2.0 - f->sourceHeight / 2.0) * image.yScale();
    const double a = image.rotation() * M_PI / 180;
    return {dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a)};
}

/// Half the width and height on the screen of a sheet frame's painted
/// pixels, once scaled and turned as `image` is.
eng::Point paintedHalfSize(const eng::ImageSheet& sheet, int frame, const eng::DisplayObject& image) {
    const eng::SheetFrame* f = sheet.frame(frame);
    if (!f) return {0, 0};
    const double a = image.rotation() * M_PI / 180, w = f->width * image.xScale(), h = f->height * image.yScale();
    // Absolute values give the upright box around the turned picture whatever the angle's sign: 20
    // by 10 turned by 90 degrees has half sizes 5 and 10.
    const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    return {(w * c + h * s) / 2, (w * s + h * c) / 2};
}
/// How far in from either end of its frame the cell's painted border lies
/// (the cell pictures' "inset"): what a row shows stays inside it.
constexpr double kCellInset = 12;
constexpr double kThumbX = 35, kThumbFit = 32;
// The gap placeRow keeps between a hat's painted pixels and the cell's border or the title column.
constexpr double kThumbInset = 4;
// The upper limit of a hat picture's scale: one 10 points long would need 3.2 to fill kThumbFit
// and is held at 2.
constexpr double kThumbMaxGrowth = 2;  ///< a hat's thumbnail keeps this far inside its row
constexpr double kTitleX = 60;
constexpr double kCoinFromRight = 21;
constexpr double kPriceGap = 10;
constexpr double kLockedShift = 5;  ///< the coin's right edge, where "LOCKED" and "OWNED" end
constexpr double kButtonFromRight = 44;
// Where the description's centre sits, as a share of the open cell's height; the larger share
// serves texts that have an "Owned" line added on top.
constexpr double kDescShare = 0.6, kDescShareWithCount = 0.7;
constexpr double kSlideMs = 200;
constexpr double kPopMs = 200;
constexpr double kFootCircleR = 30;
constexpr double kFootCircleMs = 1000;
constexpr double kLockScale = 0.75;
constexpr int kCuteBow = 24;
constexpr const char* kCoinImage = "art/menu/mulchCoin.png";
constexpr double kCoinW = 53, kCoinH = 33;

eng::audio::PlayOptions onUi() {
    eng::audio::PlayOptions o;
    o.channel = audioChannels.ui;
    return o;
}

void pop(const eng::ObjectPtr& o) {
    // The tween starts at 1.2 and ends at the object's own scale, so the scale is put back to 1
    // first; a pop begun during another would otherwise settle on an in-between size.
    o->setScale(1, 1);
    eng::rt().tweens().from(o, {{eng::Property::XScale, 1.2}, {eng::Property::YScale, 1.2}}, {kPopMs, 0, "linear", {}});
}

eng::TextPtr makeText(const eng::GroupPtr& parent, const std::string& text, double size, double width,
                      eng::TextAlign align) {
    eng::TextOptions o;
    o.text = text;
    o.size = size;
    o.width = width;
    o.align = align;
    return eng::display::newText(parent, o);
}
} // namespace

// Gathers the parts that must move together when the list slides. Parts a row lacks are left out:
// a bonus has no equip button, and a hat without a sprite has no thumbnail.
std::vector<eng::ObjectPtr> LabListItem::elements() const {
    std::vector<eng::ObjectPtr> out;
    for (eng::ObjectPtr o : std::initializer_list<eng::ObjectPtr>{background, expansion, description, thumbnail, title,
                                                                 priceIcon, price, buyButton, equipButton})
        if (o) out.push_back(o);
    return out;
}

LabListItemPtr TheLab::makeRow(bool hat, int id) {
    // The id must exist in its catalogue, because the record is read below without a null check;
    // buildList passes 1 up to the catalogue's size.
    const HatRecord* h = hat ? hatDB.get(id) : nullptr;
    const BonusRecord* b = hat ? nullptr : bonusDB.get(id);
    const eng::GroupPtr& parent = (hat ? hatView_ : bonusView_)->content();
    const eng::SheetPtr& lab = sheets_[0];
    auto row = std::make_shared<LabListItem>();
    // The tap listeners capture this raw pointer. A shared pointer would make the row own images
    // whose listeners own the row, so neither would be freed; in return the row must live as long
    // as its images can be tapped.
    LabListItem* r = row.get();
    r->isHat = hat;
    r->isBonus = !hat;
    r->itemNumber = id;
    r->priceValue = hat ? h->price : b->price;

    r->background = eng::display::newSheetImage(parent, lab, menuFrame(lab, "Lab_Item_Cell"));
    // The closed cell answers taps only while the row is closed and the open cell only while it is
    // open, so the two overlapping pictures never both act on the same state.
    r->background->addTapListener([this, r](eng::TapEvent&) { return !r->isExpanded && selectListItem(*r); });
    r->expansion = eng::display::newSheetImage(parent, lab, menuFrame(lab, "Lab_Item_Open"));
    r->expansion->setVisible(false);
    r->expansion->addTapListener([this, r](eng::TapEvent&) { return r->isExpanded && selectListItem(*r); });
    // The cell sizes are shared by all rows and come from the pictures themselves; a picture that
    // reports 0 leaves the former value. They must be known before the description's width is set
    // and before placeRow runs.
    cellH_ = r->background->height() > 0 ? r->background->height() : cellH_;
    cellW_ = r->background->width() > 0 ? r->background->width() : cellW_;
    openH_ = r->expansion->height() > 0 ? r->expansion->height() : openH_;

    const std::string& desc = hat ? h->desc : b->desc;
    r->description = makeText(parent, desc, 10, calc::roundUp(cellW_ / 2, 4), eng::TextAlign::Center);
    r->description->setVisible(false);

    const int sprite = hat ? h->sprite : b->sprite;
    if (sprite != 0) {  // a hat without image shows no thumbnail
        r->thumbnail = eng::display::newSheetImage(parent, hat ? sheets_[3] : sheets_[4], sprite);
        // A hat's square is mostly the brain's room: its picture is what is
        // fitted into the row.
        const eng::SheetFrame* f = hat ? sheets_[3]->frame(sprite) : nullptr;
        // The longer side is fitted into kThumbFit: 64 gives scale 0.5. A 20-point hat grows by
        // 1.6, while a 20-point bonus icon stays at 1.
        const double side = f ? std::max(f->width, f->height)
                              : std::max(r->thumbnail->width(), r->thumbnail->height());
        // A small hat (a thimble the game grows 2.8 times) may grow too.
        const double s = side > 0 ? std::min(hat ? kThumbMaxGrowth : 1.0, kThumbFit / side) : 1.0;
        // Scale and rotation have to be set before placeRow, which works out the painted area from
        // them.
        r->thumbnail->setScale(s, s);
        r->thumbnail->setRotation(hat ? kMenuUprightTurn + h->thumbRotation : b->thumbRotation);
    }
    r->title = makeText(parent, hat ? h->name : b->name, 12, 0, eng::TextAlign::Left);
    r->title->setAnchor(0, 0.5);
    r->priceIcon = eng::display::newImageRect(parent, kCoinImage, kCoinW, kCoinH);
    // The scale applies to the picture's own axes before the turn, so the 53 by 33 coin becomes
    // 13.25 by 9.9 and then stands 9.9 wide and 13.25 high.
    r->priceIcon->setRotation(-90);
    r->priceIcon->setScale(0.25, 0.3);
    // A hat priced 0 is not for sale, and its row says so in place of a number; a bonus priced 0
    // would simply show 0.
    const bool locked = hat && r->priceValue == 0;
    r->price = makeText(parent, locked ? "LOCKED" : calc::addCommas(r->priceValue), 12, 0, eng::TextAlign::Right);
    if (locked) r->priceIcon->setVisible(false);

    // The lock takes the buy button's place, so opening, closing and sliding the row need no
    // special case for locked hats.
    if (locked) {
        r->buyButton = eng::display::newImageRect(parent, kLockImage, kLockW, kLockH);
        r->buyButton->setScale(kLockScale, kLockScale);
    } else {
        r->buyButton = eng::display::newSheetImage(parent, lab, menuFrame(lab, "Lab_Item_Buy"));
    }
    r->buyButton->setVisible(false);
    r->buyButton->addTapListener([this, r](eng::TapEvent&) {
        if (!r->buyActive()) return false;
        return r->isHat ? buyHat(*r) : buyBonus(*r);
    });
    if (hat) {
        r->equipButton = eng::display::newSheetImage(parent, lab, menuFrame(lab, "Lab_Item_Equip"));
        r->equipButton->setVisible(false);
        r->equipButton->addTapListener([this, r](eng::TapEvent&) { return r->equipActive && equipHat(*r); });
    }
    return row;
}

// With the anchor at 1 the x position is the text's right edge, so a longer text grows to the left
// and stays lined up with the other rows.
void TheLab::setPriceText(LabListItem& row, const std::string& text) {
    row.price->setText(text);
    row.price->setAnchor(1, 0.5);
}

// Lays out a closed row at place i, counted from 1. Thumbnail offsets come from the catalogue, and
// the parts of the open state are placed too although they are still hidden.
void TheLab::placeRow(LabListItem& r, int i) {
    r.listPosition = i;
    // Rows are cellH_ high with a gap of 2 before each: for a height of 50 the tops lie at 2, 54
    // and 106.
    const double top = (i - 1) * cellH_ + 2 * i;
    const double cx = kRowLeft + cellW_ / 2;
    const double cy = top + cellH_ / 2;
    r.background->setPosition(cx, cy);
    // The open cell shares its top edge with the closed one, so opening extends the row downwards
    // only.
    r.expansion->setPosition(cx, top + openH_ / 2);
    r.description->setPosition(cx, top + kDescShare * openH_);
    double tx = kRowLeft + kThumbX, ty = cy;
    if (r.isHat) {
        const HatRecord* h = hatDB.get(r.itemNumber);
        tx += h->thumbOffset.x;
        ty += h->thumbOffset.y;
    } else {
        const BonusRecord* b = bonusDB.get(r.itemNumber);
        tx += b->thumbOffset.x;
        ty += b->thumbOffset.y;
    }
    if (r.thumbnail) {
        // A hat's picture sits where it goes on the brain, off the middle of
        // its square; the row centres the picture itself, as it does the
        // bonus icons, and the catalogue's offset moves it from there.
        if (r.isHat) {
            const int sprite = hatDB.get(r.itemNumber)->sprite;
            // The offset moves the picture, but never over the row's border
            // or onto its title.
            const eng::Point half = paintedHalfSize(*sheets_[3], sprite, *r.thumbnail);
            // std::clamp needs its lower bound not to exceed the upper one. For a picture too big
            // for its space the upper bound is raised to the lower, which pins it to the left or
            // top limit.
            const auto keep = [](double v, double lo, double hi) { return std::clamp(v, lo, std::max(lo, hi)); };
            // In numbers, a picture 32 wide has half.x 16 and may have its centre between 34 and
            // 42; without a catalogue offset it sits at 37.
            tx = keep(tx, kRowLeft + kCellInset + kThumbInset + half.x, kRowLeft + kTitleX - kThumbInset - half.x);
            ty = keep(ty, top + kThumbInset + half.y, top + cellH_ - kThumbInset - half.y);
            const eng::Point d = paintedOffset(*sheets_[3], sprite, *r.thumbnail);
            // setPosition places the middle of the frame's box, so the painted centre's offset is
            // taken off to bring the visible hat, not its box, to (tx, ty).
            tx -= d.x;
            ty -= d.y;
        }
        r.thumbnail->setPosition(tx, ty);
    }
    r.title->setPosition(kRowLeft + kTitleX, cy);
    const double coinX = kRowLeft + cellW_ - kCoinFromRight;
    r.priceIcon->setPosition(coinX, cy);
    r.price->setAnchor(1, 0.5);
    if (r.isHat && r.priceValue == 0)
        r.price->setPosition(coinX + kLockedShift, cy);  // "LOCKED" ends where the coin would be
    else
        r.price->setPosition(coinX - kPriceGap, cy);
    // The buttons are centred in the strip that opening adds below the cell: heights of 50 and 100
    // put them 75 below the top.
    const double by = top + cellH_ + (openH_ - cellH_) / 2;
    r.buyButton->setPosition(kRowLeft + cellW_ - kButtonFromRight, by);
    if (r.equipButton) r.equipButton->setPosition(kRowLeft + cellW_ - kButtonFromRight, by);
}

// Builds, sorts, places and then formats, in that order: placing needs the cell sizes makeRow
// measured and the sorted order, and formatting reads positions that placeRow has set.
void TheLab::buildList(bool hats) {
    auto& list = hats ? hatList_ : bonusList_;
    const int n = hats ? hatDB.size() : bonusDB.size();
    for (int id = 1; id <= n; ++id) list.push_back(makeRow(hats, id));
    // The sort is stable, so rows that compare equal stay in the order of their ids.
    std::stable_sort(list.begin(), list.end(),
                     [](const LabListItemPtr& a, const LabListItemPtr& b) { return calc::sortPrice(*a, *b); });
    if (hats) eng::print("constructed all lists");
    for (size_t i = 0; i < list.size(); ++i) placeRow(*list[i], static_cast<int>(i) + 1);
    if (hats) {
        formatOwnedHats();
        formatAffordableHats();
    } else {
        formatOwnedBonuses();
        formatAffordableBonuses();
        eng::print("finished bonuses list");
    }
    // An unseen bar near the foot of the list, which moveRowsBelow slides along with the rows. For
    // 10 rows of height 50 it stands at 510, while the last row ends at 520.
    auto sinker = eng::display::newRect((hats ? hatView_ : bonusView_)->content(), 25,
                                        static_cast<double>(list.size()) * (cellH_ + 1), 50, 5);
    sinker->setVisible(false);
    (hats ? hatSinker_ : bonusSinker_) = sinker;
}

// The list is in sorted order, so an id is no index into it and has to be searched for; an id
// without a row gives null.
LabListItem* TheLab::hatRow(int id) {
    for (auto& r : hatList_)
        if (r->itemNumber == id) return r.get();
    return nullptr;
}

LabListItem* TheLab::bonusRow(int id) {
    for (auto& r : bonusList_)
        if (r->itemNumber == id) return r.get();
    return nullptr;
}

// Slides all parts of the rows after `position`, hidden ones included, so that a row opened later
// shows them in the right place. Targets are reckoned from the present y, so two slides must not
// overlap: one begun halfway through another would start from an in-between position.
void TheLab::moveRowsBelow(bool hats, int position, double dy) {
    auto& tw = eng::rt().tweens();
    auto move = [&](const eng::ObjectPtr& o) { tw.to(o, {{eng::Property::Y, o->y() + dy}}, {kSlideMs, 0, "linear", {}}); };
    for (auto& r : hats ? hatList_ : bonusList_)
        if (r->listPosition > position)
            for (auto& o : r->elements()) move(o);
    move(hats ? hatSinker_ : bonusSinker_);
}

// Opens a closed row or closes an open one. Other rows keep their state, so several can be open at
// once, each having pushed the rows below it down by cellH_. A tap within kLabTapGuardMs of the
// last accepted one is refused and changes nothing.
bool TheLab::selectListItem(LabListItem& row) {
    const double now = gameClock.time();
    if (now < lastTap_ + kLabTapGuardMs) return false;
    lastTap_ = now;
    if (!row.isExpanded) {
        row.isExpanded = true;
        row.expansion->setVisible(true);
        row.description->setVisible(true);
        playSound(sfx.menu.theLab.touch02, false, onUi());
        if (row.isHat) {
            const HatRecord* hat = hatDB.get(row.itemNumber);
            // Opening a row tries the hat on in the preview even when it is not owned;
            // savedData.hatEquipped stays as it is.
            if (hat) swapHatPreview(*hat);
            if (!isHatOwned(row.itemNumber)) {
                row.buyButton->setVisible(true);
            } else {
                row.equipButton->setVisible(true);
                row.equipActive = true;
                // Grey marks the hat already worn. The button stays active all the same, and
                // equipHat is what refuses it.
                row.equipButton->setFillGray(isHatEquipped(row.itemNumber) ? kGreyTint : 1.0f);
            }
        } else {
            row.buyButton->setVisible(true);
        }
        const auto& list = row.isHat ? hatList_ : bonusList_;
        // The last row's top plus the open height. With heights 50 and 100 and a top at 500 this
        // is 600, just where the closed last row ends once it has slid down by 50.
        const double foot = list.back()->background->y() - cellH_ / 2 + openH_;
        moveRowsBelow(row.isHat, row.listPosition, cellH_);
        // Lets the scroll view take in the lengthened list at once.
        auto circle = eng::display::newCircle((row.isHat ? hatView_ : bonusView_)->content(), 25, foot, kFootCircleR);
        circle->setFillColor(0, 0, 0, 0);
        // The circle stays well beyond the 200 ms slide, by which time the rows themselves reach
        // that far; the timer's copy of the pointer keeps it alive until then.
        eng::rt().timers().performWithDelay(kFootCircleMs, [circle] { circle->removeSelf(); });
        eng::print("selected " + row.name());
    } else {
        row.isExpanded = false;
        row.expansion->setVisible(false);
        row.description->setVisible(false);
        playSound(sfx.menu.theLab.touch01, false, onUi());
        row.buyButton->setVisible(false);
        if (row.equipButton) {
            row.equipButton->setVisible(false);
            row.equipActive = false;
        }
        // Takes back exactly the distance added on opening, so the rows return to their former
        // places.
        moveRowsBelow(row.isHat, row.listPosition, -cellH_);
        eng::print("selected nothing");
    }
    return true;
}

// Gives owned hats their look and leaves the rest alone, so it can run again after a purchase.
// Positions are taken from the row's own images rather than from its list place, which keeps them
// right while rows above are open.
void TheLab::formatOwnedHats() {
    for (auto& r : hatList_) {
        if (!isHatOwned(r->itemNumber)) continue;
        setPriceText(*r, "OWNED");
        r->price->setPosition(r->priceIcon->x() + kLockedShift, r->background->y() - 1);
        r->priceIcon->setVisible(false);
        r->background->setFillColor(kOwnedTintR, kOwnedTintG, kOwnedTintB);
        r->expansion->setFillColor(kOwnedTintR, kOwnedTintG, kOwnedTintB);
    }
}

void TheLab::formatOwnedBonuses() {
    for (auto& r : bonusList_) {
        if (!bonusShowsCount(r->itemNumber)) continue;
        const BonusRecord* b = bonusDB.get(r->itemNumber);
        r->description->setText("Owned: " + std::to_string(numBonusesOwned(r->itemNumber)) + "\n" + b->desc);
        // The top is worked back from the open cell's present centre, so the text lands correctly
        // even when the row has been pushed down.
        const double top = r->expansion->y() - openH_ / 2;
        r->description->setY(top + kDescShareWithCount * openH_);
    }
}

void TheLab::formatAffordableHats() {
    for (auto& r : hatList_) {
        const HatRecord* h = hatDB.get(r->itemNumber);
        const bool active = h->price <= savedData.mulch && h->buyable;
        r->markedAffordable = active;
        if (active) r->buyButton->setFillGray(1);
        else if (h->price != 0) r->buyButton->setFillGray(kGreyTint);  // the lock keeps its look
    }
}

void TheLab::formatAffordableBonuses() {
    for (auto& r : bonusList_) {
        const BonusRecord* b = bonusDB.get(r->itemNumber);
        const int id = r->itemNumber;
        bool active = b->price <= savedData.mulch;
        // Three bonuses need more than the price: the auto grinder only while none is owned, the
        // skeleton key only while a level is locked, and the world unlock only while a world is.
        // With nothing left to open they stay grey however large the balance.
        if (active && id == bonusIds::autoGrinder) active = numBonusesOwned(id) == 0;
        if (active && id == bonusIds::skeletonKey) active = nextLockedLevel().has_value();
        if (active && id == bonusIds::worldUnlock) active = nextLockedWorld().has_value();
        r->markedAffordable = active;
        r->buyButton->setFillGray(active ? 1.0f : kGreyTint);
    }
}

void TheLab::openNotification(nlohmann::json params) {
    eng::SceneOptions o;
    o.effect = eng::SceneEffect::ZoomOutInFade;
    o.time = 200;
    o.isModal = true;
    o.params = std::move(params);
    eng::rt().scenes().showOverlay("notification", o);
}

// Buys the row's hat and puts it on at once. False means nothing was charged: the hat is unknown,
// already owned or too dear.
bool TheLab::buyHat(LabListItem& row) {
    const HatRecord* hat = hatDB.get(row.itemNumber);
    if (!hat) return false;
    if (isHatOwned(hat->id)) {
        eng::print("tried to buy owned hat (" + hat->name + ")");
        return false;
    }
    if (savedData.mulch < hat->price) {
        eng::print("cannot afford that hat (" + hat->name + ")");
        return false;
    }
    playSound(sfx.menu.theLab.purchase, false, onUi());
    // The charge and the ownership are written and saved together, before the formatting calls
    // below, which read both to redraw the rows.
    savedData.mulch -= hat->price;
    savedData.hatsOwned.push_back(hat->id);
    saveUserData();
    row.buyButton->setVisible(false);
    row.markedAffordable = false;
    row.equipButton->setVisible(true);
    row.equipActive = true;
    row.equipButton->setFillGray(kGreyTint);
    lab_updateMulchReadout();
    formatOwnedHats();
    formatAffordableHats();
    formatAffordableBonuses();
    eng::print("bought " + hat->name);
    // Must come after the hat has joined hatsOwned, since equipHat refuses a hat that is not
    // owned. It also saves again, with the new hat worn.
    equipHat(row);
    openNotification({{"messageType", "unlockedHat"}, {"unlockedHat", hat->id}});
    return true;
}

// Wears an owned hat; one that is unknown, not owned or already worn gives false and leaves the
// save alone.
bool TheLab::equipHat(LabListItem& row) {
    const HatRecord* hat = hatDB.get(row.itemNumber);
    if (!hat || !isHatOwned(hat->id) || isHatEquipped(hat->id)) return false;
    if (hat->id == kCuteBow) playSound(sfx.menu.theLab.squee);
    savedData.hatEquipped = row.itemNumber;
    saveUserData();
    // Every hat's button is brightened first, which clears the grey of the hat worn until now;
    // then only the new one is greyed.
    for (auto& r : hatList_) r->equipButton->setFillGray(1);
    pop(row.equipButton);
    row.equipButton->setFillGray(kGreyTint);
    swapHatPreview(*hat);
    zap();
    eng::print("equipped " + hat->name);
    return true;
}

// Starts a bonus purchase. The price is tested here but taken in confirmPurchase, which the
// skeleton key and world unlock branches do not call: they open a notification and leave the
// balance untouched.
bool TheLab::buyBonus(LabListItem& row) {
    const BonusRecord* bonus = bonusDB.get(row.itemNumber);
    if (!bonus) return false;
    if (savedData.mulch < bonus->price) {
        eng::print("cannot afford that bonus (" + bonus->name + ")");
        return false;
    }
    std::vector<int> buyable;
    if (bonus->id == bonusIds::randomHat) {
        for (const auto& h : hatDB.hats)
            if (h.buyable) buyable.push_back(h.id);
        // Nothing to draw from: refuse rather than charge for nothing.
        if (buyable.empty()) {
            eng::print("no hats to draw a random hat from");
            return false;
        }
    }
    playSound(sfx.menu.theLab.purchase, false, onUi());
    if (bonus->id == bonusIds::randomHat) {
        // The range includes both ends, hence the size less 1: five hats draw an index from 0 to
        // 4. The empty list was refused above, as it would give an upper end of -1.
        const int drawn = buyable[static_cast<size_t>(eng::rt().random().range(0, static_cast<int>(buyable.size()) - 1))];
        unlockHat(drawn);
        openNotification({{"messageType", "unlockedHat"}, {"unlockedHat", drawn}});
        eng::print("unlocked a random hat, opening notification");
        formatOwnedHats();
    }
    const nlohmann::json item = {{"itemNumber", bonus->id}, {"isBonus", true}, {"isHat", false}, {"title", bonus->name}};
    if (bonus->id == bonusIds::skeletonKey) {
        openNotification({{"messageType", "unlockLevel"}, {"selectedItem", item}});
        eng::print("possibly unlocking level, opening notification");
    } else if (bonus->id == bonusIds::worldUnlock) {
        openNotification({{"messageType", "unlockWorld"}, {"selectedItem", item}});
        eng::print("possibly unlocking world, opening notification");
    } else {
        // The random hat comes through here too, so it is charged after the hat has been unlocked.
        confirmPurchase(row);
    }
    pop(row.buyButton);
    return true;
}

// Takes the price without testing the balance, so the caller must have made sure that it is
// covered, as buyBonus does.
bool TheLab::confirmPurchase(LabListItem& row) {
    const BonusRecord* bonus = bonusDB.get(row.itemNumber);
    if (!bonus) return false;
    savedData.mulch -= bonus->price;
    // A bonus without a counter in the save record gives null here; it is still paid for, but
    // nothing is counted.
    if (int* slot = savedData.bonusSlot(bonus->id)) *slot += 1;
    saveUserData();
    lab_updateMulchReadout();
    // Runs after the counter has gone up, so that the "Owned" line shows the new number.
    formatOwnedBonuses();
    formatAffordableBonuses();
    formatAffordableHats();
    eng::print("confirmed purchase " + bonus->name);
    return true;
}

} // namespace game
