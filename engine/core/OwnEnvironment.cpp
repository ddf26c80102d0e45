/*
 * Records which environment variables this process added itself, so that the list built for child
 * processes can leave them out.
 */
#include "engine/core/OwnEnvironment.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

extern char** environ;

namespace bb {
namespace {

std::mutex namesMutex;
std::vector<std::string>& ownNames() {
    static std::vector<std::string> names;
    return names;
}

bool isOwn(const char* entry) {
    for (const std::string& name : ownNames()) {
        // The '=' test keeps a recorded FOO from also matching FOOBAR=1.
        if (std::strncmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=') return true;
    }
    return false;
}

}  // namespace

void OwnEnvironment::set(const char* name, const char* value) {
    const std::lock_guard<std::mutex> lock(namesMutex);
    // setenv without overwrite also returns 0 when the name exists, so getenv must come first or
    // the user's variable would be recorded as ours.
    if (std::getenv(name) || setenv(name, value, 0) != 0) return;
    ownNames().emplace_back(name);
}

std::vector<char*> OwnEnvironment::forChildren() {
    const std::lock_guard<std::mutex> lock(namesMutex);
    std::vector<char*> entries;
    for (char** entry = environ; entry && *entry; ++entry) {
        if (!isOwn(*entry)) entries.push_back(*entry);
    }
    entries.push_back(nullptr);
    return entries;
}

}  // namespace bb
