#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {

// Room for big arrays, made ready when it is reserved. Fresh memory costs a page fault and the
// kernel clearing the page at its first touch; for a board of a quarter million cells that is as
// much as building the board. Reserving warm pays it where the caller chooses (start-up) rather
// than at first use, and asks for huge pages for large blocks, so there are fewer faults to pay.

// Asks the system to back the whole huge pages inside [data, data + bytes) with huge pages;
// does nothing where that is not offered or the block is too small to hold one.
void AdviseHugePages(void* data, std::size_t bytes);

// Keeps room for at least `n` elements, with every page of it in memory. Elements already there
// stay as they are. Costs nothing when the room is there already.
template <class T, class A>
void ReserveWarm(std::vector<T, A>& v, std::size_t n) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>);
    if (n <= v.capacity()) return;
    v.reserve(n);
    AdviseHugePages(v.data(), v.capacity() * sizeof(T));
    // Writing the spare room through the vector itself touches every page without going past
    // what the container owns.
    const std::size_t size = v.size();
    v.resize(v.capacity());
    v.resize(size);
}

}  // namespace engine
