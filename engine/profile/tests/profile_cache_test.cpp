// The profile caches: one shared profile per key, a changed container served anew, recovery from
// a damaged disk cache, and "no profile" kept for a container whose payloads never decode.

#include "engine/profile/profile_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "core/string_hash.h"
#include "gpu/device.h"
#include "gpu/testing/gpu_test.h"
#include "lut/container/blowfish.h"
#include "lut/container/tests/container_test_support.h"

namespace velumbra {
namespace {

namespace fs = std::filesystem;
using testing::LutContainerBuilder;
using testing::LutContainerKind;
using testing::queue;
using testing::square_lut_png;

constexpr auto kProfile = VLBR_TransformDirectionProfile;
// These twelve bytes serve as a container payload in one test and, enciphered, as a disk cache
// file in another.
const std::vector<uint8_t> kNotAnImage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};

// Advances one character past each hit, so overlapping matches count too.
size_t count_of(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The tests go through write_camera and camera, so the container is written and read with the same
// key(). Each test makes its own cache object, which lets a second object stand for a process that
// starts with an empty memory cache and the disk cache still in place.
class ProfileCacheTest : public container_test::ContainerTest {
 protected:
  // Writing the same name again replaces the file at the same path, which is how the tests change
  // a container behind a cache's back.
  std::string write_camera(const std::string& name, const std::vector<uint8_t>& payload) {
    const std::string path = (dir_ / name).string();
    LutContainerBuilder(LutContainerKind::camera).attribute("nsid", name).payload(payload).write(path, key());
    return path;
  }
  // Passes the fixture's space_ as it is at the time of the call, so a test that edits space_
  // changes the key of its later requests.
  std::shared_ptr<CameraProfile> camera(camera_profile_cache& cache, const std::string& path,
                                        CommandQueue command_queue = queue()) {
    return cache.get_lut(command_queue, path, cache_dir(), key(), space_, kProfile, testing::kernel_library());
  }
  size_t errors_logged() const { return count_of(logged(), "**********  Camera Profile Cache error: "); }

  _VLBR_StreamSpace_ space_;
};

// The key is a plain unsigned sum, and the three cache folders given here differ while the result
// does not: the folder is no part of the key.
TEST_F(ProfileCacheTest, KeysFollowQueuePathSpaceAndDirection) {
  // The address refers to no real queue. Its number enters the sum, 4096 * 10 = 40960, so get_hash
  // must never look behind the pointer.
  const auto queue_at = reinterpret_cast<CommandQueue>(uintptr_t{0x1000});
  _VLBR_StreamSpace_ camera_space;
  camera_space.id = "camera";
  camera_space.type = kCameraStreamType;
  const uint64_t expected = 0x1000 * 10 + 2 + string_hash("/p/a.clut") + string_hash("camera") + 30 * 100'000u;
  EXPECT_EQ(camera_profile_cache::get_hash(queue_at, "/p/a.clut", "/cache", camera_space, kProfile), expected);
  EXPECT_EQ(film_profile_cache::get_hash(queue_at, "/p/a.clut", "/elsewhere", camera_space, kProfile), expected);
  // The type counts 100,000 per unit: 30 adds 3,000,000 and -1 takes away 100,000, a difference of
  // 31 * 100,000. Unsigned arithmetic wraps, so a negative type is well defined here.
  camera_space.type = -1;
  EXPECT_EQ(camera_profile_cache::get_hash(queue_at, "/p/a.clut", "", camera_space, kProfile),
            expected - 31 * 100'000u);
}

TEST_F(ProfileCacheTest, OneKeySharesOneLoadedProfileAnotherQueueMakesASecond) {
  camera_profile_cache cache;
  const std::string path = write_camera("one.clut", square_lut_png(2));
  const auto profile = camera(cache, path);
  ASSERT_TRUE(profile);
  ASSERT_TRUE(profile->get());
  // A level of 2 gives 2 * 2 = 4 grid points per axis.
  EXPECT_EQ(profile->get()->get_lut_size(), 4u);
  // Compares the pointers: the second request must hand back the same object, not an equal one.
  EXPECT_EQ(camera(cache, path), profile);

  // The lease has to outlive every use of the profile made for this queue, so it stays in a local
  // until the test ends.
  auto second = gpu_device_cache().lease_default_command_queue();
  ASSERT_TRUE(second);
  const auto other = camera(cache, path, second.get());
  ASSERT_TRUE(other && other->get());
  EXPECT_NE(other, profile);

  space_.id = "rec_2020_g22";
  EXPECT_NE(camera(cache, path), profile) << "another input space";

  film_profile_cache films;
  const std::string film_path = (dir_ / "stock.mlut").string();
  LutContainerBuilder(LutContainerKind::film)
      .payload(square_lut_png(2))
      .payload(square_lut_png(2, 40))
      .write(film_path, key());
  const auto film = films.get_lut(queue(), film_path, cache_dir(), key(), space_, kProfile, testing::kernel_library());
  ASSERT_TRUE(film);
  EXPECT_TRUE(film->get(FilmProfile::first) && film->get(FilmProfile::second));
  // Payloads fill the slots in the order they were added, so two of them leave the third empty.
  EXPECT_FALSE(film->get(FilmProfile::third));
  EXPECT_EQ(films.get_lut(queue(), film_path, cache_dir(), key(), space_, kProfile, testing::kernel_library()), film);
  EXPECT_EQ(errors_logged(), 0u);
}

TEST_F(ProfileCacheTest, AReplacedContainerIsServedNew) {
  camera_profile_cache cache;
  const std::string path = write_camera("cam.clut", square_lut_png(2));
  const auto before = camera(cache, path);
  ASSERT_TRUE(before && before->get());

  const timespec earlier = container_test::mtime_of(path);
  write_camera("cam.clut", square_lut_png(2, 100));
  // Moves the stamp well past the old one. Two writes in quick succession could otherwise end up
  // with the same modification time, and the change would go unnoticed.
  container_test::set_mtime(path, {earlier.tv_sec + 10, earlier.tv_nsec});
  const auto after = camera(cache, path);
  ASSERT_TRUE(after && after->get());
  EXPECT_NE(after, before);
  // Grid point (0, 0, 0) carries the new payload's red offset.
  EXPECT_GT(testing::read(after->get()->get_texture())[0], 0.3f);
  // Replacing the cache entry must leave the earlier profile intact, because a render may still
  // hold it; its red at the first grid point is still 0.
  EXPECT_EQ(testing::read(before->get()->get_texture())[0], 0.0f);
}

TEST_F(ProfileCacheTest, ADamagedCachePayloadIsReadFromTheContainerAndTheCacheRewritten) {
  const std::string path = write_camera("cam.clut", square_lut_png(2));
  {
    // This cache lives only long enough to leave its file on disk.
    camera_profile_cache writes_the_cache;
    ASSERT_TRUE(camera(writes_the_cache, path));
  }
  fs::path cached;
  for (const auto& entry : fs::directory_iterator(cache_dir()))
    if (entry.path().extension() == ".clut") cached = entry.path();
  ASSERT_FALSE(cached.empty());
  // Enciphered as the cache does it, so it deciphers well, into bytes that are no image.
  Blowfish cipher(key(), testing::test_keys().iv);
  std::vector<uint8_t> damaged;
  cipher.encrypt(kNotAnImage, damaged);
  container_test::write_text(cached, std::string(damaged.begin(), damaged.end()));

  // A new object holds nothing in memory, so the request has to meet the damaged file.
  camera_profile_cache cache;
  const auto profile = camera(cache, path);
  ASSERT_TRUE(profile && profile->get());
  // Different bytes show that the file was written again; the recovery counts as normal work and
  // logs no error.
  EXPECT_NE(container_test::read_text(cached), std::string(damaged.begin(), damaged.end()));
  EXPECT_EQ(errors_logged(), 0u);
}

TEST_F(ProfileCacheTest, APayloadThatNeverDecodesIsNoProfileUntilTheFileChanges) {
  camera_profile_cache cache;
  const std::string path = write_camera("bad.clut", kNotAnImage);
  EXPECT_FALSE(camera(cache, path));
  EXPECT_EQ(errors_logged(), 1u);

  // Neither the container nor its disk cache is read again while the file keeps its stamp.
  for (const auto& entry : fs::directory_iterator(cache_dir())) fs::remove(entry.path());
  // The container is now unusable but looks unchanged, and its disk copy is gone, so reading
  // either again would show up as new log text.
  container_test::spoil_keeping_stamp(path);
  const std::string log_before = logged();
  EXPECT_FALSE(camera(cache, path));
  EXPECT_EQ(logged(), log_before);

  write_camera("bad.clut", square_lut_png(2));
  // Dropping the nanoseconds loses less than a second, so ten more seconds still give a later
  // stamp: 50.9 becomes 60.0.
  container_test::set_mtime(path, {container_test::mtime_of(path).tv_sec + 10, 0});
  const auto profile = camera(cache, path);
  ASSERT_TRUE(profile && profile->get());
}

// Unlike a payload that does not decode, a failed open is not remembered: each request tries
// again, and the file is served as soon as it exists.
TEST_F(ProfileCacheTest, AContainerThatCannotBeOpenedIsLoggedOnEveryAsk) {
  camera_profile_cache cache;
  const std::string path = (dir_ / "missing.clut").string();
  EXPECT_FALSE(camera(cache, path));
  EXPECT_FALSE(camera(cache, path));
  EXPECT_EQ(errors_logged(), 2u);
  EXPECT_NE(logged().find("missing.clut"), std::string::npos);

  write_camera("missing.clut", square_lut_png(2));
  EXPECT_TRUE(camera(cache, path));
}

// Holds the cache's lock on the test thread.
class LockedCache : public camera_profile_cache {
 public:
  // The lock is returned by move, so the caller owns it and decides when to release it.
  std::unique_lock<std::mutex> hold() { return std::unique_lock(mutex_); }
};

TEST_F(ProfileCacheTest, AnEmptyPathIsNoProfileWithoutTheLock) {
  LockedCache cache;
  auto held = cache.hold();
  // The request needs a thread of its own, since locking a std::mutex again on the thread that
  // holds it is undefined behaviour.
  auto answer = std::async(std::launch::async, [&] { return camera(cache, ""); });
  // The time limit turns a request stuck on the lock into a failed check instead of a hang.
  const auto status = answer.wait_for(std::chrono::seconds(20));
  // Must come before the ASSERT. On failure the test returns and the future from std::async waits
  // in its destructor for the task; were the lock still held, that wait would never end.
  held.unlock();
  ASSERT_EQ(status, std::future_status::ready);
  EXPECT_FALSE(answer.get());
  EXPECT_EQ(errors_logged(), 0u);
}

}  // namespace
}  // namespace velumbra
