/*
 * Runs a table of argument lists through the parser and compares the database's name and the
 * error, then checks that a named database passes unchanged through settle_data_file().
 */
#include "web/roofweb_options.h"

#include <gtest/gtest.h>

namespace roof::web {
namespace {

TEST(WebOptions, TheDataFileIsNamedOrLeftToTheDefault) {
  struct Case {
    std::vector<std::string> arguments;
    std::string data_file, error;
  };
  // The last case shows that a value read before the error stays in the options.
  const Case cases[] = {
      {{}, "", ""},
      {{"--data", "/srv/office/estimates.sqlite"}, "/srv/office/estimates.sqlite", ""},
      {{"--listen", "10.0.0.5", "--data", "見積.sqlite", "--port", "0"}, "見積.sqlite", ""},
      {{"--data"}, "", "--data needs a value"},
      {{"--data", ""}, "", "--data needs a file's name"},
      {{"--data", "a", "--bogus"}, "a", "unknown argument --bogus"},
  };
  for (const Case& c : cases) {
    WebOptions options = parse_web_options(c.arguments);
    EXPECT_EQ(options.data_file, c.data_file) << c.arguments.size();
    EXPECT_EQ(options.error, c.error);
  }
  // A named file is the database as named: no folder is made for it.
  WebOptions named = parse_web_options({"--data", "no-such-folder/estimates.sqlite"});
  // Returns before the user's folder is looked up, so the result does not depend on the machine.
  EXPECT_EQ(settle_data_file(named), "");
  EXPECT_EQ(named.data_file, "no-such-folder/estimates.sqlite");
}

}  // namespace
}  // namespace roof::web
