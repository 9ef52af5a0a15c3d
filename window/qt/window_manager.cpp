// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/qt/window_manager.h"

#include <QWidget>

#if defined(VELKARI_HAVE_XCB)
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRect>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "window/qt/x_values.h"
#include "window/qt/xcb_support.h"
#endif

namespace velkari::qt {

#if defined(VELKARI_HAVE_XCB)
namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr uint32_t kMotifFunctionsFlag = 1U << 0;
constexpr uint32_t kMotifDecorationsFlag = 1U << 1;
constexpr uint32_t kMotifResize = 1U << 1;
constexpr uint32_t kMotifMove = 1U << 2;
constexpr uint32_t kMotifMaximize = 1U << 4;
constexpr uint32_t kMotifBorder = 1U << 1;
constexpr uint32_t kMotifTitle = 1U << 3;
constexpr uint32_t kMotifMenu = 1U << 4;
// A title bar with the system menu and a fixed border. MOVE and RESIZE stay
// in the functions: without them openbox places the maximised window with
// its title bar above the screen. MAXIMIZE is there only while the window
// manager is asked to maximise: jwm refuses a maximise that the functions do
// not allow, and metacity and marco refuse to maximise again without it.
constexpr uint32_t kMotifDecorations = kMotifBorder | kMotifTitle | kMotifMenu;
constexpr uint32_t kMotifFunctions = kMotifResize | kMotifMove;

// EWMH: _NET_WM_STATE_REMOVE and _ADD, and "the request comes from an
// application".
constexpr uint32_t kNetWmStateRemove = 0;
constexpr uint32_t kNetWmStateAdd = 1;
constexpr uint32_t kSourceApplication = 1;

// Pixels that a maximised window's frame may fall short of the work area:
// fluxbox leaves 3 at the bottom of a window maximised when first mapped.
constexpr int kSlack = 4;

// How often the window asks again to be maximised, at most.
constexpr int kAsksPerPeriod = 10;
constexpr qint64 kAskPeriodMs = 5000;

struct Atoms {
  xcb_atom_t motif_hints;
  xcb_atom_t state;
  xcb_atom_t maximized_vert;
  xcb_atom_t maximized_horz;
  xcb_atom_t hidden;
  xcb_atom_t shaded;
  xcb_atom_t frame_extents;
  xcb_atom_t work_area;
  xcb_atom_t current_desktop;
  xcb_atom_t skip_taskbar;
  xcb_atom_t wm_state;
  xcb_atom_t wm_desktop;
};

Atoms InternAtoms(xcb_connection_t* connection) {
  // Every question goes out before any answer is awaited: one round trip.
  const char* names[] = {"_MOTIF_WM_HINTS",
                         "_NET_WM_STATE",
                         "_NET_WM_STATE_MAXIMIZED_VERT",
                         "_NET_WM_STATE_MAXIMIZED_HORZ",
                         "_NET_WM_STATE_HIDDEN",
                         "_NET_WM_STATE_SHADED",
                         "_NET_FRAME_EXTENTS",
                         "_NET_WORKAREA",
                         "_NET_CURRENT_DESKTOP",
                         "_NET_WM_STATE_SKIP_TASKBAR",
                         "WM_STATE",
                         "_NET_WM_DESKTOP"};
  xcb_intern_atom_cookie_t cookies[std::size(names)];
  for (std::size_t i = 0; i < std::size(names); ++i)
    cookies[i] = xcb::AskAtom(connection, names[i]);
  xcb_atom_t atoms[std::size(names)];
  for (std::size_t i = 0; i < std::size(names); ++i) atoms[i] = xcb::AtomOf(connection, cookies[i]);
  return {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5],
          atoms[6], atoms[7], atoms[8], atoms[9], atoms[10], atoms[11]};
}

// Watches the X events of one top-level window. Qt already selects
// StructureNotify and PropertyChange on its top-level windows and
// PropertyChange on the root, so every report needed here reaches Qt's
// event filters.
class MaximisedKeeper final : public QObject, public QAbstractNativeEventFilter {
 public:
  MaximisedKeeper(QWidget& window, xcb_connection_t* connection)
      : QObject(&window),
        window_(window),
        connection_(connection),
        atoms_(InternAtoms(connection)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const xcb_window_t window = Window();
    switch (event->response_type & 0x7F) {
      case XCB_MAP_NOTIFY:
        if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == window) Mapped();
        break;
      case XCB_UNMAP_NOTIFY:
        if (reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == window)
          mapped_ = false;
        break;
      case XCB_CONFIGURE_NOTIFY:
        if (reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == window)
          Review(Report::Other);
        break;
      case XCB_PROPERTY_NOTIFY: {
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->window == window && change->atom == atoms_.wm_state) ShowOnTaskbarIfIconic();
        if (change->window == window && change->atom == atoms_.wm_desktop) StayOnCurrentDesktop();
        if (change->window == window && change->atom == atoms_.state) UnshadeIfShaded();
        if ((change->window == window &&
             (change->atom == atoms_.state || change->atom == atoms_.frame_extents)) ||
            (change->window == root_ && change->atom == atoms_.work_area)) {
          Review(change->atom == atoms_.state ? Report::State : Report::Other);
        }
        break;
      }
      default:
        break;
    }
    return false;  // Qt handles every event as usual
  }

 private:
  // What a review follows: a change of the window's state (or its map), or
  // of its place, frame or work area only.
  enum class Report { State, Other };

  enum class Phase {
    NotYetMapped,
    Asking,     // asked to maximise; waiting for the window manager to do it
    Maximised,  // maximised and sized; MAXIMIZE taken out of the functions
  };

  xcb_window_t Window() const { return static_cast<xcb_window_t>(window_.internalWinId()); }

  void Mapped() {
    mapped_ = true;
    if (phase_ == Phase::NotYetMapped) {
      const xcb::ReplyPtr<xcb_get_geometry_reply_t> geometry(
          xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, Window()), nullptr));
      if (geometry) root_ = geometry->root;
      // The maximised state that Qt set before the map is honoured by some
      // window managers and ignored or refused by others (jwm, fvwm3,
      // xfwm4): ask once more now that the window is there.
      Ask();
    }
    Review(Report::State);
  }

  void Ask() {
    phase_ = Phase::Asking;
    WriteMotifHints(kMotifFunctions | kMotifMaximize);
    RequestState(kNetWmStateAdd, atoms_.maximized_vert, atoms_.maximized_horz);
  }

  // Asks again after an unmaximise. Each is answered, but when they come
  // faster than kAsksPerPeriod in kAskPeriodMs (another client unmaximising
  // the window over and over, or a window manager that undoes its own
  // maximise), the answer waits for the period's end, once for all of them:
  // the exchange with the window manager stays as slow as that. The owed
  // answer looks at the window's state as it is then, not as the last report
  // handled read it.
  void AskAgain() {
    if (!ask_period_.isValid() || ask_period_.hasExpired(kAskPeriodMs)) {
      ask_period_.start();
      asks_in_period_ = 0;
    }
    if (asks_in_period_ < kAsksPerPeriod) {
      ++asks_in_period_;
      Ask();
      return;
    }
    if (ask_owed_) return;
    ask_owed_ = true;
    const qint64 left = std::max<qint64>(0, kAskPeriodMs - ask_period_.elapsed());
    QTimer::singleShot(static_cast<int>(left) + 1, this, [this] {
      ask_owed_ = false;
      if (mapped_ && !hidden_ && !MaximisedNow()) AskAgain();
    });
  }

  void RequestState(uint32_t action, xcb_atom_t first, xcb_atom_t second) {
    SendToRoot(atoms_.state, {action, first, second, kSourceApplication});
  }

  // An EWMH request about the window, to the window manager through the root.
  void SendToRoot(xcb_atom_t type, const std::array<uint32_t, 4>& data) {
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = Window();
    request.type = type;
    std::copy(data.begin(), data.end(), request.data.data32);
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection_);
  }

  void WriteMotifHints(uint32_t functions) {
    const uint32_t hints[5] = {kMotifFunctionsFlag | kMotifDecorationsFlag, functions,
                               kMotifDecorations, 0, 0};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, Window(), atoms_.motif_hints,
                        atoms_.motif_hints, 32, 5, hints);
    xcb_flush(connection_);
  }

  // The window is kept off the taskbar, where there is nothing to do with a
  // window that is always maximised. A window manager that minimises it
  // anyway (openbox, fluxbox, fvwm3 offer that whatever the hints) makes it
  // iconic (ICCCM WM_STATE): then it goes on the taskbar, where the user
  // finds it again, and leaves it once it is shown again.
  void ShowOnTaskbarIfIconic() {
    constexpr uint32_t kIconicState = 3;
    const std::vector<uint32_t> wm_state =
        xcb::Property32(connection_, Window(), atoms_.wm_state, atoms_.wm_state);
    if (wm_state.empty()) return;  // withdrawn, or another client's nonsense
    const bool iconic = wm_state[0] == kIconicState;
    if (iconic == on_taskbar_) return;
    on_taskbar_ = iconic;
    RequestState(iconic ? kNetWmStateRemove : kNetWmStateAdd, atoms_.skip_taskbar, XCB_ATOM_NONE);
  }

  bool HasState(xcb_atom_t atom) const {
    const std::vector<uint32_t> state =
        xcb::Property32(connection_, Window(), atoms_.state, XCB_ATOM_ATOM);
    return std::find(state.begin(), state.end(), atom) != state.end();
  }

  // Rolled up to its title bar (a double-click on the title in fluxbox,
  // xfwm4's roll-up button, a pager's request): the window has no such
  // state of its own, and is asked to be rolled down once each time it is
  // rolled up. Shown or not: xfwm4 unmaps the window while it is rolled up,
  // so waiting for a map would leave only the title bar for good.
  void UnshadeIfShaded() {
    if (phase_ == Phase::NotYetMapped) return;
    const bool shaded = HasState(atoms_.shaded);
    if (shaded && !shaded_) RequestState(kNetWmStateRemove, atoms_.shaded, XCB_ATOM_NONE);
    shaded_ = shaded;
  }

  // Sent to another workspace (a window menu's "move to", a pager's drag),
  // the window would leave the user's workspace empty, with no taskbar entry
  // to find it by: it asks to be on the current one again. A switch of
  // workspace changes the current one, not the window's, and is not
  // answered; a window on every workspace stays so.
  void StayOnCurrentDesktop() {
    constexpr uint32_t kEveryDesktop = 0xFFFFFFFF;
    const std::vector<uint32_t> own =
        xcb::Property32(connection_, Window(), atoms_.wm_desktop, XCB_ATOM_CARDINAL);
    const std::vector<uint32_t> current =
        xcb::Property32(connection_, root_, atoms_.current_desktop, XCB_ATOM_CARDINAL);
    if (phase_ == Phase::NotYetMapped || own.empty() || current.empty()) return;
    if (own[0] == kEveryDesktop || own[0] == current[0]) return;
    SendToRoot(atoms_.wm_desktop, {current[0], kSourceApplication, 0, 0});
  }

  // Goes by the window manager's latest report: the state, and the place.
  void Review(Report report) {
    if (!mapped_ || phase_ == Phase::NotYetMapped) return;
    const std::vector<uint32_t> state =
        xcb::Property32(connection_, Window(), atoms_.state, XCB_ATOM_ATOM);
    const auto has = [&state](xcb_atom_t atom) {
      return std::find(state.begin(), state.end(), atom) != state.end();
    };
    // Minimised: it is asked again, if need be, once it is shown.
    hidden_ = has(atoms_.hidden);
    if (hidden_) return;
    const bool maximised = has(atoms_.maximized_vert) && has(atoms_.maximized_horz);
    if (!maximised) {
      // A window manager that never maximises is asked once, not in a
      // loop. Once it has maximised the window, every report of it not
      // maximised is answered, not only a change seen from maximised: the
      // state is read when its report is handled, so a maximise and an
      // unmaximise that both happen before the first of their reports is
      // handled read as two reports of not maximised (seen on a loaded
      // machine, with another client unmaximising the window over and
      // over), and waiting for a change would leave the window unmaximised.
      // Only state reports are answered: an unmaximise also moves, resizes
      // and reframes the window, and those reports need no answer of their
      // own.
      if (maximised_once_ && report == Report::State) AskAgain();
      return;
    }
    maximised_once_ = true;
    // xfwm4 reports the state before it has sized the window.
    if (phase_ == Phase::Asking && FillsWorkArea()) {
      WriteMotifHints(kMotifFunctions);
      phase_ = Phase::Maximised;
    }
  }

  bool MaximisedNow() const {
    return HasState(atoms_.maximized_vert) && HasState(atoms_.maximized_horz);
  }

  // Whether the window's frame covers the work area of its screen and the
  // window itself lies inside it. A window manager that names no work area
  // (i3, Weston's X11 window manager) is taken at its word.
  bool FillsWorkArea() const {
    const std::optional<QRect> area = WorkArea();
    if (!area) return true;
    const xcb_window_t window = Window();
    const auto geometry_cookie = xcb_get_geometry(connection_, window);
    const auto place_cookie = xcb_translate_coordinates(connection_, window, root_, 0, 0);
    const xcb::ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, geometry_cookie, nullptr));
    const xcb::ReplyPtr<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(connection_, place_cookie, nullptr));
    if (!geometry || !place) return false;
    const QRect client(place->dst_x, place->dst_y, geometry->width, geometry->height);
    const xvalues::FrameExtents extents = xvalues::FrameExtentsOf(
        xcb::Property32(connection_, window, atoms_.frame_extents, XCB_ATOM_CARDINAL));
    const QRect frame = client.adjusted(-extents.left, -extents.top, extents.right, extents.bottom);
    return area->contains(client) && frame.width() >= area->width() - kSlack &&
           frame.height() >= area->height() - kSlack;
  }

  // The work area of the current desktop on the window's screen, in X
  // pixels, if the window manager names one.
  std::optional<QRect> WorkArea() const {
    const std::vector<uint32_t> areas =
        xcb::Property32(connection_, root_, atoms_.work_area, XCB_ATOM_CARDINAL);
    const std::vector<uint32_t> desktop =
        xcb::Property32(connection_, root_, atoms_.current_desktop, XCB_ATOM_CARDINAL);
    const std::optional<QRect> area = xvalues::WorkArea(areas, desktop);
    if (!area) return std::nullopt;
    const QScreen* where = window_.screen();
    if (where == nullptr) return area;
    // Qt keeps a screen's native top left and scales its size.
    const QRect screen(where->geometry().topLeft(),
                       where->geometry().size() * where->devicePixelRatio());
    const QRect on_screen = area->intersected(screen);
    if (on_screen.isEmpty()) return std::nullopt;
    return on_screen;
  }

  QWidget& window_;
  xcb_connection_t* connection_;
  const Atoms atoms_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  Phase phase_ = Phase::NotYetMapped;
  bool mapped_ = false;
  bool shaded_ = false;
  bool maximised_once_ = false;
  bool hidden_ = false;
  bool on_taskbar_ = false;
  QElapsedTimer ask_period_;
  int asks_in_period_ = 0;
  bool ask_owed_ = false;
};

}  // namespace

void KeepMaximised(QWidget& window) {
  if (xcb_connection_t* connection = xcb::QtConnection()) new MaximisedKeeper(window, connection);
}
#else
void KeepMaximised(QWidget&) {}
#endif

}  // namespace velkari::qt
