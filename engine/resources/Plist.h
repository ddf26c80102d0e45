#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Value.h"

namespace bb {

// Property-list XML <-> Value.
//
//   <plist version="1.0"><dict>
//     <key>name</key><string>sjl</string>   <key>steps</key><integer>4</integer>
//     <key>delay</key><real>0.1</real>      <key>loop</key><true/>
//     <key>frames</key><array><string>a.png</string></array>
//     <key>part</key><dict>...</dict>
//   </dict></plist>
//
// string -> String, integer -> Int (Double when it does not fit an int), real -> Double,
// true/false -> Bool, array -> Vector, dict -> Map; date and data read as their text. The root
// may be wrapped in <plist> or not. Text that is not XML, or a root of the wrong kind, reads
// as an empty value with one log line; a stray entry inside a dict (a key without a value, a
// value without a key) is skipped. Values nest at most 64 levels: a deeper document reads as an
// empty value with one log line, and a deeper value (only code can build one) writes as "".
// An array or dictionary keeps at most its first 10000 entries (one log line when any list of
// the document was longer); a document of more than kMaxDocumentBytes is not read.
class Plist {
public:
    // Far above any dictionary of the game (the largest is a few kB): a larger document is not
    // parsed (an empty value, one log line), as its XML tree alone would cost several times
    // its size in memory. FileUtils does not even read such a file.
    static constexpr size_t kMaxDocumentBytes = 16u << 20;

    static ValueMap parseMap(const char* xml, size_t size, const std::string& nameForLog);
    static ValueVector parseVector(const char* xml, size_t size, const std::string& nameForLog);

    // The map as a complete plist document; keys sorted so the output is stable. "" when too deep.
    static std::string toXml(const ValueMap& map);
    static std::string toXml(const ValueVector& vector);
};

}  // namespace bb
