/*
 * Checks which JSON numbers each field type accepts and what they become. One table runs every
 * value through five target types and expects either a conversion or std::out_of_range; a second
 * test checks converted values, the error for non-numbers and the message text.
 */
#include "core/json_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace velumbra::json_number {
namespace {

using nlohmann::json;

// Whether each field type takes the number: converted, or refused with std::out_of_range.
TEST(JsonNumber, RefusesNumbersTheFieldCannotHold) {
  // Integer fields judge the value after truncation toward zero: -0.5 becomes 0 and fits an
  // unsigned field, -1.0 does not, and 2147483647.9 still fits int32_t. A float takes infinities
  // and NaN but refuses finite values beyond its range, such as 1e300.
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    json value;
    bool int32, uint32, int64, uint64, real;
  } cases[] = {
      {json(0), true, true, true, true, true},
      {json(-1), true, false, true, false, true},
      {json(2.9), true, true, true, true, true},
      {json(-0.5), true, true, true, true, true},  // truncates to zero
      {json(-1.0), true, false, true, false, true},
      {json(2147483647.9), true, true, true, true, true},
      {json(2147483648.0), false, true, true, true, true},
      {json(-2147483649.0), false, false, true, false, true},
      {json(4294967296u), false, false, true, true, true},
      {json(9223372036854775807), false, false, true, true, true},
      {json(9223372036854775808.0), false, false, false, true, true},
      {json(18446744073709551615u), false, false, false, true, true},
      {json(18446744073709551616.0), false, false, false, false, true},
      {json(2.5e30), false, false, false, false, true},
      {json(1e300), false, false, false, false, false},  // beyond a float as well
      {json(-1e300), false, false, false, false, false},
      {json(inf), false, false, false, false, true},
      {json(-inf), false, false, false, false, true},
      {json(std::numeric_limits<double>::quiet_NaN()), false, false, false, false, true},
  };
  for (const auto& c : cases) {
    // Infinities and NaN are dumped as null, so those rows look alike in a failure trace.
    SCOPED_TRACE(c.value.dump());
    // The conversion arrives as a callable so that it runs inside the macro that watches for the
    // exception.
    const auto check = [&](bool takes, auto read) {
      if (takes) EXPECT_NO_THROW(read());
      else EXPECT_THROW(read(), std::out_of_range);
    };
    check(c.int32, [&] { return get<int32_t>(c.value, "n"); });
    check(c.uint32, [&] { return get<uint32_t>(c.value, "n"); });
    check(c.int64, [&] { return get<int64_t>(c.value, "n"); });
    check(c.uint64, [&] { return get<uint64_t>(c.value, "n"); });
    check(c.real, [&] { return get<float>(c.value, "n"); });
  }
}

TEST(JsonNumber, ConvertsAsTheLanguageAndTheLibraryDo) {
  EXPECT_EQ(get<int32_t>(json(-2.9), "n"), -2);
  EXPECT_EQ(get<uint64_t>(json(18446744073709551615u), "n"), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(get<int32_t>(json(true), "n"), 1);
  EXPECT_EQ(get<float>(json(0.5), "n"), 0.5f);
  EXPECT_THROW(get<int32_t>(json("3"), "n"), json::type_error);
  // Caught by hand because the message is checked too: it must name the field and show the value,
  // here 1e300 printed with 17 significant digits.
  try {
    get<uint32_t>(json(1e300), "lut_count");
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "lut_count holds 1.0000000000000001e+300, outside the range of its field");
  }
}

}  // namespace
}  // namespace velumbra::json_number
