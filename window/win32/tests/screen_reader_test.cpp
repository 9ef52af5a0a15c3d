// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told about Form1, inside the test's own process:
// the annotations the window asks the system for (recorded by a stand-in
// for the annotation service, since Wine's takes none), what the native
// controls answer themselves (Wine's IAccessible of an edit field: its
// value and state), and the events raised after a press of "Hesapla ",
// caught by a WinEvent hook of the test's own, in its process.
#include <gtest/gtest.h>
#include <windows.h>

#include <oleacc.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "calc/field_set.h"
#include "window/control_table.h"
#include "window/result_announcement.h"
#include "window/win32/form1.h"
#include "window/win32/tests/recording_prop_services.h"
#include "window/win32/utf.h"

namespace velkari::win32 {
namespace {

using ui::kControls;
using ui::RowOf;

// How long a step may take on a loaded machine under Wine.
constexpr DWORD kStepDeadlineMs = 20000;

// EVENT_OBJECT_LIVEREGIONCHANGED (Windows 8's headers and later).
constexpr DWORD kLiveRegionChanged = 0x8019;

struct DescriptionChange {
  HWND hwnd;
  LONG object;
  LONG child;
  // The annotation the event tells of when it came: the description for a
  // description change, the name for a live region's change.
  std::wstring description;
  DWORD event = EVENT_OBJECT_DESCRIPTIONCHANGE;
};

// The events the hook has caught, and the annotations to read when one
// comes; a WinEvent callback takes no context of its own.
std::vector<DescriptionChange>* g_changes = nullptr;
const Annotations* g_annotations = nullptr;

void CALLBACK OnDescriptionChange(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child,
                                  DWORD, DWORD) {
  if (event != EVENT_OBJECT_DESCRIPTIONCHANGE && event != kLiveRegionChanged) return;
  std::wstring description;
  const auto found = g_annotations->find(
      {hwnd, event == kLiveRegionChanged ? L"name" : L"description", object});
  if (found != g_annotations->end()) description = found->second;
  g_changes->push_back({hwnd, object, child, description, event});
}

// Dismisses every message box of the thread with OK, counting them, while
// it lives: the boxes are modal, shown inside the press.
class MessageBoxDismisser {
 public:
  MessageBoxDismisser() {
    dismissed_ = 0;
    timer_ = SetTimer(nullptr, 0, 50, &MessageBoxDismisser::OnTimer);
  }
  ~MessageBoxDismisser() { KillTimer(nullptr, timer_); }
  MessageBoxDismisser(const MessageBoxDismisser&) = delete;
  MessageBoxDismisser& operator=(const MessageBoxDismisser&) = delete;

  int dismissed() const { return dismissed_; }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
          wchar_t name[16] = {};
          GetClassNameW(window, name, 16);
          if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
            ++dismissed_;
            SendMessageW(window, WM_COMMAND, IDOK, 0);
          }
          return TRUE;
        },
        0);
  }

  static inline int dismissed_ = 0;
  UINT_PTR timer_ = 0;
};

// Handles the messages waiting for the thread, among them the events the
// hook is to see.
void Pump() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

struct ReleaseObject {
  void operator()(IAccessible* object) const { object->Release(); }
};
using AccessibleObject = std::unique_ptr<IAccessible, ReleaseObject>;

// What the system itself answers a screen reader for `control`'s client
// area (under Wine, Wine's own proxy of the native control).
AccessibleObject NativeObject(HWND control) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object)))) {
    return nullptr;
  }
  return AccessibleObject(object);
}

VARIANT Self() {
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

std::wstring NativeValue(IAccessible& object) {
  BSTR value = nullptr;
  if (object.get_accValue(Self(), &value) != S_OK || value == nullptr) return L"";
  std::wstring text(value, SysStringLen(value));
  SysFreeString(value);
  return text;
}

LONG NativeState(IAccessible& object) {
  VARIANT state{};
  if (object.get_accState(Self(), &state) != S_OK || state.vt != VT_I4) return 0;
  return state.lVal;
}

std::string UserDecimalSeparator() {
  wchar_t separator[8] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 1) return ".";
  return Narrow(separator);
}

// The separator the run is meant to have (VELKARI_SEPARATOR), where the
// test is run under regional settings of its own; empty where any will do.
std::string WantedSeparator() {
  wchar_t wanted[8] = {};
  if (GetEnvironmentVariableW(L"VELKARI_SEPARATOR", wanted, 8) == 0) return "";
  return Narrow(wanted);
}

// `text` as the window shows it: with the user's decimal separator.
std::string Shown(std::string text) {
  const std::string separator = UserDecimalSeparator();
  if (const auto point = text.find('.'); point != std::string::npos) {
    text.replace(point, 1, separator);
  }
  return text;
}

// A press of "Hesapla ": the eight counts typed, the fifteen texts the
// window must show after it (with "." for the separator) and how many
// counts it must reset, each after its own message.
struct Press {
  const char* name;
  std::array<const char*, kLastCountField> counts;
  std::array<const char*, kFieldCount> after;
  int resets;
};

void PrintTo(const Press& press, std::ostream* out) { *out << press.name; }

constexpr Press kWorkedExample{"WorkedExample",
                               {"30", "20", "35", "25", "8", "4", "5", "10"},
                               {"30", "20", "35", "25", "8", "4", "5", "10", "28", "19", "33.75",
                                "22.5", "226.94175", "234.853", "238.22525"},
                               0};
constexpr Press kOneWrongCount{
    "OneWrongCount",
    {"45.5", "45", "", "", "", "", "", ""},
    {"0", "45", "0", "0", "0", "0", "0", "0", "0", "45", "0", "0", "194.554", "127.968", "139.588"},
    1};
constexpr Press kTwoWrongCounts{
    "TwoWrongCounts",
    {"50", "0", "0", "0", "0", "0", "0", "-1"},
    {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "133.714", "118.113", "130.813"},
    2};

// A fresh window, shown as the program shows it, with the stand-in
// annotation service registered and a hook on description changes.
class ScreenReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_EQ(CoRegisterClassObject(kAccPropServices, static_cast<IClassFactory*>(&services_),
                                    CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
              S_OK);
    g_changes = &changes_;
    g_annotations = &annotations_;
    // In context: the hook runs inside NotifyWinEvent, so it sees the
    // annotations as they are when the event is raised.
    hook_ = SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, kLiveRegionChanged,
                            GetModuleHandleW(nullptr), OnDescriptionChange, GetCurrentProcessId(),
                            0, WINEVENT_INCONTEXT);
    ASSERT_NE(hook_, nullptr) << "SetWinEventHook: " << GetLastError();
    if (const std::string wanted = WantedSeparator(); !wanted.empty()) {
      ASSERT_EQ(UserDecimalSeparator(), wanted) << "the regional settings the test is run under";
    }
    form_ = std::make_unique<Form1>(GetModuleHandleW(nullptr));
    form_->Show();
    Pump();
    changes_.clear();
  }
  void TearDown() override {
    form_.reset();
    if (hook_ != nullptr) UnhookWinEvent(hook_);
    g_changes = nullptr;
    g_annotations = nullptr;
    CoRevokeClassObject(cookie_);
    CoUninitialize();
  }

  HWND Control(std::size_t row) const { return form_->Control(row); }
  HWND Field(int field) const { return Control(ui::FieldRow(field)); }
  HWND Button() const { return Control(RowOf("b1")); }

  // The annotation `property` of `hwnd`'s object `object`, or "(none)".
  std::wstring Annotation(HWND hwnd, const wchar_t* property, LONG object = OBJID_CLIENT) const {
    const auto found = annotations_.find({hwnd, property, object});
    return found == annotations_.end() ? L"(none)" : found->second;
  }

  // Presses "Hesapla " as its click notification does, without touching
  // the focus, the message boxes dismissed; returns how many there were.
  int PressButton() {
    MessageBoxDismisser dismisser;
    SendMessageW(form_->hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Button()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(Button()));
    return dismisser.dismissed();
  }
  // Types `press`'s counts and presses "Hesapla ".
  int Type(const Press& press) {
    for (int field = 1; field <= kLastCountField; ++field) {
      SetWindowTextW(Field(field),
                     Widen(press.counts[static_cast<std::size_t>(field - 1)]).c_str());
    }
    return PressButton();
  }

  // The description changes of "Hesapla " once the events of a press have
  // come, waiting up to the deadline for the `count`th one.
  std::vector<DescriptionChange> ButtonChanges(std::size_t count, const char* step) {
    return ChangesOf(Button(), EVENT_OBJECT_DESCRIPTIONCHANGE, count, step);
  }
  // The same for the live region's changes.
  std::vector<DescriptionChange> LiveRegionChanges(std::size_t count, const char* step) {
    return ChangesOf(form_->LiveRegion(), kLiveRegionChanged, count, step);
  }
  std::vector<DescriptionChange> ChangesOf(HWND hwnd, DWORD event, std::size_t count,
                                           const char* step) {
    std::vector<DescriptionChange> of_hwnd;
    const DWORD start = GetTickCount();
    for (;;) {
      Pump();
      of_hwnd.clear();
      for (const DescriptionChange& change : changes_) {
        if (change.hwnd == hwnd && change.event == event) of_hwnd.push_back(change);
      }
      if (of_hwnd.size() >= count || GetTickCount() - start > kStepDeadlineMs) break;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    EXPECT_GE(of_hwnd.size(), count)
        << step << ": " << (event == kLiveRegionChanged ? "no live region change" : "no description change of \"Hesapla \"")
        << " within " << kStepDeadlineMs << " ms";
    return of_hwnd;
  }

  static ui::FieldTexts Before(const Press& press, const ui::FieldTexts& results) {
    ui::FieldTexts before = results;
    for (std::size_t i = 0; i < press.counts.size(); ++i) before[i] = press.counts[i];
    return before;
  }
  static ui::FieldTexts After(const Press& press) {
    ui::FieldTexts after;
    for (std::size_t i = 0; i < after.size(); ++i) after[i] = Shown(press.after[i]);
    return after;
  }
  // What must be said after `press`, given the texts before it.
  static std::wstring Expected(const ui::FieldTexts& before, const Press& press) {
    return Widen(ui::ResultAnnouncement(before, After(press)));
  }

  Annotations annotations_;
  RecordingPropServices services_{annotations_};
  DWORD cookie_ = 0;
  HWINEVENTHOOK hook_ = nullptr;
  std::vector<DescriptionChange> changes_;
  std::unique_ptr<Form1> form_;
};

// The caption stays on screen; screen readers get it without the dash and
// colon, by whichever object they start from. The window keeps the roles
// the system gives a top-level window, which screen readers present as the
// window itself.
TEST_F(ScreenReaderTest, NamesTheWindowAsItReadsAloud) {
  const std::wstring name = Widen(ui::kWindowAccessibleName);
  EXPECT_EQ(Annotation(form_->hwnd(), L"name", OBJID_WINDOW), name);
  EXPECT_EQ(Annotation(form_->hwnd(), L"name"), name);
  EXPECT_EQ(Annotation(form_->hwnd(), L"role", OBJID_WINDOW), L"(none)");
  EXPECT_EQ(Annotation(form_->hwnd(), L"role"), L"(none)");
  wchar_t caption[128] = {};
  GetWindowTextW(form_->hwnd(), caption, 128);
  EXPECT_EQ(caption, Widen(ui::kWindowCaption));
}

// A count tells what it accepts; ÇIKIŞ, named by its own text, warns that it
// closes the program; a result has nothing to tell beyond its name and
// value, and "Hesapla " nothing before its first press.
TEST_F(ScreenReaderTest, TellsWhatEachControlDoes) {
  for (int field = 1; field <= kFieldCount; ++field) {
    SCOPED_TRACE(ui::FieldName(field));
    EXPECT_EQ(Annotation(Field(field), L"name"), Widen(ui::FieldName(field)));
    EXPECT_EQ(Annotation(Field(field), L"description"),
              field <= kLastCountField ? Widen(ui::kCountHint) : L"(none)");
  }
  HWND close = Control(RowOf("Command1"));
  EXPECT_EQ(Annotation(close, L"name"), L"(none)") << "named ÇIKIŞ by its text";
  EXPECT_EQ(Annotation(close, L"description"),
            Widen(kControls[RowOf("Command1")].accessible_description));
  EXPECT_NE(Annotation(close, L"description"), L"(none)");
  EXPECT_EQ(Annotation(Button(), L"description"), L"(none)");
}

// The picture boxes, of the program's own window class, are pictures with
// their descriptions from the moment the window is shown.
TEST_F(ScreenReaderTest, ShowsThePicturesAsPictures) {
  for (const char* picture : {"Picture1", "Picture2"}) {
    SCOPED_TRACE(picture);
    const ui::ControlRow& row = kControls[RowOf(picture)];
    HWND box = Control(RowOf(picture));
    EXPECT_EQ(Annotation(box, L"role"), std::to_wstring(ROLE_SYSTEM_GRAPHIC));
    EXPECT_EQ(Annotation(box, L"name"), Widen(row.accessible_name));
    EXPECT_EQ(Annotation(box, L"description"), Widen(row.accessible_description));
  }
}

// Review reads each result as its name (row and column) and its value,
// which the edit field gives itself: "Matematik neti 28". The fields stay
// disabled and out of the Tab order.
TEST_F(ScreenReaderTest, ReadsEachResultByName) {
  Type(kWorkedExample);
  const ui::FieldTexts after = After(kWorkedExample);
  for (int field = kLastCountField + 1; field <= kFieldCount; ++field) {
    SCOPED_TRACE(ui::FieldName(field));
    const AccessibleObject object = NativeObject(Field(field));
    ASSERT_NE(object, nullptr);
    const std::wstring read = Annotation(Field(field), L"name") + L" " + NativeValue(*object);
    EXPECT_EQ(read, Widen(ui::ReviewText(field, after[static_cast<std::size_t>(field - 1)])));
    EXPECT_NE(NativeState(*object) & STATE_SYSTEM_UNAVAILABLE, 0) << "disabled";
    EXPECT_EQ(NativeState(*object) & STATE_SYSTEM_FOCUSABLE, 0);
  }
  EXPECT_EQ(
      Narrow(Annotation(Field(9), L"name")) + " " + Narrow(NativeValue(*NativeObject(Field(9)))),
      "Matematik neti 28");
  HWND stop = Button();
  for (std::size_t step = 0; step < kControls.size(); ++step) {
    stop = GetNextDlgTabItem(form_->hwnd(), stop, FALSE);
    for (int field = kLastCountField + 1; field <= kFieldCount; ++field) {
      EXPECT_NE(stop, Field(field)) << "Tab reaches " << ui::FieldName(field);
    }
  }
}

class AnnouncementTest : public ScreenReaderTest, public ::testing::WithParamInterface<Press> {};

// After the press "Hesapla "'s description is what was done: the counts
// reset, then every result by name; one event tells the screen reader to
// speak it, once the description holds it; the focus stays on the button.
TEST_P(AnnouncementTest, SaysTheResultsOfAPress) {
  const Press& press = GetParam();
  ASSERT_EQ(GetFocus(), Button()) << "shown with the focus on \"Hesapla \"";
  EXPECT_EQ(Type(press), press.resets) << "messages for the wrong counts";
  const std::vector<DescriptionChange> changes = ButtonChanges(1, "the press");
  const std::wstring expected = Expected(Before(press, ui::FieldTexts{}), press);
  EXPECT_EQ(Annotation(Button(), L"description"), expected);
  ASSERT_EQ(changes.size(), 1u) << "said once";
  EXPECT_EQ(changes[0].object, OBJID_CLIENT);
  EXPECT_EQ(changes[0].child, CHILDID_SELF);
  EXPECT_EQ(changes[0].description, expected) << "the event comes once the description is set";
  EXPECT_EQ(GetFocus(), Button()) << "the focus stays on \"Hesapla \"";

  // The same words in the live region, for screen readers that listen for
  // live regions (Narrator) rather than for a description.
  const std::vector<DescriptionChange> live = LiveRegionChanges(1, "the press");
  EXPECT_EQ(Annotation(form_->LiveRegion(), L"name"), expected);
  ASSERT_EQ(live.size(), 1u) << "said once";
  EXPECT_EQ(live[0].object, OBJID_CLIENT);
  EXPECT_EQ(live[0].child, CHILDID_SELF);
  EXPECT_EQ(live[0].description, expected) << "the event comes once the name is set";
}

// The live region: a polite one (read once the screen reader has finished
// what it says), a static control of the window that shows nothing on the
// screen and takes no focus, silent until a press.
TEST_F(ScreenReaderTest, HasAPoliteLiveRegionForTheResults) {
  HWND region = form_->LiveRegion();
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(GetParent(region), form_->hwnd());
  EXPECT_EQ(Annotation(region, L"live setting"), L"1") << "LiveSetting Polite";
  EXPECT_EQ(Annotation(region, L"name"), L"(none)") << "nothing to say before a press";
  wchar_t name[16] = {};
  GetClassNameW(region, name, 16);
  EXPECT_EQ(std::wstring(name), L"Static");
  EXPECT_NE(IsWindowVisible(region), 0) << "on the screen, as a live region must be";
  EXPECT_EQ(GetWindowTextLengthW(region), 0) << "showing nothing";
  EXPECT_EQ(GetWindowLongW(region, GWL_STYLE) & WS_TABSTOP, 0);
  RECT place{};
  GetWindowRect(region, &place);
  EXPECT_LE((place.right - place.left) * (place.bottom - place.top), 1);
}

// Once a count changes, what was said of the last press no longer holds:
// the live region and "Hesapla " drop it, without a word, until the next
// press. The counts a press itself resets do not count as a change.
TEST_F(ScreenReaderTest, ForgetsTheResultsOnceACountChanges) {
  Type(kOneWrongCount);
  ButtonChanges(1, "the press");
  const std::wstring said = Expected(Before(kOneWrongCount, {}), kOneWrongCount);
  EXPECT_EQ(Annotation(Button(), L"description"), said) << "kept through the press's own resets";
  EXPECT_EQ(Annotation(form_->LiveRegion(), L"name"), said);
  const std::size_t events = changes_.size();

  SetWindowTextW(Field(2), L"44");
  Pump();
  EXPECT_EQ(Annotation(Button(), L"description"), L"(none)");
  EXPECT_EQ(Annotation(form_->LiveRegion(), L"name"), L"(none)");
  EXPECT_EQ(changes_.size(), events) << "nothing spoken for the change";

  PressButton();
  const std::vector<DescriptionChange> live = LiveRegionChanges(2, "the press after the change");
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(Annotation(form_->LiveRegion(), L"name"), live[1].description);
  EXPECT_NE(live[1].description.find(L"Fen"), std::wstring::npos);
}

INSTANTIATE_TEST_SUITE_P(Presses, AnnouncementTest,
                         ::testing::Values(kWorkedExample, kOneWrongCount, kTwoWrongCounts),
                         [](const auto& info) { return std::string(info.param.name); });

// Every press is said again, even with nothing changed; a count reset by
// one press is not reported by the next.
TEST_F(ScreenReaderTest, SaysEveryPress) {
  const std::wstring worked = Expected(Before(kWorkedExample, {}), kWorkedExample);
  Type(kWorkedExample);
  Type(kWorkedExample);
  std::vector<DescriptionChange> changes = ButtonChanges(2, "the second press");
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].description, worked);

  const ui::FieldTexts shown = After(kWorkedExample);
  Type(kOneWrongCount);
  changes = ButtonChanges(3, "the press with a wrong count");
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[2].description, Expected(Before(kOneWrongCount, shown), kOneWrongCount));

  // The reset count now holds "0"; pressed again, nothing is reset.
  PressButton();
  changes = ButtonChanges(4, "the press after the reset");
  ASSERT_EQ(changes.size(), 4u);
  const ui::FieldTexts after = After(kOneWrongCount);
  EXPECT_EQ(changes[3].description, Widen(ui::ResultAnnouncement(after, after)));
  EXPECT_EQ(changes[3].description.find(Widen(ui::kResetTail)), std::wstring::npos);
  EXPECT_EQ(services_.made(), 1) << "one annotation service for the window's whole life";
}

}  // namespace
}  // namespace velkari::win32
