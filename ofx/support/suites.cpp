#include "ofx/support/suites.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "ofx/support/status.h"

namespace OFX::Private {
namespace {

// Published whole with release order, so a reader on any thread sees either no suites or all
// of them. Replaced only by load and unload, which the host delivers before and after every
// other action.
std::mutex publish_mutex;
std::atomic<OfxHost*> the_host{nullptr};
std::atomic<const Suites*> published{nullptr};
std::unique_ptr<const Suites> owner;
int loads = 0;  // one per plug-in of the module whose load action ran

template <typename Suite>
const Suite* fetch(OfxHost* host, const char* name, int version, bool required) {
  auto* suite = static_cast<const Suite*>(host->fetchSuite(host->host, name, version));
  if (!suite && required) throwHostMissingSuiteException(std::string(name) + " v" + std::to_string(version));
  return suite;
}

}  // namespace

const Suites& suites() {
  const Suites* s = published.load(std::memory_order_acquire);
  if (!s) throw Exception::HostInadequate("the host's suites are used before the load action");
  return *s;
}

const Suites* suites_or_null() noexcept { return published.load(std::memory_order_acquire); }

void set_host(OfxHost* host) { the_host.store(host, std::memory_order_release); }

void load_suites() {
  std::lock_guard lock(publish_mutex);
  if (loads > 0) {
    ++loads;
    return;
  }
  OfxHost* host = the_host.load(std::memory_order_acquire);
  if (!host || !host->fetchSuite) throw Exception::HostInadequate("the load action came before setHost");
  auto s = std::make_unique<Suites>();
  s->host = host;
  s->property = fetch<OfxPropertySuiteV1>(host, kOfxPropertySuite, 1, true);
  s->effect = fetch<OfxImageEffectSuiteV1>(host, kOfxImageEffectSuite, 1, true);
  s->param = fetch<OfxParameterSuiteV1>(host, kOfxParameterSuite, 1, true);
  s->message = fetch<OfxMessageSuiteV1>(host, kOfxMessageSuite, 1, true);
  s->message2 = fetch<OfxMessageSuiteV2>(host, kOfxMessageSuite, 2, false);
  s->interact = fetch<OfxInteractSuiteV1>(host, kOfxInteractSuite, 1, false);
  s->memory = fetch<OfxMemorySuiteV1>(host, kOfxMemorySuite, 1, false);
  owner = std::move(s);
  published.store(owner.get(), std::memory_order_release);
  loads = 1;
}

void unload_suites() {
  std::lock_guard lock(publish_mutex);
  if (loads == 0 || --loads > 0) return;
  published.store(nullptr, std::memory_order_release);
  owner.reset();
}

}  // namespace OFX::Private
