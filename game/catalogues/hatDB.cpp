// The hat catalogue as one table: every hat's texts, price, image, placement
// and power declaration in a row. initialize() turns the rows into records and
// makes each hat's power from its row.

#include "game/catalogues/hatDB.h"

#include <optional>

#include "game/catalogues/hatPowers.h"

namespace game {

// The lookup that initialize() installs reads this object by name, so this is the instance to
// initialize. Until then it is empty and get() answers null for every id.
HatDB hatDB;

namespace {

using ZombieHook = void (*)(Zombie&);
using PlainHook = void (*)();

/// One row of the catalogue. Placement values not given by hand are 0.
struct HatRow {
    // Rows are filled by position, so the order of these fields is the order of the values in the
    // table. The id has to equal the row's place counted from 1, because get() finds a record by
    // place and never compares this field.
    int id;
    const char* name;
    const char* desc;
    int price;            ///< 0: never sold, shown "LOCKED"
    // Kept apart from the price, which does not decide it: No Hat has price 1 and is still not
    // buyable.
    bool buyable;
    int sprite;           ///< hats atlas frame; 0: no image
    double thumbRotation;
    double thumbX, thumbY;
    // brainScale is an addition to 1, not a factor: 0 leaves the hat at the brain's scale, the
    // Thimble's 1.8 gives 2.8 times and the Space Helmet's -0.05 gives 0.95 times.
    double brainX, brainY, brainScale, brainRotation;
    // A row may end before this field and take the defaults from here on. Without stats a hat
    // still gets a power; Power::create() then leaves the power's own stats at their defaults.
    std::optional<PowerStats> stats = std::nullopt;
    // Null means the hat does not react to that event. The three hooks are plain function
    // pointers, so a row can name a function of hatPowers directly.
    ZombieHook zombieDeath = nullptr;
    PlainHook levelEnd = nullptr;
    PlainHook recurring = nullptr;
    bool hasPower = true; ///< false only for No Hat
};

using namespace hatPowers;

// Frame n belongs to hat n up to 36; the Cat Ears take frame 37 and No Hat has
// none. The double spaces (and the Beanie's missing one) are part of the texts.
const HatRow kHatRows[] = {
    // id, name, desc, price, sold, frame, thumbRotation, thumbOffset x y, brainOffset x y scale rotation,
    // then the power: stats, zombieDeath, levelEnd, recurring.
    {1, "Party Hat", "Every zombie you squish is a reason to celebrate!", 0, false, 1, 0, -4, -5, 0, -2, 0, 0,
     std::nullopt, partyHatZombieDeath},
    {2, "Ninja Mask", "Zombies have trouble seeing you.  Unlock by beating Level 12 World 1.", 0, false, 2, 0, 2, 0,
     -3, -4, 0.25, 0, PowerStats{.aggroRange = 0.75}},
    {3, "Bacon Toupee", "Everyone loves bacon! Zombies will come running!  Unlock by beating Level 12 World 3.", 0,
     false, 3, 0, 0, -8, 0, 0, 0.3, 0, PowerStats{.aggroRange = 1.8}},
    {4, "Coffee Cup", "Hyper! Hyper! Hyper! Sling with more power!", 5400, true, 4, 0, -3, -2, 0, 0, 0, 0,
     PowerStats{.slingPower = 1.8}},
    {5, "Football Helmet", "More Bulk. More Health", 3000, true, 5, 0, 0, -5, 0, 0, 0, 0, PowerStats{.health = 50}},
    {6, "Fancy Top Hat", "Receive a mulch bonus! Bully!", 20150, true, 6, 0, -3, -6, 0, 8, 0, 0, std::nullopt, nullptr,
     topHatLevelEnd},
    {7, "Thimble", "You're tiny! See the world a whole new way!", 36300, true, 7, 0, -7, -5, -10, -15, 1.8, 0,
     PowerStats{.size = 0.5}},
    {8, "Traffic Cone", "Insert something witty about cones here.", 5400, true, 8, 0, -12, -3, 0, 0, 0, 0},
    {9, "Vampire", "Killing zombies gives you health, but you slowly lose it over time.", 65000, true, 9, 0, 1, -3, 0,
     5, 0, 0, std::nullopt, vampireZombieDeath, nullptr, vampireRecurring},
    {10, "Toady Hat", "Start the machine!  Unlock by beating Level 12 World 4.", 0, false, 10, 0, 1, -1, -3, -20, 0,
     0},
    {11, "Sombrero", "Sounds like a maraca.", 6480, true, 11, 0, 0, 5, 0, 0, 0, 0, std::nullopt,
     sombreroZombieDeath},
    {12, "Space Helmet", "No gravity, float around the world with ease!  Unlock by beating Level 6 World 4.", 0, false,
     12, 0, 0, 1, -2, -8, -0.05, 0,
     PowerStats{.density = 2, .friction = 0, .lindamp = 1, .angdamp = 1}},
    {13, "Wizard Hat", "You're a Wizard! Zombies disappear into magic!", 9330, true, 13, -45, -5, 5, 0, -8, 0, 0,
     std::nullopt, wizardHatZombieDeath},
    {14, "8-Bit Hat", "Bounce farther!", 13337, true, 14, 0, 0, 10, 0, 0, 0, 0,
     PowerStats{.density = 2, .bounce = 1.8}},
    {15, "Cowboy Hat", "Ricochet classic western style!", 6480, true, 15, 0, 2, 7, 0, 0, 0.2, 0, std::nullopt,
     cowboyZombieDeath},
    {16, "Pool Float", "Very bouncy. Unlock by beating Level 6 World 2.", 0, false, 16, 180, 0, -4, 0, -15, 0, 0,
     PowerStats{.bounce = 2.2}},
    {17, "Chef Hat", "Zombies make more mulch, but you are a lot more fragile!  Unlock by beating Level 12 World 2.", 0,
     false, 17, 0, -5, 6, 0, -5, 0, 0, PowerStats{.health = -100}, chefHatZombieDeath},
    {18, "Big Burger", "More power. More to eat.", 7770, true, 18, 0, 0, 3, 0, 0, 0, 0,
     PowerStats{.slingPower = 1.2, .size = 1.2}},
    {19, "Horse Armor", "Premium protection for a noble brain. Protects absolutely nothing!", 0, false, 19, 0, 0, -1,
     0, 4, 0, 0},
    {20, "Devil Horns", "For those who are bad scientists.", 6660, true, 20, 0, 0, -1, -2, -43, 0, 0},
    // The false movementControl is declared and changes nothing: touches still steer a fast brain.
    {21, "Rocket Pack", "BLAST OFF!!!  Unlock by beating Level 6 World 3.", 0, false, 21, 0, 0, -1, 0, 0, 0, 0,
     PowerStats{.slingPower = 5, .movementControl = false}},
    {22, "Halo", "For those who are good scientists.", 7770, true, 22, 0, -1, 0, 0, -3, 0, 0},
    {23, "3D Glasses", "They're all the rage.", 1000, true, 23, 0, 0, -9, 0, 0, 0, 0},
    {24, "Cute Bow", "Who's a cute brain!?  Bows are for winners!", 1200, true, 24, 0, 15, -5, 0, 0, 0, 0},
    {25, "Bandage", "You've been in the midst of battle.", 1200, true, 25, 0, -1, -10, 0, 0, 0, 0},
    {26, "Ladybug", "Ladybugs eat aphids and are great for pest control!", 9330, true, 26, 0, 1, 4, 0, -5, 0.2, 0},
    {27, "Beanie", "The original beanie.Unlock by beating Level 6 World 1.", 0, false, 27, 0, 0, 0, 0, 0, 0, 0},
    {28, "Miner Helmet", "Diggy diggy hole!", 2080, true, 28, 0, 0, 3, 0, 0, 0, 0},
    {29, "Pirate Hat", "Go plunder some booty!", 2500, true, 29, 0, 1, -3, 0, -2, 0.15, 5},
    {30, "Flower Pot", "It's a garden on the go!", 1000, true, 30, 0, -14, -6, 0, -15, 0, 0},
    {31, "Rice Hat", "Go avenge your father.", 6480, true, 31, 0, 0, -1, 0, -3, 0, 0},
    {32, "Jack-o-lantern", "Happy Halloween!", 5400, true, 32, 0, 0, -5, 0, 0, 0, 0},
    {33, "Witch Hat", "Are you a good brain or a bad brain?", 9330, true, 33, -90, -5, 11, 0, -8, 0, 0},
    {34, "Crown", "We're in the money!", 127500, true, 34, 0, -2, -1, -5, -10, 0.5, -5},
    {35, "Robot Head", "01111010 01101111 01101101 01100010 01101001 01100101", 10110, true, 35, 0, 1, -3, 4, 0, 0,
     0},
    {36, "Microwave", "Whoop! Whoop! Whoop! Whoop!", 0, false, 36, -90, -2, 8, -15, -20, 0.3, 0},
    {37, "No Hat", "Au naturale!", 1, false, 0, 0, 0, 0, 0, 0, 0, 0, std::nullopt, nullptr, nullptr, nullptr, false},
    {38, "Cat Ears", "Nyan nyan nyan", 1400, true, 37, 0, 0, -7, 0, 0, 0, 0},
};

// Checks the number of rows only. Two swapped rows or a repeated id would still compile, and get()
// would then hand out the wrong hat, so a new row goes at the end with the next id and kHatCount
// grows with it.
static_assert(sizeof(kHatRows) / sizeof(kHatRows[0]) == HatDB::kHatCount, "one row per hat id");

// Copies the row into a record that owns its texts as strings, then makes the power from the
// record's own powerParams, so what the Lab reads there and what the power applies come from the
// same values.
HatRecord recordOf(const HatRow& row) {
    HatRecord r;
    r.id = row.id;
    r.name = row.name;
    r.desc = row.desc;
    r.sprite = row.sprite;
    r.price = row.price;
    r.buyable = row.buyable;
    r.thumbRotation = row.thumbRotation;
    r.thumbOffset = {row.thumbX, row.thumbY};
    r.brainOffset = {row.brainX, row.brainY, row.brainScale, row.brainRotation};

    // Stays an empty optional when the row has no stats, so a reader of powerParams has to test it
    // before looking at a field such as size.
    r.powerParams.stats = row.stats;
    // Hooks the row lacks stay empty in the record. Power::create() takes its arguments by value
    // and puts do-nothing functions into its own copy, so the hooks held by the power can be
    // called untested while those in powerParams cannot.
    if (row.zombieDeath) r.powerParams.events.zombieDeath = row.zombieDeath;
    if (row.levelEnd) r.powerParams.events.levelEnd = row.levelEnd;
    if (row.recurring) r.powerParams.recurring = row.recurring;
    // Comes after the parameters are filled in, since the power is made from them. No Hat skips
    // this and keeps a null power, so code that uses the worn hat's power has to allow for null.
    if (row.hasPower)
        r.power = Power::create(row.id, r.powerParams.stats, r.powerParams.events, r.powerParams.recurring);
    return r;
}

} // namespace

// Rebuilds the whole list, so a second call leaves every pointer handed out by get() dangling.
void HatDB::initialize() {
    hats.clear();
    // Makes room for all the records at once, so the vector does not move them while it grows.
    hats.reserve(kHatCount);
    // Table order becomes index order, which is what lets get() turn an id into an index by
    // subtracting 1.
    for (const HatRow& row : kHatRows) hats.push_back(recordOf(row));
    // Captures nothing and goes through get() at each call, so lookups have the same range check
    // and follow the current contents of the list.
    setHatLookup([](int id) { return hatDB.get(id); });
}

// Answers null for 0, negative ids and ids past the end, so callers can pass an id they have not
// checked but must test the result.
const HatRecord* HatDB::get(int id) const {
    // Compares with the filled size rather than kHatCount, which keeps an early call, when the
    // list is still empty, from indexing into nothing.
    if (id < 1 || id > size()) return nullptr;
    // Id 1 is hats[0] and id 38, the Cat Ears, is hats[37].
    return &hats[id - 1];
}

} // namespace game
