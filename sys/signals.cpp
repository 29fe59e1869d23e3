// Interruptions: the signals a long step notes instead of ending the program
// at once, so that it can stop its work (a child, the trials) first; the
// file-size limit's signal taken as a write fault.
#include <signal.h>

#include <csignal>

#include "sys/sys.h"

namespace colony {

const int ctrl_c_signal = SIGINT;
const int terminate_signal = SIGTERM;
const int hangup_signal = SIGHUP;

namespace {

// The signal noted, 0 while none: the process's, as its signals are.
volatile std::sig_atomic_t noted_signal = 0;

extern "C" void note_signal(int sig) {
    noted_signal = sig;
}

}  // namespace

struct interruption::kept {
    int sig;
    struct sigaction old;
};

interruption::interruption(std::initializer_list<int> signals, bool redeliver)
    : redeliver_(redeliver) {
    noted_signal = 0;
    struct sigaction sa {};
    sa.sa_handler = note_signal;
    sa.sa_flags = SA_RESTART;  // a write in progress goes on
    sigemptyset(&sa.sa_mask);
    for (const int sig : signals) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) {
            continue;  // a run in the background keeps ignoring Ctrl-C
        }
        sigaction(sig, &sa, &old);
        kept_.push_back(std::make_unique<kept>(kept{sig, old}));
    }
}

interruption::~interruption() {
    for (const std::unique_ptr<kept>& k : kept_) {
        sigaction(k->sig, &k->old, nullptr);
    }
    if (redeliver_ && noted_signal != 0) {
        std::raise(noted_signal);  // now with the handler the program had
    }
}

int interruption::noted() {
    return noted_signal;
}

void take_file_size_limit_as_write_fault() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace colony
