// Small helpers the editor pages use to show a model's view in their controls. Each sets a
// control only when the value differs, with the control's signals blocked, so showing a view
// never feeds back into the model and never moves the cursor of an edit being typed in.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "base/language_pack.h"
#include "editor/ui/address_edit.h"
#include "editor/ui/grid_field.h"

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
// A text edit that takes at most `limit` characters, as wide as that many capitals (of average
// characters beyond 24) and no wider, with the limit in its tooltip ("16 characters"), so the
// field ends where typing does. Nothing happens when the edit already fits `limit`, so the
// pages call it on every refresh.
void fitToLimit(QLineEdit* edit, int limit, const LanguageState& language);

// An exclusive group of radio buttons, in the order the model counts them (see showRadio).
struct RadioGroup {
    QButtonGroup* group = nullptr;
    std::vector<QAbstractButton*> buttons;
};

// Makes a page's controls, each marked with its control id and tied to the model: after the
// user's action on one its handler runs, then `refresh` shows the model's new view.
class Binder {
  public:
    Binder(QWidget* owner, std::function<void()> refresh)
        : m_owner(owner), m_refresh(std::move(refresh)) {}

    // `clicked` gets the box's id.
    QCheckBox* checkBox(int id, std::function<void(int)> clicked) const;
    // `chosen` gets the index the user chose.
    QComboBox* list(int id, std::function<void(int)> chosen) const;
    // The edit shows what `edited` returns for the typed text: the model's correction of it.
    QLineEdit* edit(int id, std::function<std::string(std::string_view)> edited) const;
    // Adds the button to `radios` (making its group the first time); `clicked` gets its id.
    QRadioButton* radio(RadioGroup& radios, int id, std::function<void(int)> clicked) const;
    // `clicked` gets the button's id.
    QPushButton* button(int id, std::function<void(int)> clicked) const;
    // `open` gets the field's id and runs its grid; the view is shown once the grid is closed.
    GridField* gridField(int id, std::function<void(int)> open) const;
    // `changed` gets the address's id and octets after each edit of an octet by the user.
    AddressEdit*
    address(int id, std::function<void(int, const std::array<std::uint8_t, 4>&)> changed) const;
    // An edit as edit() makes, whose Up and Down keys step it: `stepped` gets its id and 1 or -1.
    QLineEdit* stepEdit(int id, std::function<std::string(std::string_view)> edited,
                        std::function<void(int, int)> stepped) const;
    // Up and down arrow buttons, one above the other and `height` pixels tall together, as the
    // up-down control beside an edit; they take no focus, the edit's arrow keys step instead.
    // `stepped` gets the control's id and 1 or -1.
    QWidget* upDown(int id, int height, std::function<void(int, int)> stepped) const;

  private:
    QLineEdit* bindEdit(QLineEdit* e, std::function<std::string(std::string_view)> edited) const;

    QWidget* m_owner;
    std::function<void()> m_refresh;
};

} // namespace appgen
