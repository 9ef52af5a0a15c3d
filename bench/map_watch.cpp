// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and reports how long it took from exec to its first
// top-level window being mapped, and its resident memory a moment later.
// Waits on the X server's MapNotify events on the root window: no polling.
//   map_watch SETTLE-MS PROGRAM [ARGS...]
// prints: "<milliseconds> <VmRSS KiB>"
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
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
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }

  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && !event.xmap.override_redirect) break;
  }
  const auto mapped = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
  const long rss = ResidentKiB(child);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);

  std::printf("%.2f %ld\n", std::chrono::duration<double, std::milli>(mapped - start).count(), rss);
  XCloseDisplay(display);
  return 0;
}
