// The small "Scan" input: a line for the barcode data and the list of the last ten scans.
// OK hands the data to the terminal as one scan.
#pragma once

#include <QDialog>

#include "simulator/scan_dialog_model.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace appgen {

class ScanDialog : public QDialog {
    Q_OBJECT

  public:
    // Labelled in `language`; `target` names the line the scan goes to (scanTargetText).
    ScanDialog(ScanDialogModel& model, const LanguageState& language, const std::string& target,
               QWidget* parent);

    [[nodiscard]] QLabel* targetLabel() const { return m_target; }

    [[nodiscard]] QLineEdit* dataEdit() const { return m_data; }
    [[nodiscard]] QListWidget* recentList() const { return m_recent; }

  signals:
    // The data of an accepted scan, as the terminal's single-byte characters.
    void scanned(const std::string& bytes);

  private:
    void feed();

    ScanDialogModel& m_model;
    QLineEdit* m_data;
    QListWidget* m_recent;
    QLabel* m_target;
};

// Where the Scan input opens: beside the terminal `beside` (its frame, in global
// coordinates), on its right or else on its left, else below or above it, so that the LCD
// stays in sight; always inside `screen`.
[[nodiscard]] QPoint scanInputPosition(const QRect& beside, const QSize& size, const QRect& screen);

} // namespace appgen
