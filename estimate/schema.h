// The schema of the store, version by version: each step takes a database of the version before
// it (0: an empty file) to its own, in SQL that runs inside the step's transaction.
#pragma once

#include <span>

namespace roof::estimate {

// The SQL of the step to version i + 1 at index i.
std::span<const char* const> schema_steps();

// "ROOF": PRAGMA application_id of every store, so that another program's database is refused.
inline constexpr int kApplicationId = 0x524F4F46;

}  // namespace roof::estimate
