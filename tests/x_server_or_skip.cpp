// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs a test that needs an X server, or reports it skipped when none
// answers at $DISPLAY. Qt aborts inside the application's constructor when
// it cannot reach the display, before a test could skip itself, so the
// check is made here, on a connection of our own, before the test starts.
// With ZELVAR_REQUIRE_X set, as in the runs that start an X server for the
// tests, a missing X server is a failure and not a skip.
//
//   x_server_or_skip TEST [ARGUMENTS...]
#include <xcb/xcb.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// What CTest takes for a skipped test (SKIP_RETURN_CODE).
constexpr int Skipped = 77;

bool XServerAnswers()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TEST [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    if (!XServerAnswers()) {
        const char* display = std::getenv("DISPLAY");
        const bool required = std::getenv("ZELVAR_REQUIRE_X") != nullptr;
        std::printf("%s: %s needs an X server, and none answers at DISPLAY=%s\n", required ? "FAIL!  " : "SKIP   ",
                    argv[1], display && *display ? display : "(not set)");
        return required ? 1 : Skipped;
    }
    execv(argv[1], argv + 1);
    std::fprintf(stderr, "%s: cannot run %s: %s\n", argv[0], argv[1], std::strerror(errno));
    return 127;
}
