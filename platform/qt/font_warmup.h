// Reads fontconfig's configuration and caches on a thread of its own while
// the application object is made: the first text the window draws otherwise
// waits about 6 ms for it.
#pragma once

#include <future>

namespace tv {

// Returns at once; the future is ready when fontconfig is. Keep it alive
// until the window is up (its destructor waits for the thread).
std::future<void> warmUpFonts();

}  // namespace tv
