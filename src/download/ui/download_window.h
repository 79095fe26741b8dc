// The Download command in the desktop program: the transfer runs on a thread of its own while
// the progress window keeps painting and offers Cancel; message boxes still come from the
// window's thread, and no other command runs meanwhile.
#pragma once

#include "download/download_protocol.h"
#include "shell/session.h"

class QWidget;

namespace appgen {

// Downloads the session's template to the COM port of the preferences, through the cradle
// or directly; `state` keeps the port's set-up between downloads. `dialogs` must be the
// window's own (it is called on the window's thread).
DownloadResult runDownload(Session& session, LinkState& state, Dialogs& dialogs, QWidget* owner,
                           bool throughCradle);

} // namespace appgen
