#pragma once

#include "engine/resources/PngWriter.h"
#include "engine/resources/sdl/SdlImageDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Compares a frame with a committed PNG under tests/backends/golden/. Run the test with
// BB_UPDATE_GOLDEN=1 to write the PNGs anew (then look at them before committing).
//
// A pixel differs when a channel is off by more than `channelTolerance`; the frame matches
// when at most `maxDifferingFraction` of its pixels differ (drivers may round a little
// differently at edges).
struct GoldenResult {
    bool matches = false;
    std::string message;
};

inline std::string goldenPath(const std::string& name) {
    return std::string(BOLTBRAWL_SOURCE_DIR) + "/tests/backends/golden/" + name + ".png";
}

inline GoldenResult compareWithGolden(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba,
                                      int channelTolerance = 6, double maxDifferingFraction = 0.002) {
    const std::string path = goldenPath(name);
    const char* update = std::getenv("BB_UPDATE_GOLDEN");
    if (update && *update == '1') {
        bool saved = bb::savePng(path, width, height, rgba.data());
        return {saved, saved ? "golden written: " + path : "cannot write " + path};
    }
    // The frame as seen, for a person to look at when the comparison fails.
    const std::string actualPath = std::string(BOLTBRAWL_BINARY_DIR) + "/golden-actual-" + name + ".png";
    bb::savePng(actualPath, width, height, rgba.data());

    bb::DecodedImage golden = bb::loadImageFile(path);
    if (golden.empty()) return {false, "no golden picture " + path + " (BB_UPDATE_GOLDEN=1 writes it)"};
    if (golden.width != width || golden.height != height)
        return {false, "golden is " + std::to_string(golden.width) + "x" + std::to_string(golden.height) +
                           ", frame is " + std::to_string(width) + "x" + std::to_string(height)};
    size_t differing = 0;
    int worst = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        int pixelWorst = 0;
        for (int c = 0; c < 4; ++c) pixelWorst = std::max(pixelWorst, std::abs(int(rgba[i + c]) - int(golden.rgba[i + c])));
        worst = std::max(worst, pixelWorst);
        if (pixelWorst > channelTolerance) ++differing;
    }
    const double fraction = double(differing) / (double(width) * height);
    GoldenResult result;
    result.matches = fraction <= maxDifferingFraction;
    result.message = std::to_string(differing) + " pixels differ (worst channel difference " + std::to_string(worst) +
                     "); frame saved as " + actualPath;
    return result;
}
