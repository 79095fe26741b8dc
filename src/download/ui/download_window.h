// The Download command in the desktop program: the transfer runs on a thread of its own while
// the progress window keeps painting and offers Cancel; message boxes still come from the
// window's thread, and no other command runs meanwhile.
#pragma once

#include "base/language_pack.h"
#include "download/download_protocol.h"
#include "template/application_template.h"

class QWidget;

namespace appgen {

// Downloads `tmpl` as `request` says, with the windows' texts in `language`; `state` keeps the
// port's set-up between downloads. `dialogs` must be the window's own (it is called on the
// window's thread). The template comes back normalised, as a save leaves it.
DownloadResult runDownload(ApplicationTemplate& tmpl, const LanguageState& language,
                           const DownloadRequest& request, LinkState& state, Dialogs& dialogs,
                           QWidget* owner);

} // namespace appgen
