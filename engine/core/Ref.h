#pragma once

namespace bb {

// Intrusive reference count. A new object starts at one reference, owned by whoever called
// `new`; `create` functions hand that reference to the autorelease pool so that the caller
// only retains what it keeps. The object deletes itself when the count reaches zero.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++referenceCount_; }                 // +1
    void release();                                      // -1; deletes at zero
    Ref* autorelease();                                  // release at the end of this frame
    unsigned getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned referenceCount_ = 1;
};

// Retain `next`, release what `slot` held, store `next`. Null on either side is fine.
template <typename T>
void assignRetained(T*& slot, T* next) {
    if (next) next->retain();
    if (slot) slot->release();
    slot = next;
}

}  // namespace bb
