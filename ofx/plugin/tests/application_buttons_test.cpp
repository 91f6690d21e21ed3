// Which parameter names are buttons that start an external application: exact names only.

#include <gtest/gtest.h>

#include "ofx/plugin/application_buttons.h"

namespace velumbra::ofx {
namespace {

// The whole table runs in one test, and a failure prints the name in quotes, so that the trailing
// space of "exportButton " and the empty name can be seen. Case counts too: "updateButton" gives
// profile_fetcher while "UpdateButton" gives none.
TEST(ApplicationButtons, PressesAreRecognisedByTheirExactNameAlone) {
  const struct {
    const char* name;
    ButtonAction action;
  } cases[] = {
      {"exportButton", ButtonAction::lut_generator},
      {"filmDownloadButton", ButtonAction::profile_fetcher},
      {"cameraDownloadButton", ButtonAction::profile_fetcher},
      {"updateButton", ButtonAction::profile_fetcher},
      {"ExportButton", ButtonAction::none},
      {"exportbutton", ButtonAction::none},
      {"UpdateButton", ButtonAction::none},
      {"exportButton ", ButtonAction::none},
      {"sizeSelector", ButtonAction::none},
      {"", ButtonAction::none},
  };
  for (const auto& c : cases) EXPECT_EQ(button_action(c.name), c.action) << '"' << c.name << '"';
}

}  // namespace
}  // namespace velumbra::ofx
