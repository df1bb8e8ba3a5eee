#pragma once
// Hints to the system about large blocks of memory.
#include <cstddef>

namespace platform {

// A large table that is read and written at random places (a hash table of a large list):
// asks for huge pages for the block before it is first touched, so that its lookups do not
// each miss the address translation cache as well. Only a hint; small blocks are left alone.
void advise_random_access(void* p, size_t bytes);

} // namespace platform
