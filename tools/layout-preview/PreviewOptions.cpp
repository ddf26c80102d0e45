#include "PreviewOptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool parseSize(const char* text, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0;
    if (std::sscanf(text, "%d%c%d", &a, &x, &b) != 3 || (x != 'x' && x != 'X') || a < 16 || b < 16 || a > 8192 ||
        b > 8192)
        return false;
    w = a;
    h = b;
    return true;
}

}  // namespace

const char* PreviewOptions::usage() {
    return "usage: layout-preview LAYOUT.csb [--animation NAME] [--time SECONDS] [--loop]\n"
           "                      [-o OUT.png] [--size WxH] [--background PICTURE] [--resources DIR] [--list]\n";
}

bool PreviewOptions::parse(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (!std::strcmp(a, "--animation")) {
            const char* v = value(a);
            if (!v) return false;
            animation = v;
        } else if (!std::strcmp(a, "--time")) {
            const char* v = value(a);
            if (!v) return false;
            char* end = nullptr;
            time = std::strtof(v, &end);
            if (*end || !std::isfinite(time) || time < 0 || time > 3600) {   // "nan" passes both comparisons
                error = std::string("bad time ") + v;
                return false;
            }
        } else if (!std::strcmp(a, "-o") || !std::strcmp(a, "--output")) {
            const char* v = value(a);
            if (!v) return false;
            output = v;
        } else if (!std::strcmp(a, "--size")) {
            const char* v = value(a);
            if (!v) return false;
            if (!parseSize(v, width, height)) {
                error = std::string("bad size ") + v + " (WxH)";
                return false;
            }
        } else if (!std::strcmp(a, "--background")) {
            const char* v = value(a);
            if (!v) return false;
            background = v;
        } else if (!std::strcmp(a, "--resources")) {
            const char* v = value(a);
            if (!v) return false;
            resources = v;
        } else if (!std::strcmp(a, "--loop")) {
            loop = true;
        } else if (!std::strcmp(a, "--list")) {
            list = true;
        } else if (a[0] == '-') {
            error = std::string("unknown option ") + a;
            return false;
        } else if (layout.empty()) {
            layout = a;
        } else {
            error = std::string("a second layout ") + a;
            return false;
        }
    }
    if (layout.empty()) {
        error = "no layout named";
        return false;
    }
    return true;
}
