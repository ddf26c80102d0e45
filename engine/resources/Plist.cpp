#include "engine/resources/Plist.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <type_traits>

#include "engine/core/Log.h"

namespace bb {
namespace {

// Deeper nesting than any dictionary of the game needs; the readers and the writer recurse
// once per level, so a hostile file of ten thousand levels would otherwise run off the stack.
constexpr int kMaxDepth = 64;
// More entries in one array or dictionary than any file of the game holds (a sprite sheet has
// about 150 frames): the rest of a longer list is left out, so a hostile file of a million
// elements costs no more than this many values per list.
constexpr size_t kMaxElements = 10000;

// Reads one document; `tooDeep` is set (and the reading cut short) once a value nests deeper
// than kMaxDepth.
struct Reader {
    bool tooDeep = false;
    bool cut = false;   // a list was longer than kMaxElements

    ValueMap readDict(const pugi::xml_node& dict, int depth) {
        ValueMap map;
        if (!enter(depth)) return map;
        std::string pendingKey;
        bool haveKey = false;
        for (pugi::xml_node child = dict.first_child(); child && !tooDeep; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") == 0) {
                pendingKey = child.text().get();   // a second key in a row replaces a dangling one
                haveKey = true;
                continue;
            }
            if (!haveKey) continue;                // a value without a key
            if (map.size() >= kMaxElements && map.find(pendingKey) == map.end()) {
                cut = true;
                break;
            }
            map[pendingKey] = readValue(child, depth + 1);
            haveKey = false;
        }
        return map;
    }

    ValueVector readArray(const pugi::xml_node& array, int depth) {
        ValueVector vector;
        if (!enter(depth)) return vector;
        for (pugi::xml_node child = array.first_child(); child && !tooDeep; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (vector.size() >= kMaxElements) {
                cut = true;
                break;
            }
            vector.push_back(readValue(child, depth + 1));
        }
        return vector;
    }

    Value readValue(const pugi::xml_node& node, int depth) {
        const char* name = node.name();
        if (std::strcmp(name, "string") == 0) return Value(std::string(node.text().get()));
        if (std::strcmp(name, "integer") == 0) return readInteger(node.text().get());
        if (std::strcmp(name, "real") == 0) return Value(std::strtod(node.text().get(), nullptr));
        if (std::strcmp(name, "true") == 0) return Value(true);
        if (std::strcmp(name, "false") == 0) return Value(false);
        if (std::strcmp(name, "array") == 0) return Value(readArray(node, depth));
        if (std::strcmp(name, "dict") == 0) return Value(readDict(node, depth));
        return Value(std::string(node.text().get()));  // date, data and anything unknown: the text
    }

private:
    bool enter(int depth) {
        if (depth >= kMaxDepth) tooDeep = true;
        return !tooDeep;
    }

    static Value readInteger(const char* text) {
        errno = 0;
        char* end = nullptr;
        const long long number = std::strtoll(text, &end, 10);
        if (end == text) return Value(0);
        if (errno == ERANGE || number < INT_MIN || number > INT_MAX) return Value(std::strtod(text, nullptr));
        return Value(static_cast<int>(number));
    }
};

void reportCut(const Reader& reader, const std::string& nameForLog) {
    if (reader.cut) log("Plist: %s has a list of more than %zu entries; the rest is left out", nameForLog.c_str(), kMaxElements);
}

// The <dict> or <array> at the top: directly, or as the first element inside <plist>.
pugi::xml_node topNode(const pugi::xml_document& document) {
    pugi::xml_node root = document.document_element();
    if (root && std::strcmp(root.name(), "plist") == 0) {
        for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element) return child;
        return pugi::xml_node();
    }
    return root;
}

pugi::xml_node parseTop(pugi::xml_document& document, const char* xml, size_t size, const char* wanted,
                        const std::string& nameForLog) {
    if (!xml || size == 0) {
        log("Plist: %s is empty", nameForLog.c_str());
        return pugi::xml_node();
    }
    if (size > Plist::kMaxDocumentBytes) {
        log("Plist: %s is larger than %zu bytes; not read", nameForLog.c_str(), Plist::kMaxDocumentBytes);
        return pugi::xml_node();
    }
    const pugi::xml_parse_result parsed = document.load_buffer(xml, size, pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        log("Plist: %s is not valid XML (%s at byte %td)", nameForLog.c_str(), parsed.description(), parsed.offset);
        return pugi::xml_node();
    }
    pugi::xml_node top = topNode(document);
    if (!top || std::strcmp(top.name(), wanted) != 0) {
        log("Plist: %s has no <%s> at its top", nameForLog.c_str(), wanted);
        return pugi::xml_node();
    }
    return top;
}

// The shortest text that reads back as the same number: 0.1, not 0.10000000000000001. A float
// only has to survive as a float, so 0.1f is written as 0.1 too.
std::string formatReal(double value, bool singlePrecision) {
    char text[40];
    for (int digits = 6; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        const double back = std::strtod(text, nullptr);
        if (singlePrecision ? static_cast<float>(back) == static_cast<float>(value) : back == value) break;
    }
    return text;
}

// Writes one document; a value nested deeper than kMaxDepth (only code can build one) stops
// the writing and leaves `tooDeep` set.
struct Writer {
    bool tooDeep = false;

    void writeDict(pugi::xml_node parent, const ValueMap& map, int depth);
    void writeArray(pugi::xml_node parent, const ValueVector& vector, int depth);
    void writeValue(pugi::xml_node parent, const Value& value, int depth);
};

void Writer::writeDict(pugi::xml_node parent, const ValueMap& map, int depth) {
    if (depth >= kMaxDepth) tooDeep = true;
    if (tooDeep) return;
    pugi::xml_node dict = parent.append_child("dict");
    std::vector<const ValueMap::value_type*> entries;
    for (const auto& entry : map) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    for (const auto* entry : entries) {
        if (entry->second.isNull()) continue;
        dict.append_child("key").text().set(entry->first.c_str());
        writeValue(dict, entry->second, depth + 1);
    }
}

void Writer::writeArray(pugi::xml_node parent, const ValueVector& vector, int depth) {
    if (depth >= kMaxDepth) tooDeep = true;
    if (tooDeep) return;
    pugi::xml_node array = parent.append_child("array");
    for (const Value& item : vector)
        if (!item.isNull()) writeValue(array, item, depth + 1);
}

void Writer::writeValue(pugi::xml_node parent, const Value& value, int depth) {
    switch (value.getType()) {
        case Value::Type::Bool: parent.append_child(value.asBool() ? "true" : "false"); break;
        case Value::Type::Int: parent.append_child("integer").text().set(value.asInt()); break;
        case Value::Type::Float:
            parent.append_child("real").text().set(formatReal(value.asFloat(), true).c_str());
            break;
        case Value::Type::Double:
            parent.append_child("real").text().set(formatReal(value.asDouble(), false).c_str());
            break;
        case Value::Type::String: parent.append_child("string").text().set(value.asString().c_str()); break;
        case Value::Type::Vector: writeArray(parent, value.asValueVector(), depth); break;
        case Value::Type::Map: writeDict(parent, value.asValueMap(), depth); break;
        case Value::Type::None: break;
    }
}

std::string serialise(pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

pugi::xml_node startDocument(pugi::xml_document& document) {
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    return plist;
}

}  // namespace

ValueMap Plist::parseMap(const char* xml, size_t size, const std::string& nameForLog) {
    pugi::xml_document document;
    pugi::xml_node top = parseTop(document, xml, size, "dict", nameForLog);
    if (!top) return ValueMap();
    Reader reader;
    ValueMap map = reader.readDict(top, 0);
    reportCut(reader, nameForLog);
    if (!reader.tooDeep) return map;
    log("Plist: %s nests deeper than %d levels", nameForLog.c_str(), kMaxDepth);
    return ValueMap();
}

ValueVector Plist::parseVector(const char* xml, size_t size, const std::string& nameForLog) {
    pugi::xml_document document;
    pugi::xml_node top = parseTop(document, xml, size, "array", nameForLog);
    if (!top) return ValueVector();
    Reader reader;
    ValueVector vector = reader.readArray(top, 0);
    reportCut(reader, nameForLog);
    if (!reader.tooDeep) return vector;
    log("Plist: %s nests deeper than %d levels", nameForLog.c_str(), kMaxDepth);
    return ValueVector();
}

namespace {

template <typename Container>
std::string writeDocument(const Container& top) {
    pugi::xml_document document;
    Writer writer;
    pugi::xml_node plist = startDocument(document);
    if constexpr (std::is_same_v<Container, ValueMap>) writer.writeDict(plist, top, 0);
    else writer.writeArray(plist, top, 0);
    if (!writer.tooDeep) return serialise(document);
    log("Plist: not written: a value nests deeper than %d levels", kMaxDepth);
    return std::string();
}

}  // namespace

std::string Plist::toXml(const ValueMap& map) { return writeDocument(map); }

std::string Plist::toXml(const ValueVector& vector) { return writeDocument(vector); }

}  // namespace bb
