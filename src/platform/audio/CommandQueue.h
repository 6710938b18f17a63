#pragma once
// A queue of fixed size between one writer thread and one reader thread, without locks: the game
// pushes what the mixer is to do, the audio device's thread takes it at its next block. Nothing is
// allocated after construction; a push into a full queue fails.

#include <array>
#include <atomic>
#include <cstddef>

namespace fw {

template <class T, size_t Capacity>
class CommandQueue {
    static_assert((Capacity & (Capacity - 1)) == 0, "CommandQueue: the capacity is a power of two");

public:
    bool Push(const T& value) {
        const size_t tail = _tail.load(std::memory_order_relaxed);
        if (tail - _head.load(std::memory_order_acquire) == Capacity) return false;
        _items[tail & (Capacity - 1)] = value;
        _tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    bool Pop(T& value) {
        const size_t head = _head.load(std::memory_order_relaxed);
        if (head == _tail.load(std::memory_order_acquire)) return false;
        value = _items[head & (Capacity - 1)];
        _head.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<T, Capacity> _items{};
    std::atomic<size_t> _head{0};
    std::atomic<size_t> _tail{0};
};

}  // namespace fw
