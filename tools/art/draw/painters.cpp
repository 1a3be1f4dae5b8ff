/*
 * Gathers named painters into one table, built once on first use, and runs the requested one
 * between cairo_save and cairo_restore, so transforms and clips it sets end there.
 */
#include "tools/art/draw/artDraw.h"
#include "tools/art/draw/style.h"

namespace artdraw {

namespace {

const PainterTable& painters() {
    static const PainterTable table = [] {
        PainterTable t;
        addBrainPainters(t);
        addZombiePainters(t);
        addPropPainters(t);
        addTilePainters(t);
        addHatPainters(t);
        addUiPainters(t);
        addEffectPainters(t);
        addHazardPainters(t);
        return t;
    }();
    return table;
}

}  // namespace

bool paint(cairo_t* cr, const std::string& painter, double w, double h, const nlohmann::json& args) {
    auto it = painters().find(painter);
    // An unknown name returns false before cr is touched.
    if (it == painters().end()) return false;
    cairo_save(cr);
    it->second(cr, w, h, args);
    cairo_restore(cr);
    return true;
}

}  // namespace artdraw
