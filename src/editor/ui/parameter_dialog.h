// The one window of the eighteen symbology parameter dialogs: it builds its check boxes,
// radio groups, lists, length edits and text or grid fields from the dialog's table, and on
// OK writes them into the template at once.
#pragma once

#include <vector>

#include <QDialog>

#include "editor/parameter_dialog_model.h"
#include "editor/ui/editor_page.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace appgen {

class ParameterDialogWindow : public QDialog {
  public:
    ParameterDialogWindow(ParameterDialog dialog, EditorContext& context, QWidget* parent);

    [[nodiscard]] const ParameterDialogModel& model() const { return m_model; }

  private:
    struct RadioGroupControls {
        QButtonGroup* group;
        std::vector<QAbstractButton*> buttons;
    };
    struct EditControls {
        int control;
        QLineEdit* edit;
    };

    QWidget* buildChecks(const ParameterDialogModel::View& view);
    QWidget* buildRadioGroup(const ParameterDialogModel::RadioGroup& group);
    void addLength(QWidget* groupBox);
    QWidget* buildEdits(const ParameterDialogModel::View& view);
    void editTyped(int control, QLineEdit* edit, const QString& text);
    void openGrid(int control);
    void refresh();

    EditorContext& m_context;
    ParameterDialogModel m_model;
    std::vector<QCheckBox*> m_checks;
    std::vector<RadioGroupControls> m_radioGroups;
    std::vector<QComboBox*> m_lists;
    QLabel* m_upperLabel = nullptr;
    QLabel* m_lowerLabel = nullptr;
    QLineEdit* m_upperEdit = nullptr;
    QLineEdit* m_lowerEdit = nullptr;
    std::vector<EditControls> m_edits;
};

// Runs the dialog modally over `owner`; its OK has written the template when it returns.
void openParameterDialog(ParameterDialog dialog, EditorContext& context, QWidget* owner);

} // namespace appgen
