// How a Filter routes its items through ping, pong and the destination.

#include "gpu/filter.h"

#include <gtest/gtest.h>

#include "gpu/testing/dispatch_recorder.h"
#include "gpu/testing/gpu_test.h"

namespace velumbra {
namespace {

using testing::DispatchRecorder;
using testing::kernel_library;
using testing::make_texture;
using testing::queue;

// The two ends of a run, compared by pointer. Intermediates belong to the filter and are
// recognised by their labels instead.
struct Textures {
  std::shared_ptr<TextureHolder> source, destination;
};

// The role of a texture in a run: "source", "destination", "ping" or "pong".
std::string role(const Textures& t, const std::shared_ptr<TextureHolder>& texture) {
  // Tested first, so a texture that is both source and destination is reported as \"source\".
  if (texture == t.source) return "source";
  if (texture == t.destination) return "destination";
  std::string label = texture->get_desc().label;
  if (label.ends_with("ping texture")) return "ping";
  if (label.ends_with("pong texture")) return "pong";
  return "other";
}

// Each dispatch as "<item>: <from> -> <to>", the item being k0, k1... or "copy".
std::vector<std::string> routes(const DispatchRecorder& recorder, const Textures& t,
                                const std::vector<std::shared_ptr<Kernel>>& items) {
  std::vector<std::string> result;
  for (const testing::Dispatch& d : recorder.dispatches()) {
    // A dispatch whose object is none of the given items counts as the filter's own copy. The
    // comparison is by address, so the caller has to keep its items alive while the routes are
    // worked out.
    std::string item = "copy";
    for (size_t i = 0; i < items.size(); ++i) {
      if (d.object == items[i].get()) item = "k" + std::to_string(i);
    }
    // Reads index 0 as the input and index 1 as the output. at() throws if a pass left either
    // unset.
    result.push_back(item + ": " + role(t, d.at(0).texture) + " -> " + role(t, d.at(1).texture));
  }
  return result;
}

// Made without textures: the filter supplies source and destination when it runs the item, which
// is what the routes show.
std::shared_ptr<Kernel> pass() { return std::make_shared<PassKernel>(queue(), true, kernel_library()); }

// Checks the routing alone. Nothing is drawn, so the textures need no contents.
TEST(Filter, RoutesItemsThroughIntermediates) {
  auto big = make_texture(8, 8);
  auto big2 = make_texture(8, 8);
  auto small = make_texture(4, 4);
  struct Case {
    const char* name;
    Textures textures;
    std::vector<bool> enabled;  // one kernel item each
    bool emplace;
    std::vector<std::string> expected;
  };
  // The rows turn on three things: whether the two descriptions match, whether an item is
  // disabled, and the emplace mode. With three enabled items k2 writes the destination itself, but
  // with the middle one disabled it writes pong and a copy follows. In emplace mode no
  // intermediate appears, and k1 reads and writes the destination.
  const std::vector<Case> cases = {
      {"empty chain, source is destination", {big, big}, {}, false, {}},
      {"empty chain copies once", {big, big2}, {}, false, {"copy: source -> destination"}},
      {"one kernel, equal descriptions: writes the destination", {big, big2}, {true}, false,
       {"k0: source -> destination"}},
      {"one kernel, smaller destination: ping then copy", {big, small}, {true}, false,
       {"k0: source -> ping", "copy: ping -> destination"}},
      {"one kernel, smaller source: works at the source's size", {small, big}, {true}, false,
       {"k0: source -> ping", "copy: ping -> destination"}},
      {"ping-pong", {big, big2}, {true, true, true}, false,
       {"k0: source -> ping", "k1: ping -> pong", "k2: pong -> destination"}},
      {"middle disabled: pong then final copy", {big, big2}, {true, false, true}, false,
       {"k0: source -> ping", "k2: ping -> pong", "copy: pong -> destination"}},
      {"all disabled copies the source", {big, big2}, {false, false}, false, {"copy: source -> destination"}},
      {"all disabled copies also in emplace mode", {big, big2}, {false, false}, true, {"copy: source -> destination"}},
      {"all disabled in place copies nothing", {big, big}, {false, false}, true, {}},
      {"emplace: every item writes the destination", {big, big2}, {true, true}, true,
       {"k0: source -> destination", "k1: destination -> destination"}},
  };
  for (const Case& c : cases) {
    Filter filter(queue(), c.textures.source, c.textures.destination, true, kernel_library());
    std::vector<std::shared_ptr<Kernel>> items;
    for (bool enabled : c.enabled) {
      items.push_back(pass());
      filter.add(items.back(), enabled);
    }
    // Created after the filter is built and destroyed with the iteration, so each case starts with
    // an empty list.
    DispatchRecorder recorder;
    filter.process(c.emplace);
    EXPECT_EQ(routes(recorder, c.textures, items), c.expected) << c.name;
  }
}

// Source is 8x8 and destination 4x4, so the description ping has tells which end set the working
// size: here the smaller destination.
TEST(Filter, IntermediatesHaveTheWorkingDescriptionAndTheirLabel) {
  auto source = make_texture(8, 8);
  auto destination = make_texture(4, 4);
  Filter filter(queue(), source, destination, true, kernel_library());
  filter.add(pass(), true);
  DispatchRecorder recorder;
  filter.process();
  const auto& ping = recorder.dispatches().at(0).at(1).texture;
  // Ping carries a label that make_texture never gave the destination, so this equality holds only
  // because comparing descriptions leaves labels out. The label is checked separately.
  EXPECT_EQ(ping->get_desc(), destination->get_desc());
  EXPECT_EQ(ping->get_desc().label, "Filter[" + filter.get_name() + "] ping texture");
}

TEST(Filter, SubFilterRunsInItsOwnMode) {
  auto source = make_texture(8, 8);
  auto destination = make_texture(8, 8);
  auto inner = std::make_shared<Filter>(queue(), nullptr, nullptr, true, kernel_library());
  auto k0 = pass(), k1 = pass();
  inner->add(k0, true).add(k1, true);
  Filter outer(queue(), source, destination, true, kernel_library());
  // The last argument is the inner filter's emplace mode, which holds although the outer one runs
  // in its normal mode. The outer filter passes its textures down: k0 reads the source, and k1
  // works in place on the destination.
  outer.add(inner, true, true);

  DispatchRecorder recorder;
  outer.process();
  EXPECT_EQ(routes(recorder, {source, destination}, {k0, k1}),
            (std::vector<std::string>{"k0: source -> destination", "k1: destination -> destination"}));
}

// An item that fails on the device, as a pass whose inner textures cannot be made does.
class FailingKernel : public PassKernel {
 public:
  // Throws before any dispatch, so the items ahead of it have already run when the filter is left
  // by the exception.
  FailingKernel() : PassKernel(queue(), true, kernel_library()) {}
  void process() override { throw texture::memory_exception("out of memory"); }
};

TEST(Filter, FailedEmplaceRunLeavesNoIntermediateThatIsItsDestination) {
  auto source = make_texture(8, 8), old_destination = make_texture(8, 8), destination = make_texture(8, 8);
  auto k0 = pass();
  Filter filter(queue(), source, old_destination, true, kernel_library());
  filter.add(k0, true).add(std::make_shared<FailingKernel>(), true);
  // No recorder is installed yet, so k0 really runs on the device before the second item throws in
  // the middle of an emplace run.
  EXPECT_THROW(filter.process(true), texture::memory_exception);

  // The next run goes through intermediates of its own, never the failed run's destination.
  filter.set_enable(1, false);
  // A different destination makes a leftover visible: if ping were still the old destination,
  // role() would report it as \"other\". The failing item is disabled but still in the chain, and
  // a copy follows k0 as in the table above.
  filter.set_destination(destination);
  DispatchRecorder recorder;
  filter.process(false);
  EXPECT_EQ(routes(recorder, {source, destination}, {k0}),
            (std::vector<std::string>{"k0: source -> ping", "copy: ping -> destination"}));
}

// The two missing ends differ: no source makes process() a silent no-op, while no destination
// throws. The recorder stays installed for both, so the last check shows that nothing was
// dispatched before the throw.
TEST(Filter, WithoutSourceNothingRunsAndItemsNeedADestination) {
  Filter filter(queue(), nullptr, make_texture(2, 2), true, kernel_library());
  filter.add(pass(), true);
  DispatchRecorder recorder;
  filter.process();
  EXPECT_TRUE(recorder.dispatches().empty());

  filter.set_source(make_texture(2, 2));
  filter.set_destination(nullptr);
  EXPECT_THROW(filter.process(), std::runtime_error);
  EXPECT_TRUE(recorder.dispatches().empty());
}

TEST(Filter, EmptyItemsAreRefusedWhenAdded) {
  Filter filter(queue(), make_texture(2, 2), make_texture(2, 2), true, kernel_library());
  filter.add(pass(), true);
  EXPECT_THROW(filter.add(std::shared_ptr<Kernel>(), true), std::invalid_argument);
  EXPECT_THROW(filter.add(std::shared_ptr<Filter>(), true, false), std::invalid_argument);
  DispatchRecorder recorder;
  filter.process();
  // One enabled item between equal descriptions writes the destination without a copy, so a count
  // of 1 also shows that the refused items did not change the routing.
  EXPECT_EQ(recorder.dispatches().size(), 1u) << "the chain keeps only its one real item";
}

TEST(Filter, FindsAndSwitchesItems) {
  auto a = pass(), b = pass(), absent = pass();
  auto sub = std::make_shared<Filter>(queue(), nullptr, nullptr, true, kernel_library());
  Filter filter(queue(), nullptr, nullptr, true, kernel_library());
  filter.add(a, true).add(sub, false, true).add(b, true);

  EXPECT_EQ(filter.get_index_of(b), 2);
  EXPECT_EQ(filter.get_index_of(sub), 1);
  EXPECT_EQ(filter.get_index_of(absent), -1);
  EXPECT_FALSE(filter.is_enable(sub));
  // set_enable returns whether the item was found, not its new state: switching `a` off returns
  // true as well.
  EXPECT_TRUE(filter.set_enable(sub, true));
  EXPECT_TRUE(filter.is_enable(1));
  EXPECT_TRUE(filter.set_enable(a, false));
  EXPECT_FALSE(filter.is_enable(a));
  EXPECT_FALSE(filter.set_enable(absent, true));
  EXPECT_FALSE(filter.is_enable(absent));
  // With three items, 3 is the first index past the end. Bad indices are answered with false or an
  // error value and do not throw.
  for (int bad : {-1, 3, 5}) {
    EXPECT_FALSE(filter.set_enable(bad, true)) << bad;
    EXPECT_FALSE(filter.is_enable(bad)) << bad;
    auto item = filter.get_item_at(bad);
    ASSERT_FALSE(item.has_value()) << bad;
    EXPECT_EQ(item.error().value(), 503);
  }
  EXPECT_EQ(filter.get_item_at(0).value(), a);
  // The lookup succeeds but the pointer is null, so a caller has to check the kernel as well as
  // the result before using it.
  EXPECT_EQ(filter.get_item_at(1).value(), nullptr) << "a sub-filter item holds no kernel";
  EXPECT_EQ(filter.get_name(), typeid(Filter).name());
  EXPECT_EQ(filter.get_command_queue(), queue());
}

// Runs without a recorder, so the routes are carried out on the device. The 120 values are all
// distinct and the 6x5 size is not square, so lost, swapped or transposed texels would show.
TEST(Filter, ChainOfCopiesDeliversTheSourceOnTheDevice) {
  std::vector<float> texels = testing::ramp(6 * 5 * 4);
  auto source = make_texture(6, 5, 1, texels);
  auto destination = make_texture(6, 5);
  Filter filter(queue(), source, destination, false, kernel_library());
  filter.add(pass(), true).add(pass(), false).add(pass(), true).add(pass(), true);
  filter.process();
  EXPECT_EQ(testing::read(destination), texels);
}

}  // namespace
}  // namespace velumbra
