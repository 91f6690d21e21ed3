/*
 * Runs a list of kernels and sub-filters as a chain in which each enabled item reads what the one
 * before it wrote. The shorter process forms store their textures if given and end in
 * process(bool), which picks the target of every step and adds a copy pass where the chain did not
 * finish on the destination. Source, destination, items and intermediates live in one shared
 * FilterImpl, so what a setter or add changes holds for later runs as well.
 */
#include "gpu/filter.h"

#include <stdexcept>
#include <typeinfo>

namespace velumbra {

// The queue, wait flag and library path given here serve the filter's own copy passes and
// intermediates. Added kernels and sub-filters are handed only textures, so they run with what
// they were constructed with.
Filter::Filter(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
               const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
               const std::string& library_path)
    : impl_(std::make_shared<impl::FilterImpl>()) {
  impl_->command_queue = command_queue;
  impl_->source = source;
  impl_->destination = destination;
  impl_->wait_until_completed = wait_until_completed;
  impl_->library_path = library_path;
}

Filter::~Filter() = default;

void Filter::copy(const std::shared_ptr<TextureHolder>& from, const std::shared_ptr<TextureHolder>& to) {
  PassKernel(impl_->command_queue, from, to, impl_->wait_until_completed, impl_->library_path).process();
}

// Labels a copy of the description, so the one the caller goes on comparing against keeps its own
// label.
std::shared_ptr<TextureHolder> Filter::make_intermediate(const TextureDesc& desc, const char* role) {
  TextureDesc labelled = desc;
  labelled.label = "Filter[" + get_name() + "] " + role + " texture";
  return TextureHolder::Make(impl_->command_queue, labelled);
}

Filter& Filter::process(bool emplace) {
  impl::FilterImpl& f = *impl_;
  // The run keeps its own references: an item may replace this filter's textures meanwhile.
  const std::shared_ptr<TextureHolder> source = f.source;
  const std::shared_ptr<TextureHolder> destination = f.destination;
  if (!source) return *this;
  // Tested before the missing destination, so an empty filter with nowhere to write returns
  // quietly instead of throwing.
  if (f.items.empty()) {
    if (destination && source != destination) copy(source, destination);
    return *this;
  }
  // Refused even when every item is switched off, because the description and the closing copy
  // below both use the destination.
  if (!destination) {
    throw std::runtime_error(error_string("Filter %s has %zu items and no destination", get_name().c_str(),
                                          f.items.size()));
  }

  TextureDesc working = destination->get_desc();
  // The filter keeps only intermediates it made: a run that fails leaves them for the next run,
  // which must never find the failed run's destination among them.
  std::shared_ptr<TextureHolder> ping = destination, pong = destination;
  if (!emplace) {
    // Intermediates take the shorter of the two textures. With a 1920x1080 source and a 3840x2160
    // destination of one format, the items work at 1920x1080 and the closing copy enlarges the
    // result; the other way round, the first item already writes at the destination's size.
    if (source->get_length() < destination->get_length()) working = source->get_desc();
    // A ping is found here only after a run that threw, and is used again only if its description
    // still fits this run.
    if (!f.ping || f.ping->get_desc() != working) f.ping = make_intermediate(working, "ping");
    ping = f.ping;
    pong = f.pong;
  }

  const bool same_desc = source->get_desc() == destination->get_desc();
  // Compared with k, which counts the items that ran. With three items all enabled, k is 0, 1, 2
  // and the third may write the destination directly; with one switched off, k stops at 1, the
  // test never holds, and the result is copied at the end.
  const size_t last = f.items.size() - 1;
  std::shared_ptr<TextureHolder> current = source;
  size_t k = 0;
  bool final_copy = true;
  for (const std::shared_ptr<impl::Item>& item : f.items) {
    // Skipping leaves k alone, so the targets still alternate between neighbouring runs. Counting
    // skipped items would let two runs in a row pick the same intermediate, which would then be
    // read and written at once.
    if (!item->enabled) continue;
    std::shared_ptr<TextureHolder> target = k % 2 == 0 ? ping : pong;
    // Only when no item was skipped is the k-th run the last item of the list.
    if (k == last && same_desc) {
      target = destination;
      final_copy = false;
    } else if (!target || target->get_desc() != working) {
      f.pong = pong = make_intermediate(working, "pong");
      target = pong;
    }
    // The else branch needs no null test, since both add overloads refuse an empty pointer.
    if (item->kernel) {
      item->kernel->process(current, target);
    } else {
      // The sub-filter stores these textures as its own source and destination and keeps them
      // after the run.
      item->filter->process(current, target, item->emplace);
    }
    current = target;
    ++k;
  }

  // A run that ends on the destination itself (everything off, in place) has nothing to copy.
  if (current != destination && (k == 0 || (!emplace && final_copy))) copy(current, destination);
  // Reached only when nothing threw. Dropping both here means an idle filter holds no intermediate
  // textures.
  f.ping.reset();
  f.pong.reset();
  return *this;
}

// Goes through the virtual setters, so an override sees the new textures before the run starts.
// The pair stays set, and a later process() without textures uses it again.
Filter& Filter::process(const std::shared_ptr<TextureHolder>& source,
                        const std::shared_ptr<TextureHolder>& destination, bool emplace) {
  set_source(source);
  set_destination(destination);
  return process(emplace);
}

Filter& Filter::process() { return process(false); }

Filter& Filter::process(const std::shared_ptr<TextureHolder>& source,
                        const std::shared_ptr<TextureHolder>& destination) {
  return process(source, destination, false);
}

const std::shared_ptr<TextureHolder>& Filter::get_source() const { return impl_->source; }

const std::shared_ptr<TextureHolder>& Filter::get_destination() const { return impl_->destination; }

void Filter::set_source(const std::shared_ptr<TextureHolder>& source) { impl_->source = source; }

void Filter::set_destination(const std::shared_ptr<TextureHolder>& destination) {
  impl_->destination = destination;
}

Filter& Filter::add(const std::shared_ptr<Kernel>& kernel, bool enable) {
  // An item with neither a kernel nor a filter would be dereferenced by the next run.
  if (!kernel) {
    throw std::invalid_argument(
        error_string("Filter %s: item %zu is an empty kernel", get_name().c_str(), impl_->items.size()));
  }
  impl_->items.push_back(std::make_shared<impl::Item>(impl::Item{kernel, nullptr, enable, false}));
  return *this;
}

Filter& Filter::add(const std::shared_ptr<Filter>& filter, bool enable, bool emplace) {
  if (!filter) {
    throw std::invalid_argument(
        error_string("Filter %s: item %zu is an empty filter", get_name().c_str(), impl_->items.size()));
  }
  impl_->items.push_back(std::make_shared<impl::Item>(impl::Item{nullptr, filter, enable, emplace}));
  return *this;
}

namespace {

// Also turns away the -1 of a failed search, which is why the object forms can pass get_index_of
// straight to the index forms.
bool in_range(const std::vector<std::shared_ptr<impl::Item>>& items, int index) {
  return index >= 0 && static_cast<size_t>(index) < items.size();
}

template <typename T>
int index_of(const std::vector<std::shared_ptr<impl::Item>>& items, const std::shared_ptr<T>& object) {
  for (size_t i = 0; i < items.size(); ++i) {
    const std::shared_ptr<T>* held;
    if constexpr (std::is_same_v<T, Kernel>) {
      held = &items[i]->kernel;
    } else {
      held = &items[i]->filter;
    }
    // The first test matters for an empty object: a sub-filter item holds an empty kernel, so
    // comparing alone would report it as a match for a null kernel instead of giving -1.
    if (*held && *held == object) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

bool Filter::is_enable(int index) const { return in_range(impl_->items, index) && impl_->items[index]->enabled; }

bool Filter::set_enable(int index, bool enable) {
  if (!in_range(impl_->items, index)) return false;
  impl_->items[index]->enabled = enable;
  return true;
}

bool Filter::is_enable(const std::shared_ptr<Kernel>& kernel) const { return is_enable(get_index_of(kernel)); }

// An object added twice is switched only at its first position; reach the later one by index.
bool Filter::set_enable(const std::shared_ptr<Kernel>& kernel, bool enable) {
  return set_enable(get_index_of(kernel), enable);
}

int Filter::get_index_of(const std::shared_ptr<Kernel>& kernel) const { return index_of(impl_->items, kernel); }

bool Filter::is_enable(const std::shared_ptr<Filter>& filter) const { return is_enable(get_index_of(filter)); }

bool Filter::set_enable(const std::shared_ptr<Filter>& filter, bool enable) {
  return set_enable(get_index_of(filter), enable);
}

int Filter::get_index_of(const std::shared_ptr<Filter>& filter) const { return index_of(impl_->items, filter); }

Expected<std::shared_ptr<Kernel>> Filter::get_item_at(int index) const {
  if (!in_range(impl_->items, index)) return std::unexpected(Error(CommonError::out_of_range, ""));
  return impl_->items[index]->kernel;
}

// typeid names Filter itself, not the dynamic type, so a derived filter that leaves name_ empty
// shows up in labels and error texts under the base's name.
std::string Filter::get_name() const { return name_.empty() ? typeid(Filter).name() : name_; }

CommandQueue Filter::get_command_queue() const { return impl_->command_queue; }

}  // namespace velumbra
