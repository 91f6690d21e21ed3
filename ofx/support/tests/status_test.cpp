/*
 * Checks both directions between OFX status codes and C++ exceptions: the throwing helpers turn a
 * status into an exception, and guarded() turns whatever a callable throws back into a status.
 * Memory failure is the special case, travelling as std::bad_alloc both ways.
 */
#include "ofx/support/status.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "ofx/support/entry_guard.h"

namespace {

TEST(SuiteStatusException, CarriesTheStatusAndItsNameAndRaisesBadAllocForMemory) {
  struct Case {
    OfxStatus status;
    const char* name;
  };
  for (const Case& c :
       {Case{kOfxStatErrUnsupported, "kOfxStatErrUnsupported"}, Case{kOfxStatErrValue, "kOfxStatErrValue"},
        Case{kOfxStatFailed, "kOfxStatFailed"}, Case{kOfxStatErrBadHandle, "kOfxStatErrBadHandle"}}) {
    try {
      OFX::throwSuiteStatusException(c.status);
      // Reached only if nothing was thrown; the failure is recorded and the loop goes on to the
      // next case.
      ADD_FAILURE() << c.name << " did not raise";
    } catch (const OFX::Exception::Suite& e) {
      EXPECT_EQ(e.status(), c.status);
      EXPECT_STREQ(e.what(), c.name);
    }
  }
  EXPECT_THROW(OFX::throwSuiteStatusException(kOfxStatErrMemory), std::bad_alloc);
  // A status outside the standard still gets a readable text.
  EXPECT_EQ(OFX::status_name(4242), "kOfxStatUnknown(4242)");
}

// kOfxStatReplyDefault differs from kOfxStatOK, so comparing with OK alone would wrongly throw for
// it.
TEST(SuiteStatusException, FailureCheckLetsSuccessAndDefaultThrough) {
  EXPECT_NO_THROW(OFX::throwOnFailure(kOfxStatOK));
  EXPECT_NO_THROW(OFX::throwOnFailure(kOfxStatReplyDefault));
  EXPECT_THROW(OFX::throwOnFailure(kOfxStatErrUnknown), OFX::Exception::Suite);
}

TEST(EntryGuard, TurnsEveryExceptionIntoAStatus) {
  using OFX::Private::guarded;
  EXPECT_EQ(guarded([] { return kOfxStatReplyDefault; }), kOfxStatReplyDefault);
  // The return type is spelled out because a lambda that only throws would otherwise be deduced as
  // void.
  EXPECT_EQ(guarded([]() -> OfxStatus { OFX::throwSuiteStatusException(kOfxStatErrValue); }), kOfxStatErrValue);
  EXPECT_EQ(guarded([]() -> OfxStatus { OFX::throwSuiteStatusException(kOfxStatErrMemory); }), kOfxStatErrMemory);
  EXPECT_EQ(guarded([]() -> OfxStatus { throw std::bad_alloc(); }), kOfxStatErrMemory);
  EXPECT_EQ(guarded([]() -> OfxStatus { throw std::runtime_error("boom"); }), kOfxStatFailed);
  // An int is no std::exception, so this needs a catch-all handler.
  EXPECT_EQ(guarded([]() -> OfxStatus { throw 42; }), kOfxStatFailed);
}

}  // namespace
