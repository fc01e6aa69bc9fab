// Figures that an accumulator has or has not yet: held in place, so that making and dropping
// them costs no heap allocation (an analysis makes and drops them by the hundred thousand).
// The operations are those of the owning pointer they stand in for.
#pragma once

#include <new>
#include <utility>

template <class T> class HeldFigures {
public:
    HeldFigures() = default;
    ~HeldFigures() { reset(); }
    HeldFigures(const HeldFigures&) = delete;
    HeldFigures& operator=(const HeldFigures&) = delete;

    // New figures, each made by its default constructor, in place of any there were. Default
    // initialised, not zeroed first: the figures' own constructors give every field its value.
    T& emplace() {
        reset();
        T* made = new (storage) T;
        present = true;
        return *made;
    }
    void reset() {
        if (present)
            get()->~T();
        present = false;
    }

    T* get() { return present ? std::launder(reinterpret_cast<T*>(storage)) : nullptr; }
    const T* get() const {
        return present ? std::launder(reinterpret_cast<const T*>(storage)) : nullptr;
    }
    explicit operator bool() const { return present; }
    T& operator*() { return *get(); }
    const T& operator*() const { return *get(); }
    T* operator->() { return get(); }
    const T* operator->() const { return get(); }

private:
    alignas(T) unsigned char storage[sizeof(T)];
    bool present{false};
};
