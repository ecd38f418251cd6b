// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

/* map_watch NAME SETTLE_MS PROGRAM [ARGS...]
 * Starts PROGRAM and prints, on one line, the milliseconds from its exec to
 * the MapNotify of a top-level window titled NAME, the window's size, and
 * the program's peak resident set size in KiB. The program runs SETTLE_MS
 * more after the map (to paint its first frame), then gets SIGTERM; the peak
 * comes from wait4, the same figure as /usr/bin/time -v's. Needs DISPLAY. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: map_watch NAME SETTLE_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const char* name = argv[1];
    const int settle = atoi(argv[2]);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "map_watch: no display\n");
        return 2;
    }
    /* Without a window manager top-level windows are the root's children. */
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    double mapped = -1;
    int width = 0, height = 0;
    const int fd = ConnectionNumber(display);
    while (mapped < 0 && now_ms() - start < 20000) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify)
                continue;
            char* title = NULL;
            if (XFetchName(display, event.xmap.window, &title) && title) {
                if (strcmp(title, name) == 0 && mapped < 0) {
                    mapped = now_ms() - start;
                    XWindowAttributes attributes;
                    XGetWindowAttributes(display, event.xmap.window, &attributes);
                    width = attributes.width;
                    height = attributes.height;
                }
                XFree(title);
            }
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval wait = {0, 10000};
        select(fd + 1, &fds, NULL, NULL, &wait);
    }
    usleep((useconds_t)settle * 1000);
    kill(child, SIGTERM);
    int status = 0;
    struct rusage usage;
    wait4(child, &status, 0, &usage);
    if (mapped < 0) {
        fprintf(stderr, "map_watch: no window titled %s was mapped\n", name);
        return 1;
    }
    printf("%.2f %dx%d %ld\n", mapped, width, height, usage.ru_maxrss);
    return 0;
}
