#pragma once
// An ordered chain of kernels and sub-filters, each switchable on and off, run from one source
// texture to one destination through at most two intermediate textures (ping and pong).

#include <memory>
#include <string>
#include <vector>

#include "core/error.h"
#include "gpu/kernel.h"

namespace velumbra {

class Filter;

namespace impl {

struct Item {
  std::shared_ptr<Kernel> kernel;  // exactly one of kernel and filter is set
  std::shared_ptr<Filter> filter;
  bool enabled = true;
  bool emplace = false;  // the mode a sub-filter runs in
};

struct FilterImpl {
  CommandQueue command_queue = nullptr;
  std::shared_ptr<TextureHolder> source;
  std::shared_ptr<TextureHolder> destination;
  bool wait_until_completed = false;
  std::string library_path;
  std::vector<std::shared_ptr<Item>> items;
  std::shared_ptr<TextureHolder> ping;  // empty between runs
  std::shared_ptr<TextureHolder> pong;
};

}  // namespace impl

class Filter : public std::enable_shared_from_this<Filter> {
 public:
  Filter(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
         const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
         const std::string& library_path);
  virtual ~Filter();

  // Runs the enabled items in order. Without a source nothing runs; without items, or with every
  // item switched off, the source is copied into the destination (unless they are the same
  // texture). When the source and the destination descriptions match and every item is enabled,
  // the last item writes the destination directly; otherwise the result is copied into it. In
  // emplace mode every item writes the destination itself. Items with no destination throw std::runtime_error.
  virtual Filter& process(bool emplace);
  virtual Filter& process(const std::shared_ptr<TextureHolder>& source,
                          const std::shared_ptr<TextureHolder>& destination, bool emplace);
  virtual Filter& process();
  Filter& process(const std::shared_ptr<TextureHolder>& source,
                  const std::shared_ptr<TextureHolder>& destination);

  virtual const std::shared_ptr<TextureHolder>& get_source() const;
  virtual const std::shared_ptr<TextureHolder>& get_destination() const;
  virtual void set_source(const std::shared_ptr<TextureHolder>& source);
  virtual void set_destination(const std::shared_ptr<TextureHolder>& destination);

  // Append one item; an empty pointer throws std::invalid_argument.
  Filter& add(const std::shared_ptr<Kernel>& kernel, bool enable);
  Filter& add(const std::shared_ptr<Filter>& filter, bool enable, bool emplace);

  // Index forms: false for an index out of range.
  bool is_enable(int index) const;
  bool set_enable(int index, bool enable);
  // Object forms find the first item holding that object: false / -1 when there is none.
  bool is_enable(const std::shared_ptr<Kernel>& kernel) const;
  bool set_enable(const std::shared_ptr<Kernel>& kernel, bool enable);
  int get_index_of(const std::shared_ptr<Kernel>& kernel) const;
  bool is_enable(const std::shared_ptr<Filter>& filter) const;
  bool set_enable(const std::shared_ptr<Filter>& filter, bool enable);
  int get_index_of(const std::shared_ptr<Filter>& filter) const;

  // The item's kernel (empty for a sub-filter item); Error 503 for an index out of range.
  Expected<std::shared_ptr<Kernel>> get_item_at(int index) const;

  // The name a derived filter gives itself, else the type name of Filter.
  std::string get_name() const;
  CommandQueue get_command_queue() const;

 protected:
  std::string name_;

 private:
  void copy(const std::shared_ptr<TextureHolder>& from, const std::shared_ptr<TextureHolder>& to);
  std::shared_ptr<TextureHolder> make_intermediate(const TextureDesc& desc, const char* role);

  std::shared_ptr<impl::FilterImpl> impl_;
};

}  // namespace velumbra
