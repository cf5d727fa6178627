// alloc_counter.h - counts the heap allocations of the test program, so that a test can show
// that a piece of the time loop allocates nothing once it has been set up.
#pragma once

#include <cstddef>

namespace morv::test {

// Number of calls of the global operator new so far in this program.
std::size_t allocationCount();

}  // namespace morv::test
