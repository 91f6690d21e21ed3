#pragma once
// The overlay interact of an instance, with the pen, key-less focus and draw events a viewer sends.
// Each event answers whether the overlay used it (kOfxStatOK) or not (kOfxStatReplyDefault).

#include <memory>

#include "core/error.h"
#include "ofxInteract.h"
#include "tools/host/property_set.h"

namespace velumbra::host {

class Instance;

// What an OfxInteractHandle points to.
struct Interact {
  Interact(Host& host, const char* description);
  ~Interact();
  PropertySet props;
  int redraws = 0;
  int swaps = 0;
  OfxInteractHandle handle() { return reinterpret_cast<OfxInteractHandle>(this); }
};

class Overlay {
 public:
  Overlay(Instance& instance, OfxPluginEntryPoint* entry);
  ~Overlay();  // destroy-instance of the interact
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  // describe and create-instance; called once by Instance.
  Error create();

  struct Pen {
    double x = 0, y = 0;  // canonical coordinates
    double pixel_scale_x = 1, pixel_scale_y = 1;
    double time = 0;
    double pressure = 1;
  };
  Expected<bool> pen_down(const Pen& pen);
  Expected<bool> pen_motion(const Pen& pen);
  Expected<bool> pen_up(const Pen& pen);
  Expected<bool> gain_focus(double time = 0);
  Expected<bool> lose_focus(double time = 0);
  Expected<bool> draw(double time = 0);

  // How often the plug-in asked for a redraw.
  int redraw_requests() const { return interact_->redraws; }
  PropertySet& props() { return interact_->props; }

 private:
  Expected<bool> send(const char* action, PropertySet& args);
  Expected<bool> pen(const char* action, const Pen& pen);
  // An action whose arguments are the common ones at full scale.
  Expected<bool> plain(const char* action, const char* description, double time);
  void common_args(PropertySet& args, double time, double sx, double sy);

  Instance& instance_;
  OfxPluginEntryPoint* entry_;
  std::unique_ptr<Interact> descriptor_;
  std::unique_ptr<Interact> interact_;
  bool created_ = false;
};

}  // namespace velumbra::host
