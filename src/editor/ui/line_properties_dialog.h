// The line properties dialog: binds its controls to a LinePropertiesModel working on the Form
// page's copy of the form. OK keeps the changes, Cancel or the close box restores the form.
#pragma once

#include <array>
#include <utility>

#include <QDialog>

#include "base/language_pack.h"
#include "editor/line_properties_model.h"

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace appgen {

class LinePropertiesDialog : public QDialog {
  public:
    LinePropertiesDialog(LinePropertiesModel model, const LanguageState& language, QWidget* parent);

    [[nodiscard]] const LinePropertiesModel& model() const { return m_model; }

    void accept() override;
    void reject() override; // Cancel, Escape and the close box

  private:
    QHBoxLayout* buildNumbers();
    QGroupBox* buildFieldData();
    QGroupBox* buildBarcodeInput();
    [[nodiscard]] std::array<std::pair<QCheckBox*, QLineEdit*>, 3> textRows() const;
    void refresh();
    void edited(QLineEdit* edit, std::string (LinePropertiesModel::*handler)(std::string_view),
                const QString& text);

    LinePropertiesModel m_model;
    QLabel* m_formNumber;
    QLabel* m_lineNumber;
    QCheckBox* m_initialValueBox;
    QLineEdit* m_initialValue;
    QCheckBox* m_prefixBox;
    QLineEdit* m_prefixCodes;
    QCheckBox* m_suffixBox;
    QLineEdit* m_suffixCodes;
    QCheckBox* m_readPartialBox;
    QLineEdit* m_partialStart;
    QLineEdit* m_partialLength;
    QCheckBox* m_leadCodeBox;
    QLineEdit* m_leadCode;
    QCheckBox* m_autoEnterBox;
};

} // namespace appgen
