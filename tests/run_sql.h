// SQL run on a database file as another program would run it, outside the store: for the tests
// that make a store of an older kind, change what a store holds, or damage it.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace roof_test {

// Runs `sql` on the database at `path`; a failure fails the test.
inline void run_sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
      << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

}  // namespace roof_test
