#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace pf {

namespace {

int signalPipe[2] = {-1, -1};

extern "C" void forwardSignal(int sig)
{
    const char byte = static_cast<char>(sig);
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &byte, 1);
}

} // namespace

void catchTerminationSignals()
{
    if (signalPipe[0] != -1)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

void quitOnTerminationSignals()
{
    static bool listening = false;
    catchTerminationSignals();
    if (listening || signalPipe[1] == -1 || !QCoreApplication::instance())
        return;
    listening = true;
    // A byte written before now is still waiting in the pair: the first turn of the event
    // loop reads it and quits.
    auto* notifier =
        new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[1], &byte, 1);
        // exit, not quit: quit asks the windows to close first, and one with unsaved changes
        // asks the user; exit ends every event loop, nested modal ones included.
        QCoreApplication::exit(0);
    });
}

} // namespace pf
