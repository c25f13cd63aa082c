// A private X server (Xvfb) for one test process: its own display number, reachable only with
// a random cookie of its own, so that nothing the tests do reaches the user's screen and tests
// running side by side never share one.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>

class PrivateXServer {
  public:
    // Starts Xvfb with a screen of the given size and waits until it takes connections; throws
    // with what it printed if it does not.
    explicit PrivateXServer(const std::string &screen = "1280x1024x24");
    ~PrivateXServer();  // ends it, in the process that started it only
    PrivateXServer(const PrivateXServer &) = delete;
    PrivateXServer &operator=(const PrivateXServer &) = delete;

    const std::string &Name() const { return name_; }                // ":N", for DISPLAY
    const std::string &AuthorityFile() const { return authority_; }  // for XAUTHORITY
    pid_t Pid() const { return pid_; }                               // for the watchdog

    // Points DISPLAY and XAUTHORITY of this process, and so of what it starts, at the server.
    void UseInThisProcess() const;

  private:
    std::string directory_, authority_, name_;
    pid_t pid_ = -1, owner_ = -1;
};

// The server that the tests' main started for this process, or nullptr if it started none (as
// when it only lists the tests).
const PrivateXServer *TestXServer();
void SetTestXServer(const PrivateXServer *server);

// Opens $DISPLAY for a test. An X error, such as asking about a window that has just closed,
// is printed and ignored instead of ending the test process: the calls that fail return no
// data, and the tests' own checks say what went wrong.
Display *OpenDisplay();
