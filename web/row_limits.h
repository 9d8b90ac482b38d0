// The bounds on the rows of one request: with the body's bound (http/server_limits.h), they keep
// a computation's work and its answer's size within what the server holds for a request.
#pragma once

#include <cstddef>

namespace roof::web {

// Rows of one computation: each answers at most a few kilobytes, so an answer stays below about
// twenty megabytes. A drawing costs milliseconds and kilobytes of its own, so fewer of them. A
// request for several formats at once shares kMaxRows among them (most_rows()), so that its answer
// stays within about the bytes of one.
inline constexpr std::size_t kMaxRows = 10000;
inline constexpr std::size_t kMaxDrawingRows = 200;

}  // namespace roof::web
