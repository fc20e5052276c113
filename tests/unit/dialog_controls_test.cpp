// The dialog control layer on the headless backend: when click handlers run (user action
// or a change from code), what the user cannot do to a disabled control, the close
// sequence of modeless and modal dialogs, and mouse routing to painted labels.
#include <gtest/gtest.h>

#include "platform/controls/dialog_form.h"
#include "platform/headless/dialog_fakes.h"
#include "platform/headless/recorder.h"
#include "platform/forms/message_box.h"

using namespace platform;

namespace {

// Drives forms and controls of the dialog layer as code would, through setters such as SetChecked,
// and as a user would, through calls such as UserClick. Handlers bump counters or append to an
// order list, and comparing these with exact values shows both that a handler ran and that it did
// not run elsewhere. Errors that the layer shows instead of passing on are read back from the
// headless recorder. That recorder and the dialog fakes are shared by the tests, so both are reset
// before each one.
class DialogControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::ResetRecorder();
    headless::ResetDialogFakes();
  }
  // The form's client area is 200 by 100, so points used by the mouse test, up to (150, 90), lie
  // inside it.
  static DialogStyle Style(const char16_t* caption, DialogForm* owner = nullptr) {
    DialogStyle style;
    style.caption = caption;
    style.clientWidth = 200;
    style.clientHeight = 100;
    style.owner = owner;
    return style;
  }
};

TEST_F(DialogControlsTest, ClickHandlersRunOnEveryChangeOfState) {
  DialogForm form(Style(u"d"));
  CheckBox* box = form.AddCheckBox({0, 0, 50, 20}, u"box");
  RadioGroup* group = form.AddRadioGroup({0, 30, 100, 60}, u"g", {u"a", u"b", u"c"});
  int boxClicks = 0, groupClicks = 0;
  box->OnClick = [&] { ++boxClicks; };
  group->OnClick = [&] { ++groupClicks; };

  box->SetChecked(false);  // no change
  box->SetChecked(true);
  // Toggles the box back to unchecked, the second change after SetChecked(true). SetChecked(false)
  // at the start counted nothing because the box was already unchecked.
  box->UserClick();
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(boxClicks, 2);

  group->SetItemIndex(1);
  group->UserSelect(1);  // the selected item again
  // Index 7 of three items becomes 2. That differs from the selected 1, so it counts as the
  // group's second click, while selecting 1 again added none.
  group->SetItemIndex(7);  // clamped to the last item
  EXPECT_EQ(group->ItemIndex(), 2);
  EXPECT_EQ(groupClicks, 2);

  box->SetEnabled(false);
  group->SetEnabled(false);
  box->UserClick();
  group->UserSelect(0);
  EXPECT_EQ(boxClicks, 2) << "a disabled control takes no user input";
  EXPECT_EQ(groupClicks, 2);
  // The box has been unchecked since the user's click, so this is a real change and raises the
  // count from 2 to 3.
  box->SetChecked(true);
  EXPECT_EQ(boxClicks, 3) << "but code still changes it, handler included";
}

TEST_F(DialogControlsTest, UserActionErrorsAreShownAndTheProgramGoesOn) {
  DialogForm form(Style(u"d"));
  Button* button = form.AddButton({0, 0, 50, 20}, u"b");
  // The error must be caught inside UserClick: if it escaped, the test would end there and no
  // error box would be recorded.
  button->OnClick = [] { throw HandlerError(u"失敗"); };
  button->UserClick();
  EXPECT_EQ(headless::Recorded().errorBoxes, std::vector<std::u16string>{u"失敗"});
}

TEST_F(DialogControlsTest, ModelessCloseRunsQueryThenCloseAndAFailureKeepsItOpen) {
  DialogForm form(Style(u"main"));
  form.SetMainForm(true);
  std::vector<std::string> order;
  bool allow = false, fail = true;
  // The handler answers through the reference, and OnClose runs only after a true answer.
  form.OnCloseQuery = [&](bool& canClose) {
    order.push_back("query");
    canClose = allow;
  };
  form.OnClose = [&] {
    order.push_back("close");
    if (fail) throw HandlerError(u"書けません");
  };
  form.Show();
  form.UserClose();
  EXPECT_TRUE(form.Visible()) << "the query refused";
  allow = true;
  form.UserClose();
  EXPECT_TRUE(form.Visible()) << "OnClose failed";
  EXPECT_EQ(headless::Recorded().errorBoxes.size(), 1u);
  fail = false;
  // By now the query allows closing and OnClose no longer fails, so only the greyed command can
  // keep the form open. This attempt adds nothing to the order list.
  form.SetCloseCommandEnabled(false);
  form.UserClose();
  EXPECT_TRUE(form.Visible()) << "the close command is greyed";
  form.SetCloseCommandEnabled(true);
  form.UserClose();
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(order, (std::vector<std::string>{"query", "query", "close", "query", "close"}));
}

TEST_F(DialogControlsTest, EnterPressesTheFocusedButtonOrElseTheDefaultOne) {
  DialogForm form(Style(u"d"));
  std::vector<std::string> pressed;
  Button* first = form.AddButton({0, 0, 50, 20}, u"first");
  Button* second = form.AddButton({60, 0, 50, 20}, u"second");
  CheckBox* box = form.AddCheckBox({0, 30, 50, 20}, u"box");
  first->OnClick = [&] { pressed.push_back("first"); };
  second->OnClick = [&] { pressed.push_back("second"); };
  form.Show();

  form.UserEnter(second);
  form.UserEnter(box);  // no default button: nothing
  form.UserEnter(nullptr);
  form.SetDefaultButton(first);
  form.UserEnter(box);      // not a button: the default one
  form.UserEnter(nullptr);  // no focus at all: the default one
  form.UserEnter(second);   // a focused button wins over the default
  second->SetEnabled(false);
  // The default button does not step in for the disabled one, so "first" is not pressed a third
  // time.
  form.UserEnter(second);   // a disabled button takes no input, not even by Enter
  EXPECT_EQ(pressed, (std::vector<std::string>{"second", "first", "first", "second"}));
  EXPECT_FALSE(box->Checked()) << "Enter never toggles a check box";
}

TEST_F(DialogControlsTest, EscapeClosesAsTheCloseBoxDoesUnlessItIsGreyed) {
  DialogForm form(Style(u"d"));
  int queries = 0;
  form.OnCloseQuery = [&](bool& canClose) {
    ++queries;
    canClose = true;
  };
  form.Show();
  form.SetCloseCommandEnabled(false);
  form.UserEscape();
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(queries, 0);
  form.SetCloseCommandEnabled(true);
  form.UserEscape();
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(queries, 1) << "the close query runs, as for the close box";
}

TEST_F(DialogControlsTest, ModalDialogRunsTheUsersActionsThenClosesEvenWhenItsCloseFails) {
  DialogForm owner(Style(u"owner"));
  DialogForm modal(Style(u"modal", &owner));
  int shows = 0;
  bool visibleDuringAction = false;
  modal.OnShow = [&] { ++shows; };
  modal.OnClose = [] { throw HandlerError(u"保存できません"); };
  headless::Fakes().modalActions.push_back([&](DialogForm& f) { visibleDuringAction = f.Visible() && f.IsModal(); });
  // Unlike the modeless close, which shows the error in a box, the modal one hands it to the
  // caller of ShowModal, yet the form is already hidden and no longer modal.
  EXPECT_THROW(modal.ShowModal(), HandlerError);
  EXPECT_TRUE(visibleDuringAction);
  EXPECT_FALSE(modal.Visible());
  EXPECT_FALSE(modal.IsModal());
  // Without the failing handler the second showing returns normally.
  modal.OnClose = nullptr;
  modal.ShowModal();
  EXPECT_EQ(shows, 2) << "OnShow runs at each showing";
}

TEST_F(DialogControlsTest, MouseGoesToTheTopmostLabelOrToTheSurface) {
  DialogForm form(Style(u"d"));
  Label* below = form.AddLabel({10, 10, 50, 20}, u"below");
  Label* above = form.AddLabel({30, 10, 50, 20}, u"above");
  std::vector<std::string> events;
  below->OnMouseMove = [&](int x, int y) { events.push_back("below " + std::to_string(x) + "," + std::to_string(y)); };
  above->OnMouseMove = [&](int x, int y) { events.push_back("above " + std::to_string(x) + "," + std::to_string(y)); };
  form.OnMouseMove = [&](int, int) { events.push_back("form"); };
  above->OnClick = [&] { events.push_back("click"); };
  form.UserMouseMove(15, 12);
  // Both labels cover this point, "below" from x 10 to 60 and "above" from 30 to 80; the one added
  // later wins. Handlers get coordinates relative to the label: 35 - 30 = 5 and 12 - 10 = 2.
  form.UserMouseMove(35, 12);
  form.UserClick(35, 12);
  above->SetVisible(false);
  // A hidden label no longer catches the mouse, so the same point reaches "below" at 35 - 10 = 25.
  form.UserMouseMove(35, 12);
  form.UserMouseMove(150, 90);
  EXPECT_EQ(events, (std::vector<std::string>{"below 5,2", "above 5,2", "click", "below 25,2", "form"}));
}

TEST_F(DialogControlsTest, AutoSizedLabelFollowsItsCaption) {
  DialogForm form(Style(u"d"));
  Label* label = form.AddLabel({5, 5, 0, 0}, u"ab");
  // The label starts with zero width and height, so the size checked below can only come from
  // measuring its caption.
  label->SetAutoSize(true);
  const int two = label->Bounds().width;
  label->SetCaption(u"abcd");
  EXPECT_GT(label->Bounds().width, two);
  EXPECT_EQ(label->Bounds().left, 5);
  EXPECT_EQ(label->Bounds().height, MeasureText(label->GetFont(), u"abcd").height);
}

}  // namespace
