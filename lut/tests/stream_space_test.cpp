/*
 * Checks the host side of the stream-space record: its default state, how copies behave, the
 * shared identity LUT part and the packed byte image. One record with a known value in every field
 * feeds both the copy test and the packing test, so a lost or misplaced field shows as a wrong
 * number. The record holds its matrices and strings itself but only points at LUT grids, so a grid
 * must outlive the records that refer to it. Packing drops those pointers and leaves a fixed
 * 480-byte image.
 */
#include "lut/stream_space.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace velumbra {
namespace {

// A record with a distinct value in every field, so a field landing at the wrong place shows.
_VLBR_StreamSpace_ distinct_space() {
  // The record stores only a pointer to this data. Static storage keeps it valid after the
  // function returns and gives each call the same address.
  static const float lut_data[4] = {0.5f, 0.25f, 0.125f, 1.0f};
  _VLBR_StreamSpace_ space;
  space.type = 30;
  space.space_flag = true;
  space.function_is_identity = true;
  for (int i = 0; i < 16; ++i) {
    // Row is i % 4 and column is i / 4, so index 14 lands at (2, 3) and holds 15.
    space.first_matrix(i % 4, i / 4) = 1.0f + i;  // column-major index i holds 1 + i
    space.second_matrix(i % 4, i / 4) = 100.0f + i;
  }
  space.gamma = {true, {2.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f}};
  space.curve_parameters = {true, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}};
  for (int i = 0; i < 16; ++i) space.extra_parameters[i] = static_cast<uint8_t>(0xA0 + i);
  space.lut_is_identity = true;
  space.forward_lut = {true, 65, 4, lut_data};
  space.inverse_lut = {true, 33, 3, lut_data};
  space.id = "a_colour_space_id_longer_than_any_small_string_buffer";
  space.name = "Name";
  return space;
}

template <typename T>
T read_at(const VLBR_StreamSpace& image, size_t offset) {
  T value;
  // Copying the bytes out avoids the alignment and aliasing rules that a cast pointer would have
  // to meet.
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&image) + offset, sizeof value);
  return value;
}

bool points_into(const void* pointer, const _VLBR_StreamSpace_& record) {
  // Ordering pointers to unrelated objects is unspecified in C++, so the range test is done on
  // integers. The end address is excluded.
  auto p = reinterpret_cast<uintptr_t>(pointer);
  auto begin = reinterpret_cast<uintptr_t>(&record);
  return p >= begin && p < begin + sizeof record;
}

TEST(StreamSpace, DefaultRecordIsAllZero) {
  // A const object without an initializer compiles only when the type itself provides for its
  // default values.
  const _VLBR_StreamSpace_ space;
  EXPECT_EQ(space.type, 0);
  EXPECT_FALSE(space.space_flag || space.function_is_identity || space.lut_is_identity);
  EXPECT_TRUE(arma::all(arma::vectorise(space.first_matrix) == 0.0f));
  EXPECT_TRUE(arma::all(arma::vectorise(space.second_matrix) == 0.0f));
  EXPECT_EQ(space.gamma, _VLBR_StreamSpace_::CurveParams{});
  EXPECT_EQ(space.forward_lut, _VLBR_StreamSpace_::LutParams{});
  EXPECT_EQ(space.inverse_lut, _VLBR_StreamSpace_::LutParams{});
  EXPECT_TRUE(space.id.empty() && space.name.empty());
}

TEST(StreamSpace, CopiesOwnMatricesAndStringsAndShareLutData) {
  _VLBR_StreamSpace_ source = distinct_space();
  // Construction and assignment are separate code paths, so both kinds of copy go through the same
  // checks.
  _VLBR_StreamSpace_ constructed(source);
  _VLBR_StreamSpace_ assigned;
  assigned = source;

  for (const _VLBR_StreamSpace_* copy : {&constructed, &assigned}) {
    // The matrix keeps its elements inside the record and refers to them by pointer. A plain byte
    // copy would leave that pointer aimed at the source record.
    EXPECT_TRUE(points_into(copy->first_matrix.memptr(), *copy));
    EXPECT_TRUE(points_into(copy->second_matrix.memptr(), *copy));
    EXPECT_EQ(copy->forward_lut.data, source.forward_lut.data);
    EXPECT_EQ(copy->inverse_lut.data, source.inverse_lut.data);
    EXPECT_NE(copy->id.data(), source.id.data());
  }

  // The source changes only after both copies exist. Element (2, 3) has index 2 + 4 * 3 = 14, so
  // the copies must still hold 1 + 14 = 15.
  source.first_matrix(2, 3) = -7.0f;
  source.second_matrix.zeros();
  source.id = "changed";
  source.name.clear();
  for (const _VLBR_StreamSpace_* copy : {&constructed, &assigned}) {
    EXPECT_EQ((*copy).first_matrix(2, 3), 1.0f + 14);
    EXPECT_EQ((*copy).second_matrix(0, 0), 100.0f);
    EXPECT_EQ(copy->id, "a_colour_space_id_longer_than_any_small_string_buffer");
    EXPECT_EQ(copy->name, "Name");
    EXPECT_EQ(copy->type, 30);
    EXPECT_EQ(copy->gamma, distinct_space().gamma);
    EXPECT_EQ(copy->extra_parameters, distinct_space().extra_parameters);
    EXPECT_EQ(copy->inverse_lut.size, 33u);
  }
}

TEST(StreamSpace, IdentityLutPartIsOneSharedIdentityGrid) {
  const auto& part = stream_space_transform_lut_identity();
  // Equal addresses show that one object is handed out, not a new one per call.
  EXPECT_EQ(&part, &stream_space_transform_lut_identity());
  EXPECT_TRUE(part.lut_is_identity);
  for (const auto& block : {part.forward_lut, part.inverse_lut}) {
    EXPECT_TRUE(block.enabled);
    EXPECT_EQ(block.size, 4u);
    // The channel count is 0 although each grid point takes four floats, so the stride cannot be
    // read from this field.
    EXPECT_EQ(block.channels, 0u);
    EXPECT_EQ(block.data, part.forward_lut.data);
  }
  // Grid point (r, g, b) at index r + 4·(g + 4·b) holds (r, g, b) / 3 and alpha 1.
  const float* grid = part.forward_lut.data;
  for (int b = 0; b < 4; ++b)
    for (int g = 0; g < 4; ++g)
      for (int r = 0; r < 4; ++r) {
        // For (r, g, b) = (1, 2, 3) the point index is 1 + 4 * (2 + 4 * 3) = 57, so its floats
        // start at 228 and hold 1/3, 2/3, 1 and alpha 1.
        const float* p = grid + 4 * (r + 4 * (g + 4 * b));
        EXPECT_FLOAT_EQ(p[0], r / 3.0f);
        EXPECT_FLOAT_EQ(p[1], g / 3.0f);
        EXPECT_FLOAT_EQ(p[2], b / 3.0f);
        EXPECT_EQ(p[3], 1.0f);
      }

  _VLBR_StreamSpace_ space;
  space.set_lut_part(part);
  EXPECT_TRUE(space.lut_is_identity);
  EXPECT_EQ(space.forward_lut, part.forward_lut);
  EXPECT_EQ(space.inverse_lut, part.inverse_lut);
}

TEST(StreamSpace, PackedImageHasEveryFieldAtItsFixedOffset) {
  const VLBR_StreamSpace image = pack_stream_space(distinct_space());
  // The size check is fatal because the reads below reach up to byte 480 and would run past a
  // smaller image.
  ASSERT_EQ(sizeof image, 480u);

  EXPECT_EQ(read_at<int32_t>(image, 0), 30);
  EXPECT_EQ(read_at<uint8_t>(image, 4), 1);
  EXPECT_EQ(read_at<uint8_t>(image, 16), 1);
  // Each matrix has a 48-byte header followed by its 16 floats, so the headers at 32 and 160 put
  // the elements at 80 and 208.
  for (size_t header : {32u, 160u}) {
    EXPECT_EQ(read_at<uint64_t>(image, header + 0), 4u);
    EXPECT_EQ(read_at<uint64_t>(image, header + 8), 4u);
    EXPECT_EQ(read_at<uint64_t>(image, header + 16), 16u);
    EXPECT_EQ(read_at<uint32_t>(image, header + 24), 0u);
    EXPECT_EQ(read_at<uint32_t>(image, header + 28), 3u);
    EXPECT_EQ(read_at<uint64_t>(image, header + 32), 0u) << "no host address reaches the GPU";
  }
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(read_at<float>(image, 80 + 4 * i), 1.0f + i) << i;
    EXPECT_EQ(read_at<float>(image, 208 + 4 * i), 100.0f + i) << i;
  }
  // Each curve block is a flag followed by six floats from four bytes on. Gamma value i is at 292
  // + 4 * i, which puts value 2 at 300, and the next block starts at 316.
  EXPECT_EQ(read_at<uint8_t>(image, 288), 1);
  EXPECT_EQ(read_at<float>(image, 292), 2.0f);
  EXPECT_EQ(read_at<float>(image, 300), 1.0f);
  EXPECT_EQ(read_at<uint8_t>(image, 316), 1);
  EXPECT_EQ(read_at<float>(image, 320), 0.1f);
  EXPECT_EQ(read_at<float>(image, 340), 0.6f);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(read_at<uint8_t>(image, 344 + i), 0xA0 + i);
  EXPECT_EQ(read_at<uint8_t>(image, 368), 1);
  EXPECT_EQ(read_at<uint8_t>(image, 376), 1);
  EXPECT_EQ(read_at<uint32_t>(image, 380), 65u);
  EXPECT_EQ(read_at<uint32_t>(image, 384), 4u);
  // The record's data pointer was not null, so a zero here shows that packing cleared it. The
  // inverse block has the same layout 24 bytes further on.
  EXPECT_EQ(read_at<uint64_t>(image, 392), 0u);
  EXPECT_EQ(read_at<uint8_t>(image, 400), 1);
  EXPECT_EQ(read_at<uint32_t>(image, 404), 33u);
  EXPECT_EQ(read_at<uint32_t>(image, 408), 3u);
  EXPECT_EQ(read_at<uint64_t>(image, 416), 0u);

  // Padding, strings and the tail are zero, so equal records pack to equal bytes.
  const std::pair<size_t, size_t> zero_ranges[] = {{5, 16},    {17, 32},   {72, 80},   {144, 160},
                                                   {200, 208}, {272, 288}, {289, 292}, {317, 320},
                                                   {360, 368}, {369, 376}, {377, 380}, {388, 392},
                                                   {401, 404}, {412, 416}, {424, 480}};
  // Range ends are exclusive: {5, 16} checks bytes 5 to 15, the gap between the flag at 4 and the
  // flag at 16.
  for (auto [begin, end] : zero_ranges)
    for (size_t at = begin; at < end; ++at) EXPECT_EQ(read_at<uint8_t>(image, at), 0) << at;
}

}  // namespace
}  // namespace velumbra
