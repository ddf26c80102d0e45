/*
 * Turns the command line into a PreviewOptions through one table of rows, which both the parser
 * and the help text read, so an option added there reaches both. Setters write into the options
 * object and return an empty string for success or the message to show. The check that a layout
 * was named comes after parsing, since words may come in varied order.
 */
#include "PreviewOptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/OptionTable.h"

namespace {

using Row = OptionRow<PreviewOptions>;

std::string setSize(PreviewOptions& o, const std::string& text) {
    int a = 0, b = 0;
    char x = 0;
    // "1024x768" fills all three fields, while "1024" fills one and "8x600" falls below 16, so
    // both are refused. Parsing into locals leaves the old size untouched on refusal.
    if (std::sscanf(text.c_str(), "%d%c%d", &a, &x, &b) != 3 || (x != 'x' && x != 'X') || a < 16 || b < 16 ||
        a > 8192 || b > 8192)
        return "bad size " + text + " (WxH)";
    o.width = a;
    o.height = b;
    return "";
}

std::string setTime(PreviewOptions& o, const std::string& text) {
    char* end = nullptr;
    // The value is stored before it is checked, so after an error time may hold the refused
    // number; "2.5s" leaves end at the "s" and fails.
    o.time = std::strtof(text.c_str(), &end);
    if (*end || !std::isfinite(o.time) || o.time < 0 || o.time > 3600) return "bad time " + text;   // "nan" passes both comparisons
    return "";
}

std::string setLayout(PreviewOptions& o, const std::string& word) {
    // An empty layout doubles as "none given yet".
    if (!o.layout.empty()) return "a second layout " + word;
    o.layout = word;
    return "";
}

const std::vector<Row>& options() {
    static const std::vector<Row> kRows = {
        {"--animation", nullptr, "NAME", "the animation to show (default: the layout as built)",
         storeText<PreviewOptions, &PreviewOptions::animation>},
        {"--time", nullptr, "SECONDS", "seconds into the animation (0 to 3600)", setTime},
        {"--loop", nullptr, nullptr, "play the animation looping: times past its end wrap",
         setFlag<PreviewOptions, &PreviewOptions::loop>},
        {"--output", "-o", "OUT.png", "the picture written (default preview.png)",
         storeText<PreviewOptions, &PreviewOptions::output>},
        {"--size", nullptr, "WxH", "the picture's size in pixels, 16 to 8192 a side (default 1024x768)", setSize},
        {"--background", nullptr, "PICTURE", "a picture drawn behind the layout, centred",
         storeText<PreviewOptions, &PreviewOptions::background>},
        {"--resources", nullptr, "DIR", "the runtime tree (default: ../Resources next to the program)",
         storeText<PreviewOptions, &PreviewOptions::resources>},
        {"--list", nullptr, nullptr, "print the animations and their lengths instead",
         setFlag<PreviewOptions, &PreviewOptions::list>},
        {"--help", "-h", nullptr, "show this text", setFlag<PreviewOptions, &PreviewOptions::help>},
    };
    return kRows;
}

}  // namespace

const char* PreviewOptions::usage() {
    // Static, so the returned pointer stays valid after the call.
    static const std::string text = describeOptions(options(), "layout-preview", "LAYOUT.csb");
    return text.c_str();
}

bool PreviewOptions::parse(int argc, char** argv, std::string& error) {
    error = parseOptions(options(), argc, argv, *this, setLayout);
    // An earlier parse error is kept, and --help alone needs no layout; --list still does.
    if (error.empty() && layout.empty() && !help) error = "no layout named";
    return error.empty();
}
