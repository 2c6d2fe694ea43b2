// The error log's and the path code's warning window, once this area has
// registered its warning modal for them at start-up.
#include <gtest/gtest.h>

#include <memory>
#include <system_error>

#include "core/errorlog.h"
#include "core/init.h"
#include "core/paths.h"
#include "core/support/services_fixtures.h"
#include "support/ui_fixture.h"
#include "ui/text_widgets.h"
#include "ui/widget.h"

namespace {

// The global init is copied at construction and put back in the destructor body, which runs while
// the copy still exists.
class warning_window : public ui_fixture {
 protected:
  scratch_working_folder cwd;  // errorlog.txt goes here
  initst saved_init = init;
  ~warning_window() override { init = saved_init; }
};

}  // namespace

TEST_F(warning_window, ErrorLinesAndFileErrorsOpenTheWarningModal) {
  // The screen is opened before anything is reported, since the modal is looked up among this
  // screen's widgets.
  probe_screenst *s = open_screen();
  init.media_flags.set_flag(INIT_MEDIA_FLAG_DISPLAY_ALL_ERRORLOGS);
  errorlog_write("Unrecognized Init Option: X");
  report_fs_error(std::make_error_code(std::errc::permission_denied), "Failed to create directory y: ", false);

  auto box = std::dynamic_pointer_cast<widgets::container>(s->widget_container.get_child("Warning Modal"));
  ASSERT_NE(box, nullptr);
  auto scroll = std::dynamic_pointer_cast<widgets::container>(box->get_child("Warning Text Scroll"));
  ASSERT_NE(scroll, nullptr);
  // Both reports end up in one modal: the second adds its line below the first and opens no other
  // window.
  ASSERT_EQ(scroll->children.size(), 2u);
  EXPECT_EQ(std::dynamic_pointer_cast<widgets::text_multiline>(scroll->children[0])->value,
            "Unrecognized Init Option: X");
  // rfind from position 0 tests for a prefix only, because the system's wording of the error
  // follows and differs between platforms.
  EXPECT_EQ(std::dynamic_pointer_cast<widgets::text_multiline>(scroll->children[1])->value.rfind(
                "Failed to create directory y: ", 0),
            0u);
}
