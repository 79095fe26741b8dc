// Words for a screen reader to say now, without moving the focus: a notification in a status
// bar of its own, shown anew for each announcement. Screen readers speak a notification when
// it is shown and leave out the role of one inside a status bar.
#pragma once

#include <QString>

class QWidget;

namespace appgen {

// Says `words` on behalf of `context`: the bar is an empty widget of its window, made on the
// first announcement. Nothing happens while no assistive technology listens.
void announce(QWidget* context, const QString& words);

} // namespace appgen
