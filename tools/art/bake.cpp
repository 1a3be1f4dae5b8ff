#include "tools/art/bake.h"

#include "tools/art/draw/artDraw.h"
#include "tools/art/frameOrder.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace artbake {

namespace {

// Spare pixels between packed frames so that filtering never bleeds one frame
// into the next; dropped step by step for textures that only fit without.
constexpr int kPaddings[] = {2, 1, 0};

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

SurfacePtr makeSurface(int w, int h) {
    return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1)),
                      &cairo_surface_destroy);
}

// Where a painter's picture goes inside its box: p' = s * p + (tx, ty), in the
// painter's own points.
struct Fit {
    double s = 1, tx = 0, ty = 0;
};

// Paint kept this far inside a frame's box, in points, so that not even the
// antialiasing of an outline reaches the box's outermost pixels.
constexpr double kInkMargin = 1.5;

// With a turn of -90 or 90 degrees the painter draws upright in the h by w box
// and the picture is laid on its side.
void painterBox(int w, int h, int turn, int& pw, int& ph) {
    pw = turn != 0 ? h : w;
    ph = turn != 0 ? w : h;
}

// Draws a picture of shown size w by h at `scale` pixels per point, placed by `fit`.
SurfacePtr render(const std::string& painter, const nlohmann::json& args, int w, int h, int scale,
                  const std::string& what, int turn = 0, Fit fit = {}) {
    if (turn != 0 && turn != 90 && turn != -90)
        throw std::runtime_error(what + ": a turn must be -90, 0 or 90 degrees");
    SurfacePtr s = makeSurface(w * scale, h * scale);
    cairo_t* cr = cairo_create(s.get());
    cairo_scale(cr, scale, scale);
    int pw, ph;
    painterBox(w, h, turn, pw, ph);
    if (turn != 0) {
        cairo_translate(cr, w / 2.0, h / 2.0);
        cairo_rotate(cr, turn * M_PI / 180.0);
        cairo_translate(cr, -h / 2.0, -w / 2.0);
    }
    cairo_translate(cr, fit.tx, fit.ty);
    cairo_scale(cr, fit.s, fit.s);
    bool known = artdraw::paint(cr, painter, pw, ph, args);
    cairo_destroy(cr);
    if (!known) throw std::runtime_error(what + ": no painter named \"" + painter + "\"");
    cairo_surface_flush(s.get());
    return s;
}

// Where the painter puts paint, in its own points, drawn on an unbounded
// surface so that what falls outside the box is measured too.
struct Ink {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;
};

Ink inkOf(const std::string& painter, const nlohmann::json& args, int pw, int ph) {
    cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(rec);
    artdraw::paint(cr, painter, pw, ph, args);
    cairo_destroy(cr);
    Ink ink;
    double x, y, w, h;
    cairo_recording_surface_ink_extents(rec, &x, &y, &w, &h);
    cairo_surface_destroy(rec);
    if (w > 0 && h > 0) ink = {x, y, x + w, y + h, false};
    return ink;
}

// "inset": a picture that reaches past the margin is shrunk about the box's
// centre until it lies inside; one that fits is left as it is.
Fit insetFit(const Ink& ink, int pw, int ph) {
    if (ink.empty) return {};
    const double cx = pw / 2.0, cy = ph / 2.0;
    double s = 1;
    auto limit = [&](double inkAt, double edge, double centre) {
        // The ink at `inkAt` must end up no farther out than `edge`.
        if ((inkAt - centre) * (edge - centre) <= 0) return;
        const double reach = std::fabs(inkAt - centre), room = std::fabs(edge - centre);
        if (reach > room) s = std::min(s, room / reach);
    };
    limit(ink.x0, kInkMargin, cx);
    limit(ink.x1, pw - kInkMargin, cx);
    limit(ink.y0, kInkMargin, cy);
    limit(ink.y1, ph - kInkMargin, cy);
    return {s, cx * (1 - s), cy * (1 - s)};
}

// "figure": the picture is scaled up or down to fill the box within the
// margin and centred in it.
Fit figureFit(const Ink& ink, int pw, int ph) {
    if (ink.empty) return {};
    const double iw = ink.x1 - ink.x0, ih = ink.y1 - ink.y0;
    const double s = std::min((pw - 2 * kInkMargin) / iw, (ph - 2 * kInkMargin) / ih);
    return {s, pw / 2.0 - s * (ink.x0 + ink.x1) / 2, ph / 2.0 - s * (ink.y0 + ink.y1) / 2};
}

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// Smallest box holding every pixel that is not fully transparent.
Box opaqueBounds(cairo_surface_t* s) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        auto row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) return {0, 0, 1, 1};  // an empty picture still needs a pixel
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void writePng(cairo_surface_t* s, const fs::path& path) {
    fs::create_directories(path.parent_path());
    // Write beside and rename, so a reader never sees half a file.
    fs::path tmp = path;
    tmp += ".tmp";
    if (cairo_surface_write_to_png(s, tmp.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path.string());
    fs::rename(tmp, path);
}

void writeText(const std::string& text, const fs::path& path) {
    fs::create_directories(path.parent_path());
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << text;
        if (!out) throw std::runtime_error("cannot write " + path.string());
    }
    fs::rename(tmp, path);
}

struct Frame {
    std::string name;
    int number = 0;
    int w = 0, h = 0;  // shown size
    bool trim = false;
    Box stored;        // in the single-size full image
    SurfacePtr one{nullptr, &cairo_surface_destroy}, two{nullptr, &cairo_surface_destroy};
    int x = 0, y = 0;  // place in the single-size texture
};

std::string atlasLabel(const nlohmann::json& atlas) { return atlas.value("module", std::string("?")); }

// Places frames with stb_rect_pack; false when they do not all fit.
bool pack(std::vector<Frame>& frames, int texW, int texH, int pad) {
    std::vector<stbrp_rect> rects(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = frames[i].stored.w + pad;
        rects[i].h = frames[i].stored.h + pad;
    }
    // The padding goes right and below each frame; the texture edge needs none.
    int binW = texW + pad, binH = texH + pad;
    std::vector<stbrp_node> nodes(binW);
    stbrp_context ctx;
    stbrp_init_target(&ctx, binW, binH, nodes.data(), binW);
    stbrp_setup_heuristic(&ctx, STBRP_HEURISTIC_Skyline_BF_sortHeight);
    if (!stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()))) return false;
    for (const auto& r : rects) {
        frames[r.id].x = r.x;
        frames[r.id].y = r.y;
    }
    return true;
}

}  // namespace

std::string modulePath(const std::string& module) {
    std::string p = module;
    std::replace(p.begin(), p.end(), '.', '/');
    return p;
}

nlohmann::json loadManifest(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the art manifest " + path);
    nlohmann::json m;
    try {
        m = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        throw std::runtime_error("art manifest " + path + " is not valid JSON: " + e.what());
    }
    if (!m.contains("atlases") || !m["atlases"].is_array())
        throw std::runtime_error("art manifest " + path + " has no \"atlases\" list");
    std::set<std::string> modules;
    for (const auto& a : m["atlases"]) {
        std::string mod = atlasLabel(a);
        if (!modules.insert(mod).second) throw std::runtime_error(mod + ": listed twice");
        std::vector<std::string> names;
        std::set<std::string> seen;
        for (const auto& f : a.at("frames")) {
            std::string name = f.at("name");
            if (!seen.insert(name).second) throw std::runtime_error(mod + ": frame \"" + name + "\" listed twice");
            if (f.at("size")[0].get<int>() <= 0 || f.at("size")[1].get<int>() <= 0)
                throw std::runtime_error(mod + ": frame \"" + name + "\" has no size");
            names.push_back(name);
        }
        std::optional<std::string> first;
        if (a.contains("first")) first = a["first"].get<std::string>();
        std::vector<std::string> order = numberFrames(names, first);
        for (const auto& f : a.at("frames")) {
            std::string name = f.at("name");
            int want = f.at("n");
            int got = static_cast<int>(std::find(order.begin(), order.end(), name) - order.begin()) + 1;
            if (want != got)
                throw std::runtime_error(mod + ": frame \"" + name + "\" is listed as number " + std::to_string(want) +
                                         " but its name puts it at number " + std::to_string(got));
        }
    }
    return m;
}

void bakeAtlas(const nlohmann::json& atlas, const std::string& outDir) {
    const std::string mod = atlasLabel(atlas);
    const int texW = atlas.at("texture")[0], texH = atlas.at("texture")[1];
    // How each frame is placed in its box. Frames of one animation (the same
    // painter and arguments but for "step", at one size) share one fit, so
    // that the figure does not swim from frame to frame.
    const auto& entries = atlas.at("frames");
    std::vector<std::string> groupOf(entries.size());
    std::vector<Ink> inks(entries.size());
    std::map<std::string, Ink> groups;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& f = entries[i];
        const std::string mode = f.value("fit", atlas.value("fit", std::string("inset")));
        if (f.value("bleeds", atlas.value("bleeds", false)) || mode == "none") continue;
        if (mode != "inset" && mode != "figure")
            throw std::runtime_error(mod + " frame \"" + f.at("name").get<std::string>() + "\": fit \"" + mode +
                                     "\" is neither \"inset\", \"figure\" nor \"none\"");
        int pw, ph;
        painterBox(f.at("size")[0], f.at("size")[1], f.value("turn", atlas.value("turn", 0)), pw, ph);
        nlohmann::json args = f.value("args", nlohmann::json::object());
        inks[i] = inkOf(f.at("draw"), args, pw, ph);
        args.erase("step");
        groupOf[i] = mode + " " + f.at("draw").get<std::string>() + " " + args.dump() + " " + std::to_string(pw) +
                     "x" + std::to_string(ph);
        if (inks[i].empty) continue;
        Ink& g = groups[groupOf[i]];
        if (g.empty) g = inks[i];
        g = {std::min(g.x0, inks[i].x0), std::min(g.y0, inks[i].y0), std::max(g.x1, inks[i].x1),
             std::max(g.y1, inks[i].y1), false};
    }
    std::vector<Frame> frames;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& f = entries[i];
        Frame fr;
        fr.name = f.at("name");
        fr.number = f.at("n");
        fr.w = f.at("size")[0];
        fr.h = f.at("size")[1];
        fr.trim = f.at("trim");
        const std::string what = mod + " frame \"" + fr.name + "\"";
        nlohmann::json args = f.value("args", nlohmann::json::object());
        std::string painter = f.at("draw");
        const int turn = f.value("turn", atlas.value("turn", 0));
        Fit fit;
        if (!groupOf[i].empty() && groups.count(groupOf[i])) {
            int pw, ph;
            painterBox(fr.w, fr.h, turn, pw, ph);
            const Ink& g = groups[groupOf[i]];
            fit = groupOf[i].rfind("figure", 0) == 0 ? figureFit(g, pw, ph) : insetFit(g, pw, ph);
        }
        fr.one = render(painter, args, fr.w, fr.h, 1, what, turn, fit);
        fr.two = render(painter, args, fr.w, fr.h, 2, what, turn, fit);
        fr.stored = fr.trim ? opaqueBounds(fr.one.get()) : Box{0, 0, fr.w, fr.h};
        frames.push_back(std::move(fr));
    }
    // Skyline packing can strand space between frames of uneven sizes; a
    // second try trims all frames of one shown size alike (the union of their
    // boxes), which packs animation runs as a regular grid.
    std::vector<Box> own;
    for (const auto& f : frames) own.push_back(f.stored);
    std::map<std::pair<int, int>, Box> unions;
    for (const auto& f : frames) {
        if (!f.trim) continue;
        auto key = std::make_pair(f.w, f.h);
        auto it = unions.find(key);
        if (it == unions.end()) {
            unions[key] = f.stored;
            continue;
        }
        Box& u = it->second;
        int x1 = std::max(u.x + u.w, f.stored.x + f.stored.w), y1 = std::max(u.y + u.h, f.stored.y + f.stored.h);
        u.x = std::min(u.x, f.stored.x);
        u.y = std::min(u.y, f.stored.y);
        u.w = x1 - u.x;
        u.h = y1 - u.y;
    }
    bool packed = false;
    for (int pad : kPaddings) {
        for (bool grouped : {false, true}) {
            for (size_t i = 0; i < frames.size(); ++i)
                frames[i].stored = grouped && frames[i].trim ? unions[{frames[i].w, frames[i].h}] : own[i];
            if (pack(frames, texW, texH, pad)) {
                packed = true;
                break;
            }
        }
        if (packed) break;
    }
    if (!packed) {
        long area = 0;
        for (size_t i = 0; i < frames.size(); ++i) area += long(own[i].w) * own[i].h;
        throw std::runtime_error(mod + ": its " + std::to_string(frames.size()) + " frames (" + std::to_string(area) +
                                 " stored pixels) do not fit its " + std::to_string(texW) + " by " +
                                 std::to_string(texH) + " texture");
    }
    std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.number < b.number; });

    // Both textures from one layout: the double-size one is the single-size
    // layout with every number doubled, each frame drawn natively at 2x.
    for (int scale : {1, 2}) {
        SurfacePtr tex = makeSurface(texW * scale, texH * scale);
        cairo_t* cr = cairo_create(tex.get());
        for (const auto& f : frames) {
            cairo_surface_t* src = scale == 1 ? f.one.get() : f.two.get();
            cairo_save(cr);
            cairo_rectangle(cr, f.x * scale, f.y * scale, f.stored.w * scale, f.stored.h * scale);
            cairo_clip(cr);
            cairo_set_source_surface(cr, src, (f.x - f.stored.x) * scale, (f.y - f.stored.y) * scale);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        fs::path p = fs::path(outDir) / (modulePath(mod) + (scale == 2 ? "@2x.png" : ".png"));
        writePng(tex.get(), p);
    }

    nlohmann::json list = nlohmann::json::array();
    nlohmann::json index = nlohmann::json::object();
    for (const auto& f : frames) {
        nlohmann::ordered_json r;
        nlohmann::json rect = {{"x", f.x}, {"y", f.y}, {"width", f.stored.w}, {"height", f.stored.h}};
        if (f.trim) {
            rect["sourceX"] = f.stored.x;
            rect["sourceY"] = f.stored.y;
            rect["sourceWidth"] = f.w;
            rect["sourceHeight"] = f.h;
        }
        list.push_back(rect);
        index[f.name] = f.number;
    }
    nlohmann::json desc = {
        {"sheet", {{"frames", list}, {"sheetContentWidth", texW}, {"sheetContentHeight", texH}}},
        {"frameIndex", index}};
    writeText(desc.dump(1) + "\n", fs::path(outDir) / (modulePath(mod) + ".json"));
}

void bakeImage(const nlohmann::json& image, const std::string& outDir) {
    const std::string path = image.at("path");
    const int w = image.at("size")[0], h = image.at("size")[1];
    nlohmann::json args = image.value("args", nlohmann::json::object());
    for (int scale : {1, 2}) {
        SurfacePtr s = render(image.at("draw"), args, w, h, scale, path);
        std::string file = path;
        if (scale == 2) file.insert(file.size() - 4, "@2x");
        writePng(s.get(), fs::path(outDir) / file);
    }
}

std::vector<std::string> bakeAll(const nlohmann::json& manifest, const std::string& outDir, unsigned threads) {
    std::vector<const nlohmann::json*> jobs;
    for (const auto& a : manifest.at("atlases")) jobs.push_back(&a);
    size_t atlasCount = jobs.size();
    if (manifest.contains("images"))
        for (const auto& i : manifest["images"]) jobs.push_back(&i);
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::vector<std::string> errors;
    auto worker = [&] {
        for (size_t j; (j = next++) < jobs.size();) {
            try {
                if (j < atlasCount) bakeAtlas(*jobs[j], outDir);
                else bakeImage(*jobs[j], outDir);
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> g(lock);
                errors.push_back(e.what());
            }
        }
    };
    threads = std::max(1u, threads);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    std::sort(errors.begin(), errors.end());
    return errors;
}

}  // namespace artbake
