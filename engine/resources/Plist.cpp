#include "engine/resources/Plist.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/core/Log.h"

namespace bb {
namespace {

Value readValue(const pugi::xml_node& node);

ValueMap readDict(const pugi::xml_node& dict) {
    ValueMap map;
    std::string pendingKey;
    bool haveKey = false;
    for (pugi::xml_node child = dict.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") == 0) {
            pendingKey = child.text().get();   // a second key in a row replaces a dangling one
            haveKey = true;
            continue;
        }
        if (!haveKey) continue;                // a value without a key
        map[pendingKey] = readValue(child);
        haveKey = false;
    }
    return map;
}

ValueVector readArray(const pugi::xml_node& array) {
    ValueVector vector;
    for (pugi::xml_node child = array.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) vector.push_back(readValue(child));
    return vector;
}

Value readInteger(const char* text) {
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    if (end == text) return Value(0);
    if (errno == ERANGE || number < INT_MIN || number > INT_MAX) return Value(std::strtod(text, nullptr));
    return Value(static_cast<int>(number));
}

Value readValue(const pugi::xml_node& node) {
    const char* name = node.name();
    if (std::strcmp(name, "string") == 0) return Value(std::string(node.text().get()));
    if (std::strcmp(name, "integer") == 0) return readInteger(node.text().get());
    if (std::strcmp(name, "real") == 0) return Value(std::strtod(node.text().get(), nullptr));
    if (std::strcmp(name, "true") == 0) return Value(true);
    if (std::strcmp(name, "false") == 0) return Value(false);
    if (std::strcmp(name, "array") == 0) return Value(readArray(node));
    if (std::strcmp(name, "dict") == 0) return Value(readDict(node));
    return Value(std::string(node.text().get()));  // date, data and anything unknown: the text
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

void writeValue(pugi::xml_node parent, const Value& value);

void writeDict(pugi::xml_node parent, const ValueMap& map) {
    pugi::xml_node dict = parent.append_child("dict");
    std::vector<const ValueMap::value_type*> entries;
    for (const auto& entry : map) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    for (const auto* entry : entries) {
        if (entry->second.isNull()) continue;
        dict.append_child("key").text().set(entry->first.c_str());
        writeValue(dict, entry->second);
    }
}

void writeArray(pugi::xml_node parent, const ValueVector& vector) {
    pugi::xml_node array = parent.append_child("array");
    for (const Value& item : vector)
        if (!item.isNull()) writeValue(array, item);
}

void writeValue(pugi::xml_node parent, const Value& value) {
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
        case Value::Type::Vector: writeArray(parent, value.asValueVector()); break;
        case Value::Type::Map: writeDict(parent, value.asValueMap()); break;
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
    return top ? readDict(top) : ValueMap();
}

ValueVector Plist::parseVector(const char* xml, size_t size, const std::string& nameForLog) {
    pugi::xml_document document;
    pugi::xml_node top = parseTop(document, xml, size, "array", nameForLog);
    return top ? readArray(top) : ValueVector();
}

std::string Plist::toXml(const ValueMap& map) {
    pugi::xml_document document;
    writeDict(startDocument(document), map);
    return serialise(document);
}

std::string Plist::toXml(const ValueVector& vector) {
    pugi::xml_document document;
    writeArray(startDocument(document), vector);
    return serialise(document);
}

}  // namespace bb
