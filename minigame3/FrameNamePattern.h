#pragma once

#include <string>
#include <vector>

namespace PG {

// Frame names made from a printf-style pattern read from a data file ("boom_%02d.png").
//
// A pattern is used only when it holds exactly one integer conversion (%d or %i, with
// optional flags "-+ #0" and a width of at most two digits) and no other conversion ("%%"
// is a literal percent sign). Anything else ("%s", "%n", two numbers, a dangling "%") would
// make the formatter read arguments that were never passed, so such a pattern yields no
// names at all; the caller logs it once.
class FrameNamePattern {
public:
    static bool isSafe(const std::string& pattern);
    // The name for `number`, or "" when the pattern is not safe.
    static std::string format(const std::string& pattern, int number);
    // The names for first..last inclusive, in that order; empty when the pattern is not safe
    // or last < first. At most kMaxFrames names (a typo such as 1..100000 must not stall).
    static std::vector<std::string> names(const std::string& pattern, int first, int last);

    static constexpr int kMaxFrames = 1000;
};

}  // namespace PG
