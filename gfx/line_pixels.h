// Pixel arrays that start on a 64-byte cache line. The frame's rows all start on one, so the
// wide pixel loops store whole lines from a row's first pixel; an array walked in step with
// the frame (the depth buffer) starts on one too, so the two never sit a few pixels apart
// modulo 4096 bytes, where the processor would take a load from one for a recent store to the
// other and make it wait.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

template <typename T>
struct LineAllocator {
    using value_type = T;
    static constexpr std::align_val_t kLine{64};

    LineAllocator() = default;
    template <typename U>
    LineAllocator(const LineAllocator<U>&) {}

    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kLine)); }
    void deallocate(T* p, size_t) { ::operator delete(p, kLine); }

    template <typename U>
    bool operator==(const LineAllocator<U>&) const {
        return true;
    }
};

using LinePixels = std::vector<uint32_t, LineAllocator<uint32_t>>;
