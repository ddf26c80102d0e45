#pragma once

// Where a frame's filled pixels go: with BENCH_PIXELS_BY_PICTURE=1 in the environment the game
// benchmarks print, after their figures, one line per picture (and per sheet frame or part of
// a picture) of the last frame drawn, largest first:
//
//   pixels battle minigame1_bg.jpg [0,0 1400x1400] x2 opaque 1.000 blended 0.000 screens
//   pixels battle minigame1_role.png mg1_jelly_walk_1.png x200 opaque 0.000 blended 0.609 screens
//
// "x" counts quads. A sheet frame (all its pieces, when it is drawn in bands) is named by the
// sheet's dictionary next to its picture; anything else by the rectangle of the picture its
// quads showed (texture pixels, top-left origin; a background cut around what hides it is one
// line, the box of its pieces). Text, pictures made in code and solid colours have
// no file: they print as "(text or code)" and "(solid colour)".

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/ValueMapReads.h"
#include "engine/render/ClippedArea.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"

namespace pixel_breakdown {

struct Part {
    std::string picture;
    std::string part;
    bool sheetFrame = false;
    int left = 1 << 30, top = 1 << 30, right = 0, bottom = 0;   // shown, for a part that is no frame
    int quads = 0;
    double opaque = 0;
    double blended = 0;
};

// The rectangle a quad shows, in texture pixels: the corners' smallest and largest coordinates.
inline std::tuple<int, int, int, int> shownRect(const bb::Quad& quad, int width, int height) {
    float u0 = 1, v0 = 1, u1 = 0, v1 = 0;
    for (const bb::QuadVertex& corner : quad.corners) {
        u0 = std::min(u0, corner.u.value());
        u1 = std::max(u1, corner.u.value());
        v0 = std::min(v0, corner.v.value());
        v1 = std::max(v1, corner.v.value());
    }
    const int x = static_cast<int>(std::lround(u0 * static_cast<float>(width)));
    const int y = static_cast<int>(std::lround(v0 * static_cast<float>(height)));
    return {x, y, static_cast<int>(std::lround(u1 * static_cast<float>(width))) - x,
            static_cast<int>(std::lround(v1 * static_cast<float>(height))) - y};
}

inline std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Frame names of the sheet whose picture is `key` ("…/minigame1.png" next to "…/minigame1.plist"),
// by their rectangles; empty for a picture that is no sheet.
inline std::map<std::tuple<int, int, int, int>, std::string> sheetFrames(const std::string& key) {
    std::map<std::tuple<int, int, int, int>, std::string> names;
    const size_t dot = key.find_last_of('.');
    if (dot == std::string::npos) return names;
    const std::string plist = key.substr(0, dot) + ".plist";
    if (!bb::FileUtils::getInstance()->isFileExist(plist)) return names;
    const bb::ValueMap sheet = bb::FileUtils::getInstance()->getValueMapFromFile(plist);
    for (const auto& [name, value] : bb::readMap(sheet, "frames")) {
        if (value.getType() != bb::Value::Type::Map) continue;
        const bb::ValueMap& frame = value.asValueMap();
        names[{bb::readInt(frame, "x"), bb::readInt(frame, "y"), bb::readInt(frame, "w"), bb::readInt(frame, "h")}] =
            name;
    }
    return names;
}

// The sheet frame the quad's rectangle lies in; empty for none.
inline std::string frameName(const std::map<std::tuple<int, int, int, int>, std::string>& frames,
                             const std::tuple<int, int, int, int>& rect) {
    // The frame the quad's rectangle lies in (a band's piece lies inside its frame); rounding may
    // take a quad a texel past its frame.
    for (const auto& [frameRect, name] : frames) {
        const auto [x, y, w, h] = frameRect;
        const auto [qx, qy, qw, qh] = rect;
        if (qx >= x - 1 && qy >= y - 1 && qx + qw <= x + w + 1 && qy + qh <= y + h + 1) return name;
    }
    return std::string();
}

inline std::string shownName(const Part& part) {
    if (part.sheetFrame) return part.part;
    char text[64];
    std::snprintf(text, sizeof text, "[%d,%d %dx%d]", part.left, part.top, part.right - part.left,
                  part.bottom - part.top);
    return text;
}

inline std::string pictureName(const bb::Texture2D* texture) {
    const std::string key = bb::TextureCache::getInstance()->keyOf(texture);
    if (!key.empty()) return baseName(key);
    return texture->getPixelsWide() == 1 && texture->getPixelsHigh() == 1 ? "(solid colour)" : "(text or code)";
}

inline void printByPicture(const char* game, const bb::Renderer& renderer) {
    const char* wanted = std::getenv("BENCH_PIXELS_BY_PICTURE");
    if (!wanted || std::string(wanted) != "1") return;
    const double pixelsPerUnit =
        renderer.screenPixels() / (double(renderer.visibleWidth()) * renderer.visibleHeight());
    const float left = renderer.visibleLeft();
    const float bottom = renderer.visibleBottom();
    const float right = left + renderer.visibleWidth();
    const float top = bottom + renderer.visibleHeight();
    std::map<std::pair<std::string, std::string>, Part> parts;
    for (int run = 0; run < renderer.drawCallCount(); ++run) {
        const bb::Texture2D* texture = renderer.runTexture(run);
        const std::string picture = pictureName(texture);
        const auto frames = sheetFrames(bb::TextureCache::getInstance()->keyOf(texture));
        const bool opaque = renderer.runBlend(run) == bb::BlendMode::Opaque;
        for (int q = renderer.runFirstQuad(run); q < renderer.runEndQuad(run); ++q) {
            const bb::Quad& quad = renderer.quads()[q];
            const auto shown = shownRect(quad, texture->getPixelsWide(), texture->getPixelsHigh());
            const std::string frame = frameName(frames, shown);
            // A picture that is no frame of a sheet is one line per texture.
            char texturePart[32];
            std::snprintf(texturePart, sizeof texturePart, "%p", static_cast<const void*>(texture));
            Part& entry = parts[{picture, frame.empty() ? texturePart : frame}];
            entry.picture = picture;
            entry.part = frame;
            entry.sheetFrame = !frame.empty();
            const auto [x, y, w, h] = shown;
            entry.left = std::min(entry.left, x);
            entry.top = std::min(entry.top, y);
            entry.right = std::max(entry.right, x + w);
            entry.bottom = std::max(entry.bottom, y + h);
            ++entry.quads;
            const double area = bb::clippedQuadArea(quad, left, bottom, right, top) * pixelsPerUnit;
            (opaque ? entry.opaque : entry.blended) += area;
        }
    }
    std::vector<Part> sorted;
    for (const auto& entry : parts) sorted.push_back(entry.second);
    std::sort(sorted.begin(), sorted.end(),
              [](const Part& a, const Part& b) { return a.opaque + a.blended > b.opaque + b.blended; });
    const double screen = renderer.screenPixels();
    for (const Part& part : sorted)
        std::printf("pixels %s %s %s x%d opaque %.3f blended %.3f screens\n", game, part.picture.c_str(),
                    shownName(part).c_str(), part.quads, part.opaque / screen, part.blended / screen);
}

}  // namespace pixel_breakdown
