// Names for assistive technology where a control has no label of its own: a control named
// after the text beside it, and a grid's controls named by row and column ("Line 3 Prompt").
// The names are set from the texts shown, so with a language pack they follow its texts.
#pragma once

#include <QString>

class QWidget;

namespace appgen {

// Lets a combo box answer with its accessible name (or its label) as its name, as the other
// controls do, and its chosen item as its value; call once the QApplication exists.
void installAccessibleNames();

// A label's text as a name: without '&' marks, blanks at the ends or a closing colon.
[[nodiscard]] QString nameFromLabel(const QString& text);

// "Line 3 Prompt": the row heading, the row's number and the column heading. A column heading
// that starts with the row heading drops it, so "Field" and "Field name" give "Field 2 Name".
[[nodiscard]] QString rowControlName(const QString& rowHeading, int number,
                                     const QString& columnHeading);

// Makes `page` a named group for assistive technology, so that a screen reader entering it
// says `name`: a tab's page, which is otherwise an unnamed filler. The stack of a tab widget
// holding such pages is a filler, which screen readers pass over ("layered pane" otherwise).
void namePage(QWidget* page, const QString& name);

// While one lives, no accessibility event leaves the program: for building a window that no
// one has seen yet, whose hundreds of creations, names and moves would otherwise reach a
// screen reader as a flood it works through before it says anything. The window, once shown,
// is read afresh. Scopes may nest.
class QuietAccessibility {
  public:
    QuietAccessibility();
    ~QuietAccessibility();
    QuietAccessibility(const QuietAccessibility&) = delete;
    QuietAccessibility& operator=(const QuietAccessibility&) = delete;
};

// Names `control` after the text of `label` (a QLabel, a button or a group box) as it reads now.
void nameAfter(QWidget* control, const QWidget* label);

} // namespace appgen
