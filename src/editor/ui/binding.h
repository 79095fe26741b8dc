// Small helpers the editor pages use to show a model's view in their controls. Each sets a
// control only when the value differs, with the control's signals blocked, so showing a view
// never feeds back into the model and never moves the cursor of an edit being typed in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace appgen {

void showItems(QComboBox* list, const std::vector<std::string>& items);
void showSelection(QComboBox* list, int index); // -1: no selection
void showText(QLineEdit* edit, std::string_view text);
void showText(QLabel* label, std::string_view text);
void showText(QAbstractButton* button, std::string_view text);
void showChecked(QAbstractButton* button, bool checked);
void showEnabled(QWidget* control, bool enabled);
// A row holding `control` at its right end, as the pages place their Reset button.
QHBoxLayout* rightAlignedRow(QWidget* control);
// Selects button `index` of an exclusive group, or none for -1.
void showRadio(QButtonGroup* group, const std::vector<QAbstractButton*>& buttons, int index);
// Lets a line edit take typed digits only, as a number field does; pasted text still comes
// in, so the handlers' corrections of non-numbers stay reachable.
void acceptTypedDigitsOnly(QLineEdit* edit);

} // namespace appgen
