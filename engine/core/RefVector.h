#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bb {

// A vector that retains what it holds and releases what it drops. Null entries are refused.
template <typename T>
class RefVector {
public:
    using iterator = typename std::vector<T*>::iterator;
    using const_iterator = typename std::vector<T*>::const_iterator;

    RefVector() = default;
    RefVector(const RefVector& other) : items_(other.items_) { retainAll(); }
    RefVector(RefVector&& other) noexcept : items_(std::move(other.items_)) { other.items_.clear(); }
    RefVector& operator=(const RefVector& other) {
        if (this != &other) {
            RefVector copy(other);
            swap(copy);
        }
        return *this;
    }
    RefVector& operator=(RefVector&& other) noexcept {
        if (this != &other) {
            clear();
            items_.swap(other.items_);
        }
        return *this;
    }
    ~RefVector() { clear(); }

    void pushBack(T* object) {
        if (!object) return;
        object->retain();
        items_.push_back(object);
    }
    void insert(size_t index, T* object) {
        if (!object) return;
        object->retain();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), object);
    }
    void popBack() {
        if (items_.empty()) return;
        T* last = items_.back();
        items_.pop_back();
        last->release();
    }
    // Removes the first occurrence; false when absent.
    bool eraseObject(T* object) {
        auto it = std::find(items_.begin(), items_.end(), object);
        if (it == items_.end()) return false;
        items_.erase(it);
        object->release();
        return true;
    }
    bool erase(T* object) { return eraseObject(object); }
    void erase(size_t index) {
        if (index >= items_.size()) return;
        T* object = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        object->release();
    }
    void clear() {
        std::vector<T*> dropped;
        dropped.swap(items_);   // a release may reach back into this vector
        for (T* object : dropped) object->release();
    }
    void reserve(size_t n) { items_.reserve(n); }
    void swap(RefVector& other) { items_.swap(other.items_); }

    T* at(size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
    T* front() const { return items_.empty() ? nullptr : items_.front(); }
    T* back() const { return items_.empty() ? nullptr : items_.back(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    bool contains(const T* object) const {
        return std::find(items_.begin(), items_.end(), object) != items_.end();
    }
    long getIndex(const T* object) const {
        auto it = std::find(items_.begin(), items_.end(), object);
        return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
    }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    // Reordering in place (no retain change); used by Node to keep z-order.
    std::vector<T*>& raw() { return items_; }

private:
    void retainAll() {
        for (T* object : items_) object->retain();
    }
    std::vector<T*> items_;
};

}  // namespace bb
