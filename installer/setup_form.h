// The installer's window `Form1`: its design (caption, size, colours, fonts, the label and
// the two buttons) and its handlers. The backend's SetupWindow draws the design and calls
// the handlers; the form decides what happens.
#pragma once
#include <string>
#include <vector>

#include "installer/setup_window.h"
#include "platform/base/colors.h"
#include "platform/base/geometry.h"

namespace installer {

// Texts the user sees. "\r" breaks the line in the label and in a message box.
extern const char16_t kApplicationTitle[];
extern const char16_t kFormCaption[];
extern const char16_t kWelcomeText[];
extern const char16_t kInstalledMessage[];
extern const char16_t kFailedMessage[];
// The user did not give the administrator's rights the installation needs: nothing was done.
extern const char16_t kInstallRefusedMessage[];
// A file of the delivery folder is not the one the installer was built with (changed, or a
// link): nothing was installed.
extern const char16_t kNotAsShippedMessage[];
extern const char16_t kInstallCaption[];
extern const char16_t kCancelCaption[];

struct FontDesign {
  const char16_t* name;
  int height;  // character height in pixels (without internal leading), Shift-JIS character set
  platform::Color color;
  bool bold;
};

struct ControlPlace {
  int left, top, width, height;  // width and height 0: sized to the text
};

struct FormDesign {
  int clientWidth = 319;
  int clientHeight = 122;
  platform::Color background = platform::clBlue;
  FontDesign font{u"ＭＳ Ｐゴシック", 12, platform::clBlue, false};
  ControlPlace label1{8, 16, 0, 0};
  FontDesign label1Font{u"ＭＳ Ｐゴシック", 16, platform::clWhite, false};
  ControlPlace buttonInst{48, 72, 81, 33};
  ControlPlace buttonCancel{160, 72, 81, 33};
  FontDesign buttonFont{u"ＭＳ Ｐゴシック", 13, platform::clGreen, true};
};

// The design laid out at `dpi`: every place, the client size and every font height scaled
// from 96 DPI as the dialogs are (unchanged at 96).
FormDesign ScaledDesign(const FormDesign& design, int dpi);

// The room the captions need at the DPI they are shown at, in their fonts there.
struct CaptionNeeds {
  platform::Size label1;        // the label's text, every line
  platform::Size buttonInst;    // a button's caption with a push button's margins
  platform::Size buttonCancel;
};

// A scaled design grown where its captions need more room (setup_layout.cpp). The designed
// places are the least: Label1 takes its text's size; a button too small for its caption
// grows, and then both take the larger size so the pair stays alike; the window widens for
// the label (with its left margin on the right too) and for the row of buttons, which keeps
// its order, its gap and its place about the window's centre; buttons pushed down by a
// taller label take the window's bottom edge down with them. Nothing moves when everything
// fits.
FormDesign FittedDesign(const FormDesign& scaled, const CaptionNeeds& needs);

// The design at `dpi` fitted to its captions as measured in their fonts there.
FormDesign LaidOutDesign(const FormDesign& design, const std::u16string& label1Caption, int dpi);

class TForm1 {
 public:
  const FormDesign& Design() const { return design_; }
  // The window the handlers act on; set before any handler runs.
  void AttachWindow(SetupWindow* window) { window_ = window; }

  // Creation handler: works out both folders and sets the caption of Label1.
  void FormCreate();
  // Installs, tells the user the outcome, opens the help text after a success, and closes.
  // The machine's part runs in an elevated copy of the installer (machine_part.h), the
  // template goes into this user's folder from here. When the user does not give the
  // administrator's rights, nothing is done, the user is told, and the window stays. When a
  // file of the delivery is not as shipped, nothing is installed, the user is told, and the
  // window closes (the delivery must be unpacked again).
  void ButtonInstClick();
  // Closes the window without copying anything.
  void ButtonCancelClick();

  const std::u16string& Label1Caption() const { return label1Caption_; }
  const std::u16string& SetupFolder() const { return setupFolder_; }
  const std::u16string& UserDataFolder() const { return userDataFolder_; }

 private:
  FormDesign design_;
  SetupWindow* window_ = nullptr;
  std::u16string label1Caption_;
  std::u16string setupFolder_;
  std::u16string userDataFolder_;
};

// The whole program: application title, then the window and its message loop, or with the
// single argument "/uninstall" (letter case aside) the uninstallation, or with one of the
// private switches of machine_part.h the elevated copy's part. Other arguments are ignored,
// as the installer always did. Returns the exit code.
int RunSetupProgram(const std::vector<std::u16string>& arguments);

}  // namespace installer
