#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// A program's command line as one table: each row gives an option's spelling, its value's name,
// its help text and what it does to the options, so that parsing and the help text come from
// the same rows (the game's CommandLine, the layout preview's PreviewOptions).
template <class Options>
struct OptionRow {
    using Apply = std::string (*)(Options& options, const std::string& value);   // "" or what is wrong

    const char* name;    // "--size"
    const char* alias;   // a second spelling ("-h", "-o"), or nullptr
    const char* value;   // the value's name in the help ("WxH"), or nullptr for a flag
    const char* help;    // '\n' between the lines of a longer text
    Apply apply;
};

// What a flag or a plain value row does, for rows that only store what they are given.
template <class Options, bool Options::*Flag>
std::string setFlag(Options& options, const std::string&) {
    options.*Flag = true;
    return "";
}
template <class Options, std::string Options::*Text>
std::string storeText(Options& options, const std::string& value) {
    options.*Text = value;
    return "";
}

template <class Options>
const OptionRow<Options>* findOption(const std::vector<OptionRow<Options>>& rows, const std::string& word) {
    for (const OptionRow<Options>& row : rows) {
        if (word == row.name || (row.alias && word == row.alias)) return &row;
    }
    return nullptr;
}

// Reads argv[1..] through the rows; "" or a one-line message. A word that starts no option goes
// to `positional` (without one it is refused). A value may not start with "--": a forgotten
// value must not swallow the option after it.
template <class Options>
std::string parseOptions(const std::vector<OptionRow<Options>>& rows, int argc, const char* const* argv,
                         Options& out, typename OptionRow<Options>::Apply positional = nullptr) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const OptionRow<Options>* row = findOption(rows, word);
        if (!row && positional && word.rfind('-', 0) != 0) {
            const std::string problem = positional(out, word);
            if (!problem.empty()) return problem;
            continue;
        }
        if (!row) return "unknown argument '" + word + "' (see --help)";
        std::string value;
        if (row->value) {
            if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) return "option " + word + " needs a value";
            value = argv[++i];
        }
        const std::string problem = row->apply(out, value);
        if (!problem.empty()) return problem;
    }
    return "";
}

// The synopsis and one entry per row: "usage: PROGRAM FIRST [--size WxH] ...", then the option
// and its value with the help beside it, continuation lines under the help.
template <class Options>
std::string describeOptions(const std::vector<OptionRow<Options>>& rows, const std::string& program,
                            const std::string& first = "") {
    constexpr size_t kLineWidth = 100;
    constexpr size_t kMaxLabel = 16;   // a longer option takes its help two spaces after it
    auto label = [](const OptionRow<Options>& row) {
        std::string text = row.name;
        if (row.alias) text = std::string(row.alias) + ", " + text;
        return row.value ? text + " " + row.value : text;
    };
    std::string text = "usage: " + program;
    const size_t indentOfSynopsis = text.size();
    size_t lineLength = text.size();
    auto addToSynopsis = [&](const std::string& item) {
        if (lineLength + 1 + item.size() > kLineWidth) {
            text += "\n" + std::string(indentOfSynopsis, ' ');
            lineLength = indentOfSynopsis;
        }
        text += " " + item;
        lineLength += 1 + item.size();
    };
    if (!first.empty()) addToSynopsis(first);
    for (const OptionRow<Options>& row : rows)
        addToSynopsis("[" + std::string(row.name) + (row.value ? std::string(" ") + row.value : "") + "]");
    text += "\n";
    size_t column = 0;
    for (const OptionRow<Options>& row : rows) column = std::max(column, std::min(label(row).size(), kMaxLabel));
    const std::string indent(2 + column + 2, ' ');
    for (const OptionRow<Options>& row : rows) {
        const std::string l = label(row);
        std::string help = row.help;
        for (size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
            help.insert(at + 1, indent);
        text += "  " + l + std::string(l.size() < column ? column - l.size() : 0, ' ') + "  " + help + "\n";
    }
    return text;
}
