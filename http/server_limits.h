// The bounds on everything a client controls: no request, however it is built or however slowly it
// comes, holds more than these of the server's memory, time or connections.
#pragma once

#include <cstddef>

namespace roof::http {

// The request line and the header block together; more is 431.
inline constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
// Header fields of one request; more is 431. A browser sends about twenty.
inline constexpr std::size_t kMaxHeaderFields = 64;
// A body, counted as it arrives, with Content-Length or chunked alike; more is 413. A job of many
// hundred roofs fits.
inline constexpr std::size_t kMaxBodyBytes = 1 << 20;
// A JSON body deeper than this is no request of a page's.
inline constexpr int kMaxJsonDepth = 8;

// Seconds for the header block from its first byte, and for the body from the header's end,
// whatever the pace of their bytes (408 after that); for a client to take its answer; and for a
// connection to stay open without a request.
inline constexpr int kHeaderSeconds = 10;
inline constexpr int kBodySeconds = 10;
inline constexpr int kWriteSeconds = 30;
inline constexpr int kIdleSeconds = 15;

// Connections open at once; a further one is closed as soon as it is taken.
inline constexpr std::size_t kMaxConnections = 16384;
// Bodies and answers held at one time, all requests together; a request that would pass it is 503.
inline constexpr std::size_t kMaxHeldBytes = std::size_t{256} << 20;

}  // namespace roof::http
