// A simulated terminal on a fresh default template with a clock standing at 3 January 2027,
// 14:05, and scripted dialogs, for the widget tests and the screenshot tool.
#pragma once

#include "shell/session.h"
#include "simulator/simulator.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"

namespace appgen::test {

// The session is started before the simulator reads its template.
struct StartedSession {
    StartedSession() { startSession(session); }
    Session session;
};

struct StoppedClock {
    StoppedClock() { clock.setLocalTime(2027, 1, 3, 14, 5); }
    FakeClock clock;
};

struct SimulatorFixture : StartedSession, StoppedClock {
    FakeDialogs dialogs;
    Simulator simulator{session.tmpl, clock, dialogs, session.strings};
};

} // namespace appgen::test
