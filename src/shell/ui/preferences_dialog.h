// The Preferences dialog: how and where to download, auto-preload, always on top, language.
#pragma once

#include <QDialog>

#include "shell/preferences_dialog_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace appgen {

class PreferencesDialog : public QDialog {
  public:
    PreferencesDialog(Session& session, QWidget* parent);

    // The choice as the controls hold it now.
    [[nodiscard]] const PreferencesChoice& choice() const { return m_choice; }

  private:
    void comPortEdited(const QString& text);
    void stepComPort(int delta);
    void showDevice();

    Session& m_session;
    PreferencesChoice m_choice;
    QComboBox* m_downloadVia;
    QLineEdit* m_comPort;
    QLabel* m_device; // the device the port number names on this machine
    QComboBox* m_baud;
    QCheckBox* m_autoPreload;
    QCheckBox* m_alwaysOnTop;
    QComboBox* m_language;
    QLabel* m_languageLabel;
};

} // namespace appgen
