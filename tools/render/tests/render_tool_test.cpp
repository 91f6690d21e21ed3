// velumbra-render end to end: generated images rendered through the test plug-in, output naming, and
// the exit code and the files left behind on every kind of failure.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tools/render/image_header.h"
#include "tools/render/image_io.h"
#include "tools/render/options.h"
#include "tools/render/output_paths.h"
#include "tools/render/render_job.h"

namespace velumbra::render {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder holding three copies of one 20 x 10 picture in two formats, and
// runs the tool in process through run_tool(), which leaves the captured streams in out and err.
// Tests then compare the exit code, the messages and the complete list of files in the folder.
class RenderToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velumbra_render_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that never reached TearDown left behind; stray files would upset the tests
    // that compare the whole file list.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Colour values stay below 0.5: the largest is 19/40 = 0.475, which a gain of 2 takes to 0.95.
    // Expected results therefore stay under 1, where formats with integer samples do not clip
    // them.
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
    // A refusal by the parser gets the exit code and the err text that a caller would see from
    // run(), so tests need not know which of the two refused.
    if (!options) {
      err = options.error().message();
      return exit_usage;
    }
    std::ostringstream o, e;
    // Progress is off, which keeps err down to diagnostics.
    const int code = run(*options, o, e, false);
    out = o.str();
    err = e.str();
    return code;
  }

  // Sorted because directory iteration has no fixed order. Folders are not listed, so a test that
  // cares about an empty folder left behind has to look for it separately.
  std::vector<fs::path> files() const {
    std::vector<fs::path> list;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.is_regular_file()) list.push_back(fs::relative(entry.path(), dir));
    std::sort(list.begin(), list.end());
    return list;
  }

  // Compares two files value by value: colours must be the input times gain, alpha must be
  // unchanged. An ASSERT in here leaves this helper but not the calling test, which goes on with
  // the failure recorded.
  void expect_gain(const fs::path& output, const fs::path& input, float gain) {
    auto in = read_frame(input);
    auto result = read_frame(output);
    ASSERT_TRUE(in && result) << output;
    ASSERT_EQ(result->width, in->width);
    for (size_t i = 0; i < in->pixels.size(); ++i) {
      const float wanted = i % 4 == 3 ? in->pixels[i] : in->pixels[i] * gain;
      // 16-bit samples move in steps of about 0.000015 and pass this tolerance; 8-bit samples move
      // in steps of about 0.004, and their rounding would generally not.
      ASSERT_NEAR(result->pixels[i], wanted, 1e-4) << output << " value " << i;
    }
  }

  fs::path dir;
  std::string out, err;
};

// The empty string stands for the default CPU mode and is not passed on as an argument. The second
// round writes over the out.exr of the first, so replacing an existing output is covered too, and
// the closing list shows that no extra file remains from it.
TEST_F(RenderToolTest, RendersAFileInEachMode) {
  for (const char* mode : {"", "--opencl"}) {
    std::vector<std::string> args = {(dir / "a.png").string(), "--set", "gain=2", "-o", (dir / "out.exr").string()};
    if (*mode) args.push_back(mode);
    ASSERT_EQ(run_tool(args), exit_ok) << err;
    expect_gain(dir / "out.exr", dir / "a.png", 2);
  }
  EXPECT_EQ(files(), (std::vector<fs::path>{"a.png", "b.png", "c.tif", "out.exr"}));
}

// Covers both ways of naming several outputs. In a pattern the number of # signs sets the digits,
// so f_## gives f_00 to f_02. A folder keeps each input's name and extension and adds a four-digit
// frame number, so c.tif as the second input becomes c_0001.tif.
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
  // The last frame is the one to check: it comes from the single input decoded at frame 0 and must
  // not have been altered by the renders before it.
  expect_gain(dir / "seq/f_02.tif", dir / "a.png", 1.5);
  expect_gain(dir / "many/c_0001.tif", dir / "c.tif", 1.5);
}

// Each case gives the arguments, the exit code and a fragment of the message. The cases share one
// folder and each must leave it as SetUp made it, so a leftover from one also fails those after
// it.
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
    // The file list would not show an empty folder, which is what the sequence case could leave
    // here.
    EXPECT_FALSE(fs::exists(dir / "new"));
  }
  // run_tool() inserts the real test bundle, so this case parses its own arguments to name one
  // that does not exist.
  auto options = parse_options({"--bundle", (dir / "none.ofx.bundle").string(), a, "-o", out_png});
  ASSERT_TRUE(options);
  std::ostringstream o, e;
  EXPECT_EQ(run(*options, o, e, false), exit_plugin);
  EXPECT_NE(e.str().find("no OpenFX bundle at"), std::string::npos) << e.str();
}

// The first bytes of an image file declaring `width` x `height`, and nothing a decoder could use.
std::string declared_header(const std::string& format, uint32_t width, uint32_t height) {
  // Most significant byte first, so big(13, 4) is 00 00 00 0D; little() below writes the same
  // number as 0D 00 00 00.
  const auto big = [](uint64_t v, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += char((v >> (8 * i)) & 0xFF);
    return out;
  };
  const auto little = [](uint64_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
    return out;
  };
  // The chunk announces 13 bytes but stops after 10: width, height, bit depth and colour type.
  if (format == "png") return std::string("\x89PNG\r\n\x1a\n", 8) + big(13, 4) + "IHDR" + big(width, 4) + big(height, 4) + "\x08\x02";
  // Segment lengths count their own two bytes, so 6 covers the length and the four letters of
  // JFIF. The frame segment announces 11 bytes and stops after 8; it stores height before width.
  if (format == "jpeg")  // an APP0 segment, then a baseline start of frame
    return std::string("\xFF\xD8\xFF\xE0", 4) + big(6, 2) + "JFIF" + std::string("\xFF\xC0", 2) + big(11, 2) + "\x08" +
           big(height, 2) + big(width, 2) + "\x01";
  if (format == "tiff")  // little-endian, SHORT length before LONG width
    return std::string("II*\0", 4) + little(8, 4) + little(2, 2) + little(257, 2) + little(3, 2) + little(1, 4) +
           little(height, 2) + little(0, 2) + little(256, 2) + little(4, 2) + little(1, 4) + little(width, 4);
  // Width comes first here and both sizes are LONG. The explicit count of 4 keeps the zero byte
  // inside the literal; without it the string would end after MM.
  if (format == "tiff-mm")
    return std::string("MM\0*", 4) + big(8, 4) + big(2, 2) + big(256, 2) + big(4, 2) + big(1, 4) + big(width, 4) +
           big(257, 2) + big(4, 2) + big(1, 4) + big(height, 4);
  // Counts and offsets take 8 bytes in this variant. Width uses type 16, a 64-bit integer, and
  // height type 4, a 32-bit one, so both widths of number are read.
  if (format == "bigtiff")
    return std::string("II+\0", 4) + little(8, 2) + little(0, 2) + little(16, 8) + little(2, 8) + little(256, 2) +
           little(16, 2) + little(1, 8) + little(width, 8) + little(257, 2) + little(4, 2) + little(1, 8) + little(height, 8);
  // The window's corners are both inclusive, hence the 11: for a width of 40000 the right edge is
  // 39989, and 39989 - (-10) + 1 is 40000 again. A reader that ignored the left edge would get a
  // smaller number.
  if (format == "exr")  // one attribute before the data window, which starts at -10, -10
    return std::string("\x76\x2f\x31\x01\x02\0\0\0", 8) + std::string("compression\0compression\0", 24) + little(1, 4) +
           std::string(1, '\0') + std::string("dataWindow\0box2i\0", 17) + little(16, 4) + little(uint32_t(-10), 4) +
           little(uint32_t(-10), 4) + little(width - 11, 4) + little(height - 11, 4);
  // An unknown format name becomes the file's content, which is how the cut-short and the GIF
  // cases below are made.
  return format;
}

// The files hold headers without pixels, so a message about the size shows that it was judged
// before decoding. The 12000 x 12000 case is 144000000 pixels, a little over the limit of
// 134217728. The 70000 x 1 case has few pixels and is still refused, so a long side counts on its
// own.
TEST_F(RenderToolTest, HugeDeclaredSizesAreRefusedBeforeDecoding) {
  const struct {
    const char* format;
    const char* name;
    // Unsigned, because the 4000000000 of the BigTIFF case does not fit a signed 32-bit integer.
    uint32_t width, height;
    std::string message;
  } cases[] = {
      {"png", "huge.png", 20000, 20000, "a frame of 20000 x 20000 pixels is larger than the limit of 134217728 pixels"},
      {"png", "wide.png", 70000, 1, "a frame of 70000 x 1 pixels is larger than the limit"},
      {"png", "empty.png", 0, 10, "it declares an empty frame of 0 x 10 pixels"},
      {"jpeg", "huge.jpg", 60000, 60000, "a frame of 60000 x 60000 pixels"},
      {"tiff", "huge.tif", 30000, 20000, "a frame of 30000 x 20000 pixels"},
      {"tiff-mm", "huge_mm.tif", 12000, 12000, "a frame of 12000 x 12000 pixels"},
      {"bigtiff", "huge_big.tif", 4000000000u, 3, "a frame of 4000000000 x 3 pixels"},
      {"exr", "huge.exr", 40000, 40000, "a frame of 40000 x 40000 pixels"},
      {"\x89PNG\r\n\x1a\n", "cut.png", 1, 1, "its header is damaged or cut short"},
      {"GIF89a and more", "other.png", 1, 1, "not a PNG, JPEG, TIFF or OpenEXR file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the tool opens it.
    std::ofstream(dir / c.name, std::ios::binary) << declared_header(c.format, c.width, c.height);
    EXPECT_EQ(run_tool({(dir / c.name).string(), "-o", (dir / "out.png").string()}), exit_file);
    EXPECT_NE(err.find("cannot read " + (dir / c.name).string() + ": " + c.message), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "out.png"));
    fs::remove(dir / c.name);
  }
  // Every input is checked before the first frame renders.
  std::ofstream(dir / "huge.png", std::ios::binary) << declared_header("png", 20000, 20000);
  EXPECT_EQ(run_tool({(dir / "a.png").string(), (dir / "huge.png").string(), "-o", (dir / "seq").string()}), exit_file);
  EXPECT_FALSE(fs::exists(dir / "seq"));
}

// Ties read_image_size() to what write_frame() produces in each format. The sides differ, so a
// reader that swaps width and height fails.
TEST_F(RenderToolTest, HeadersDeclareTheSizeTheWriterWrote) {
  host::Frame frame(23, 7);
  for (const char* name : {"s.png", "s.tif", "s.exr", "s.jpg"}) {
    ASSERT_FALSE(write_frame(frame, dir / name));
    auto size = read_image_size(dir / name);
    ASSERT_TRUE(size) << name << ": " << size.error().message();
    EXPECT_EQ(size->width, 23) << name;
    EXPECT_EQ(size->height, 7) << name;
  }
}

TEST_F(RenderToolTest, OneRowAndOneColumnFramesRender) {
  for (auto [width, height] : {std::pair{1, 300}, std::pair{300, 1}, std::pair{1, 1}}) {
    host::Frame strip(width, height);
    // The values repeat every 97, which is not a multiple of 4, so alpha varies along with the
    // colours. Doubled values reach about 1.98; EXR stores them unclipped, as expect_gain() needs.
    for (size_t i = 0; i < strip.pixels.size(); ++i) strip.pixels[i] = float(i % 97) / 97;
    ASSERT_FALSE(write_frame(strip, dir / "strip.exr"));
    ASSERT_EQ(run_tool({(dir / "strip.exr").string(), "--set", "gain=2", "-o", (dir / "strip_out.exr").string()}), exit_ok)
        << width << "x" << height << ": " << err;
    expect_gain(dir / "strip_out.exr", dir / "strip.exr", 2);

    // And through the shipped effect (the build tree's bundle, as without --bundle); its grain is
    // off here, since the grain texture does not yet fit such frames.
    auto options = parse_options({(dir / "strip.exr").string(), "--set", "grainEnabled=false", "-o",
                                  (dir / "shipped.exr").string()});
    ASSERT_TRUE(options);
    std::ostringstream o, e;
    ASSERT_EQ(run(*options, o, e, false), exit_ok) << width << "x" << height << ": " << e.str();
    auto shipped = read_frame(dir / "shipped.exr");
    ASSERT_TRUE(shipped);
    // For the shipped effect the check stops at a readable file of the right size; its colours are
    // not compared.
    EXPECT_EQ(shipped->width, width);
    EXPECT_EQ(shipped->height, height);
  }
}

TEST_F(RenderToolTest, AFailedCommitRestoresTheEarlierOutputs) {
  // Hides the fixture's out, which this test does not use.
  const fs::path out = dir / "o";
  // A folder with something in it occupies the third output's name, so a file cannot be renamed
  // over it. The commit must then give f_0.png its old content back and leave no f_1.png.
  fs::create_directories(out / "f_2.png" / "x");
  std::ofstream(out / "f_0.png") << "older frame";
  EXPECT_EQ(run_tool({(dir / "a.png").string(), "--frames", "3", "-o", (out / "f_#.png").string()}), exit_file);
  EXPECT_NE(err.find("cannot write " + (out / "f_2.png").string() + ": it is a folder"), std::string::npos) << err;
  EXPECT_EQ(err.find(".tmp"), std::string::npos) << "the message names the output, not the temporary";
  EXPECT_EQ(files(), (std::vector<fs::path>{"a.png", "b.png", "c.tif", "o/f_0.png"}));
  std::stringstream kept;
  kept << std::ifstream(out / "f_0.png").rdbuf();
  EXPECT_EQ(kept.str(), "older frame");
}

// velumbra-render itself, stopped by each signal while it renders a long sequence into new folders.
TEST_F(RenderToolTest, ASignalLeavesNoTemporariesOrFolders) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const fs::path created = dir / "new";
    // The frame count is large enough that the child is still rendering when the signal arrives.
    // The output sits two new folders deep, so removing nested folders is tested as well.
    const std::vector<std::string> arguments = {
        VELUMBRA_RENDER_EXECUTABLE, "--bundle", VELUMBRA_TEST_BUNDLE, "--plugin", "org.velumbra.test.gain",
        (dir / "a.png").string(), "--frames", "100000", "-o", (created / "deeper" / "f_#####.png").string()};
    std::vector<char*> argv;
    // These pointers refer to the strings in arguments, which must stay alive and unchanged until
    // the spawn; the array has to end with a null pointer.
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The child starts with default dispositions and nothing blocked, whatever this process has.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    // An ignored signal stays ignored in a spawned program, and end_cleanly_on_signals() leaves
    // such a signal alone. Were SIGHUP ignored here and not reset, the child would carry on
    // rendering and waitpid() would block for the whole sequence.
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    // The two signal sets take effect only when their flags are given.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, argv[0], nullptr, &attributes, argv.data(), environ), 0);
    posix_spawnattr_destroy(&attributes);

    // Stopped once some frames wait as temporaries.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // With an error_code, a folder that does not exist yet yields the end iterator, so the count
    // is 0 instead of an exception.
    const auto waiting = [&] {
      std::error_code error;
      return std::distance(fs::directory_iterator(created / "deeper", error), fs::directory_iterator());
    };
    while (waiting() < 1 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Noted before the signal, since the cleanup removes the folder, but asserted after waitpid(),
    // so the child is stopped and reaped even when no frame appeared.
    const bool rendering = waiting() >= 1;
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(rendering) << "no temporary frame appeared";
    // The child must die from the signal itself; an ordinary exit with some code does not satisfy
    // this, which is why the cleanup thread raises the signal again.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_FALSE(fs::exists(created));
    EXPECT_EQ(files(), (std::vector<fs::path>{"a.png", "b.png", "c.tif"}));
  }
}

// Runs without an input or an output. The expected lines include the padding between columns, so a
// change of column width in print_parameters() has to be made here too.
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

// The same steps twice, each in a scope of its own so that the destructor runs before the folder
// is examined: without a commit everything goes, with one the output stays.
TEST(PendingOutputsTest, UncommittedOutputsLeaveNothingBehind) {
  const fs::path root = fs::temp_directory_path() / "velumbra_pending_outputs";
  fs::remove_all(root);
  fs::create_directories(root);
  {
    PendingOutputs pending;
    auto temporary = pending.add(root / "new" / "deeper" / "frame.png");
    ASSERT_TRUE(temporary) << temporary.error().message();
    // The temporary keeps the extension, from which a writer can tell the format, and sits in the
    // output's own folder, so the later rename stays within one file system.
    EXPECT_EQ(temporary->extension(), ".png");
    EXPECT_EQ(temporary->parent_path(), root / "new" / "deeper");
    std::FILE* file = std::fopen(temporary->c_str(), "w");
    ASSERT_TRUE(file);
    std::fclose(file);
  }
  // An empty root means that both folders made by add() are gone, not just the file.
  EXPECT_TRUE(fs::is_empty(root));
  {
    PendingOutputs pending;
    auto temporary = pending.add(root / "kept" / "frame.png");
    ASSERT_TRUE(temporary);
    std::fclose(std::fopen(temporary->c_str(), "w"));
    ASSERT_FALSE(pending.commit());
  }
  EXPECT_TRUE(fs::is_regular_file(root / "kept" / "frame.png"));
  // One entry means that the temporary was renamed, not copied and left beside the output.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "kept"), fs::directory_iterator()), 1);
  fs::remove_all(root);
}

// Outputs 0 and 3 replace older files while 1 and 2 are new, and the commit breaks at 2. So 0 must
// be put back, 1 must disappear and 3 must keep its old text.
TEST(PendingOutputsTest, ARenameFailingMidwayPutsTheOlderFilesBack) {
  const fs::path root = fs::temp_directory_path() / "velumbra_pending_restore";
  fs::remove_all(root);
  fs::create_directories(root);
  const auto text_of = [](const fs::path& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
  };
  std::ofstream(root / "f0.png") << "old 0";
  std::ofstream(root / "f3.png") << "old 3";
  {
    PendingOutputs pending;
    std::vector<fs::path> temporaries;
    for (int i = 0; i < 4; ++i) {
      auto temporary = pending.add(root / ("f" + std::to_string(i) + ".png"));
      ASSERT_TRUE(temporary);
      // The stream closes at the end of the statement, so the text is on disk before the commit.
      std::ofstream(*temporary) << "new " << i;
      temporaries.push_back(*temporary);
    }
    fs::remove(temporaries[2]);  // the third rename fails
    const Error error = pending.commit();
    ASSERT_TRUE(error);
    EXPECT_NE(error.message().find("cannot write " + (root / "f2.png").string() + ": "), std::string::npos)
        << error.message();
  }
  // Lists every entry in the folder, so a forgotten backup or temporary would fail the comparison
  // along with a surviving f1.png.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(root)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"f0.png", "f3.png"}));
  EXPECT_EQ(text_of(root / "f0.png"), "old 0");
  EXPECT_EQ(text_of(root / "f3.png"), "old 3");
  fs::remove_all(root);
}

}  // namespace
}  // namespace velumbra::render
