#pragma once

#include <cstddef>
#include <vector>

namespace bb {

class Ref;

// Objects handed over by `Ref::autorelease()`; the Director releases them once per frame,
// after drawing. Capacity is kept between frames so a steady frame does not allocate.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    void clear();                          // release everything, including objects added while clearing
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    AutoreleasePool();
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

}  // namespace bb
