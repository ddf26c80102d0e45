#include "app/OptionTable.h"

#include <gtest/gtest.h>

namespace {

struct Options {
    bool fast = false;
    std::string out;
    int count = 0;
    std::string input;
};

std::string setCount(Options& o, const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return "bad count " + text;
    o.count = std::stoi(text);
    return "";
}

std::string setInput(Options& o, const std::string& word) {
    if (!o.input.empty()) return "a second input " + word;
    o.input = word;
    return "";
}

const std::vector<OptionRow<Options>> kRows = {
    {"--fast", nullptr, nullptr, "go fast", setFlag<Options, &Options::fast>},
    {"--output", "-o", "FILE", "where to write\nand a second line", storeText<Options, &Options::out>},
    {"--count", nullptr, "N", "how many", setCount},
};

struct Case {
    std::vector<const char*> args;
    const char* error;   // "" when the line is understood
};

std::string parse(const Case& c, Options& o, bool withPositional) {
    std::vector<const char*> argv = {"program"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    return parseOptions(kRows, static_cast<int>(argv.size()), argv.data(), o, withPositional ? setInput : nullptr);
}

// Every row kind, its alias, a missing value, a value that is an option, a refused value, and
// words no row knows, with and without positional words allowed.
TEST(OptionTable, ParsesThroughTheRowsAndNamesWhatIsWrong) {
    const Case cases[] = {
        {{}, ""},
        {{"--fast", "-o", "x.png", "--count", "3", "in.txt"}, ""},
        {{"--output", "-x"}, ""},   // one dash: a value (a negative number, a file name)
        {{"--output"}, "option --output needs a value"},
        {{"-o", "--fast"}, "option -o needs a value"},
        {{"--count", "many"}, "bad count many"},
        {{"--slow"}, "unknown argument '--slow' (see --help)"},
        {{"-"}, "unknown argument '-' (see --help)"},
        {{"a.txt", "b.txt"}, "a second input b.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(nothing)" : c.args[0]);
        Options o;
        EXPECT_EQ(parse(c, o, true), c.error);
    }
    Options o;
    ASSERT_EQ(parse(cases[1], o, true), "");
    EXPECT_TRUE(o.fast);
    EXPECT_EQ(o.out, "x.png");
    EXPECT_EQ(o.count, 3);
    EXPECT_EQ(o.input, "in.txt");
    EXPECT_EQ(parse({{"in.txt"}, ""}, o, false), "unknown argument 'in.txt' (see --help)");
}

// The help is built from the same rows: the synopsis names every option with its value, and
// each row's help stands in one column, its continuation lines under it.
TEST(OptionTable, TheHelpListsEveryRowInOneColumn) {
    EXPECT_EQ(describeOptions(kRows, "program", "INPUT"),
              "usage: program INPUT [--fast] [--output FILE] [--count N]\n"
              "  --fast            go fast\n"
              "  -o, --output FILE  where to write\n"
              "                    and a second line\n"
              "  --count N         how many\n");
}

}  // namespace
