/*
 * Checks how an error combines its code, category and message, and how the formatting helpers
 * build text. The code alone decides whether an error counts as a failure; the message only
 * replaces the category's text when it is not empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/error.h"

namespace velumbra {
namespace {

struct ErrorCase {
  int code;
  const char* message;
  bool failed;
  const char* text;
};

TEST(Error, CodeAndMessage) {
  const ErrorCase cases[] = {
      {0, "", false, "OK"},
      {300, "", true, "Not supported format"},
      {777, "", true, "Unknown error"},
      {502, "File x.clut could not be opened", true, "File x.clut could not be opened"},
      {0, "a success that says something", false, "a success that says something"},
  };
  for (const auto& c : cases) {
    Error error(std::error_condition(c.code, error_category()), c.message);
    EXPECT_EQ(static_cast<bool>(error), c.failed) << c.code;
    EXPECT_EQ(error.value(), c.code);
    EXPECT_EQ(error.message(), c.text);
  }
}

TEST(Error, CategoryComparesCodesByValue) {
  EXPECT_STREQ(error_category().name(), "Velumbra");
  // The foreign code belongs to another category, which the standard library's default comparison
  // would reject; here the number alone has to match.
  std::error_code foreign(504, std::generic_category());
  EXPECT_TRUE(error_category().equivalent(foreign, 504));
  EXPECT_FALSE(error_category().equivalent(foreign, 505));
}

TEST(Error, ErrorStringTruncatesAt1023Characters) {
  // The limit applies to the formatted part: the 16-character prefix comes on top, giving 1039
  // characters.
  std::string long_text(2000, 'x');
  EXPECT_EQ(error_string("%s", long_text.c_str()), "Velumbra error: " + std::string(1023, 'x'));
  EXPECT_EQ(message_string("%d-%s", 7, "b"), "7-b");
  EXPECT_EQ(error_string("File %s missing", "a"), "Velumbra error: File a missing");
}

}  // namespace
}  // namespace velumbra
