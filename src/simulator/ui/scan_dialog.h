// The small "Scan" input: a line for the barcode data and the list of the last ten scans.
// OK hands the data to the terminal as one scan.
#pragma once

#include <QDialog>

#include "simulator/scan_dialog_model.h"

class QLineEdit;
class QListWidget;

namespace appgen {

class ScanDialog : public QDialog {
    Q_OBJECT

  public:
    // Labelled in `language`.
    ScanDialog(ScanDialogModel& model, const LanguageState& language, QWidget* parent);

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
};

} // namespace appgen
