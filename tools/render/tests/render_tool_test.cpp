// velumbra-render end to end: generated images rendered through the test plug-in, output naming, and
// the exit code and the files left behind on every kind of failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tools/render/image_io.h"
#include "tools/render/options.h"
#include "tools/render/output_paths.h"
#include "tools/render/render_job.h"

namespace velumbra::render {
namespace {

namespace fs = std::filesystem;

class RenderToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velumbra_render_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    host::Frame picture(20, 10);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) {
        float* p = picture.at(x, y);
        p[0] = x / 40.0f;
        p[1] = y / 20.0f;
        p[2] = 0.25f;
        p[3] = 1;
      }
    for (const char* name : {"a.png", "b.png", "c.tif"}) ASSERT_FALSE(write_frame(picture, dir / name));
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs velumbra-render with the test bundle and these arguments.
  int run_tool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--bundle", VELUMBRA_TEST_BUNDLE, "--plugin", "org.velumbra.test.gain"});
    auto options = parse_options(arguments);
    if (!options) {
      err = options.error().message();
      return exit_usage;
    }
    std::ostringstream o, e;
    const int code = run(*options, o, e, false);
    out = o.str();
    err = e.str();
    return code;
  }

  std::vector<fs::path> files() const {
    std::vector<fs::path> list;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.is_regular_file()) list.push_back(fs::relative(entry.path(), dir));
    std::sort(list.begin(), list.end());
    return list;
  }

  void expect_gain(const fs::path& output, const fs::path& input, float gain) {
    auto in = read_frame(input);
    auto result = read_frame(output);
    ASSERT_TRUE(in && result) << output;
    ASSERT_EQ(result->width, in->width);
    for (size_t i = 0; i < in->pixels.size(); ++i) {
      const float wanted = i % 4 == 3 ? in->pixels[i] : in->pixels[i] * gain;
      ASSERT_NEAR(result->pixels[i], wanted, 1e-4) << output << " value " << i;
    }
  }

  fs::path dir;
  std::string out, err;
};

TEST_F(RenderToolTest, RendersAFileInEachMode) {
  for (const char* mode : {"", "--opencl"}) {
    std::vector<std::string> args = {(dir / "a.png").string(), "--set", "gain=2", "-o", (dir / "out.exr").string()};
    if (*mode) args.push_back(mode);
    ASSERT_EQ(run_tool(args), exit_ok) << err;
    expect_gain(dir / "out.exr", dir / "a.png", 2);
  }
  EXPECT_EQ(files(), (std::vector<fs::path>{"a.png", "b.png", "c.tif", "out.exr"}));
}

TEST_F(RenderToolTest, NamesTheFramesOfASequence) {
  ASSERT_EQ(run_tool({(dir / "a.png").string(), "--frames", "3", "--set", "gain=1.5", "-o",
                      (dir / "seq" / "f_##.tif").string()}),
            exit_ok)
      << err;
  fs::create_directories(dir / "many");
  ASSERT_EQ(run_tool({(dir / "a.png").string(), (dir / "c.tif").string(), "--set", "gain=1.5", "-o",
                      (dir / "many").string()}),
            exit_ok)
      << err;
  EXPECT_EQ(files(), (std::vector<fs::path>{"a.png", "b.png", "c.tif", "many/a_0000.png", "many/c_0001.tif",
                                            "seq/f_00.tif", "seq/f_01.tif", "seq/f_02.tif"}));
  expect_gain(dir / "seq/f_02.tif", dir / "a.png", 1.5);
  expect_gain(dir / "many/c_0001.tif", dir / "c.tif", 1.5);
}

TEST_F(RenderToolTest, FailuresExitWithTheirCodeAndWriteNothing) {
  const std::string a = (dir / "a.png").string(), out_png = (dir / "out.png").string();
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {{(dir / "missing.png").string(), "-o", out_png}, exit_file, "no such file"},
      {{a, "--set", "nosuch=1", "-o", out_png}, exit_usage, "has no parameter 'nosuch'"},
      {{a, "--set", "gain=9", "-o", out_png}, exit_usage, "outside its range"},
      {{a, "-o", (dir / "out.bmpx").string()}, exit_usage, "no known image extension"},
      {{a, "-o", a}, exit_usage, "would overwrite an input"},
      {{a, "--frames", "2", "-o", (dir / "b.png").string()}, exit_usage, "is a file"},
      {{a, "--bogus", "-o", out_png}, exit_usage, "unknown option --bogus"},
      {{a, "--set", "fail=true", "-o", out_png}, exit_render_failed, "render failed on request at time 0"},
      {{a, "--set", "fail=true", "--frames", "3", "-o", (dir / "new" / "s_#.png").string()}, exit_render_failed,
       "kOfxStatFailed"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run_tool(c.args), c.code) << c.message << "\n" << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    // No output, no temporary file and no new folder stays behind.
    EXPECT_EQ(files(), (std::vector<fs::path>{"a.png", "b.png", "c.tif"})) << c.message;
    EXPECT_FALSE(fs::exists(dir / "new"));
  }
  auto options = parse_options({"--bundle", (dir / "none.ofx.bundle").string(), a, "-o", out_png});
  ASSERT_TRUE(options);
  std::ostringstream o, e;
  EXPECT_EQ(run(*options, o, e, false), exit_plugin);
  EXPECT_NE(e.str().find("no OpenFX bundle at"), std::string::npos) << e.str();
}

TEST_F(RenderToolTest, ListsTheParameters) {
  ASSERT_EQ(run_tool({"--list"}), exit_ok) << err;
  for (const char* line : {"gain                     Double       1                [0 .. 4]",
                           "mode                     Choice       0 (Multiply)     Multiply | Add",
                           "channel                  StrChoice    \"all\"            all (All) | red (Red only)",
                           "fail                     Boolean      false"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_NE(out.find("Fail (hidden)"), std::string::npos);
}

}  // namespace
}  // namespace velumbra::render

namespace velumbra::render {
namespace {

TEST(PendingOutputsTest, UncommittedOutputsLeaveNothingBehind) {
  const fs::path root = fs::temp_directory_path() / "velumbra_pending_outputs";
  fs::remove_all(root);
  fs::create_directories(root);
  {
    PendingOutputs pending;
    auto temporary = pending.add(root / "new" / "deeper" / "frame.png");
    ASSERT_TRUE(temporary) << temporary.error().message();
    EXPECT_EQ(temporary->extension(), ".png");
    EXPECT_EQ(temporary->parent_path(), root / "new" / "deeper");
    std::FILE* file = std::fopen(temporary->c_str(), "w");
    ASSERT_TRUE(file);
    std::fclose(file);
  }
  EXPECT_TRUE(fs::is_empty(root));
  {
    PendingOutputs pending;
    auto temporary = pending.add(root / "kept" / "frame.png");
    ASSERT_TRUE(temporary);
    std::fclose(std::fopen(temporary->c_str(), "w"));
    ASSERT_FALSE(pending.commit());
  }
  EXPECT_TRUE(fs::is_regular_file(root / "kept" / "frame.png"));
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "kept"), fs::directory_iterator()), 1);
  fs::remove_all(root);
}

}  // namespace
}  // namespace velumbra::render
