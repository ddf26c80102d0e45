// asset-check --root RESOURCES TABLE...
// Fails (exit 1, one line per problem) when the runtime tree lacks a name that a table asks
// for, or a layout names a picture that does not exist. Table lines: docs/assets.md.
#include "AssetChecker.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string root;
    std::vector<std::string> tables;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--root") && i + 1 < argc) root = argv[++i];
        else tables.push_back(argv[i]);
    }
    if (root.empty()) {
        std::fprintf(stderr, "usage: asset-check --root RESOURCES TABLE...\n");
        return 2;
    }
    AssetChecker checker(root);
    bool ok = checker.checkAllLayouts();
    for (const auto& t : tables) ok = checker.checkTable(t) && ok;
    for (const auto& p : checker.problems()) std::fprintf(stderr, "asset-check: %s\n", p.c_str());
    if (!ok) std::fprintf(stderr, "asset-check: %zu problem(s)\n", checker.problems().size());
    return ok ? 0 : 1;
}
