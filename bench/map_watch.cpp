// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and reports how long it took from exec to its first
// top-level window being mapped, its resident memory SETTLE-MS later, and
// how long until the window's pixels stopped changing within that time:
// the first frame drawn whole. The map is waited for on the X server's
// MapNotify events on the root window; the pixels are read from the screen
// every 5 ms (no window manager: the window is where it put itself).
//   map_watch SETTLE-MS PROGRAM [ARGS...]
// prints: "<milliseconds to map> <VmRSS KiB> <milliseconds to drawn>"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace {

long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// The part of `window` on the screen, in root coordinates.
struct Area {
  int x, y;
  unsigned width, height;
};

Area OnScreen(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return {0, 0, 0, 0};
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  const int right = std::min(x + attributes.width, DisplayWidth(display, DefaultScreen(display)));
  const int bottom =
      std::min(y + attributes.height, DisplayHeight(display, DefaultScreen(display)));
  x = std::max(x, 0);
  y = std::max(y, 0);
  if (right <= x || bottom <= y) return {0, 0, 0, 0};
  return {x, y, static_cast<unsigned>(right - x), static_cast<unsigned>(bottom - y)};
}

// A hash of what the screen shows of `area`.
std::size_t Pixels(Display* display, const Area& area) {
  if (area.width == 0) return 0;
  XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, area.width,
                            area.height, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  const std::size_t hash = std::hash<std::string_view>{}(std::string_view(
      image->data, static_cast<std::size_t>(image->bytes_per_line) * area.height));
  XDestroyImage(image);
  return hash;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SETTLE-MS PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const int settle_ms = std::atoi(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    return 2;
  }
  // The window may go before the watch ends: its errors are not the watch's.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }

  Window window = 0;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && !event.xmap.override_redirect) {
      window = event.xmap.window;
      break;
    }
  }
  const auto mapped = std::chrono::steady_clock::now();
  const auto settled = mapped + std::chrono::milliseconds(settle_ms);
  // The area is read again each time: the program may still move or resize
  // its window.
  std::size_t shown = Pixels(display, OnScreen(display, window));
  auto drawn = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < settled) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::size_t now_shown = Pixels(display, OnScreen(display, window));
    if (now_shown != shown) {
      shown = now_shown;
      drawn = std::chrono::steady_clock::now();
    }
  }
  const long rss = ResidentKiB(child);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);

  std::printf("%.2f %ld %.2f\n", std::chrono::duration<double, std::milli>(mapped - start).count(),
              rss, std::chrono::duration<double, std::milli>(drawn - start).count());
  XCloseDisplay(display);
  return 0;
}
