// The Preferences dialog: how and where to download, auto-preload, always on top, language.
#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "download/serial_ports.h"
#include "shell/preferences_dialog_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace appgen {

class ElidedLabel;

// The serial ports present; the system's list in the program, a made-up one in tests.
using PortLister = std::function<std::vector<SerialPortDescription>()>;

class PreferencesDialog : public QDialog {
  public:
    PreferencesDialog(Session& session, QWidget* parent, PortLister ports = {});
    // Stops watching the application's focus before the dialog's own destruction hides it.
    ~PreferencesDialog() override;

    // The choice as the controls hold it now.
    [[nodiscard]] const PreferencesChoice& choice() const { return m_choice; }

    // Lists the ports present again, each with the COM numbers that name it. The list, its
    // Refresh button and the label of the device the number names are the children named
    // "ports", "refresh" and "device".
    void refreshPorts();

  private:
    void buildDownloadVia();
    QHBoxLayout* buildComPort();
    QHBoxLayout* buildPortList();
    void buildBaud();
    void buildOptions();
    void buildLanguage();
    void nameUnlabelledControls();
    void comPortEdited(const QString& text);
    void stepComPort(int delta);
    void showDevice();
    void portChosen();
    void selectNamedPort();

    Session& m_session;
    PreferencesChoice m_choice;
    QComboBox* m_downloadVia;
    QLineEdit* m_comPort;
    QLabel* m_comPortLabel = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    ElidedLabel* m_device; // the device the port number names on this machine
    PortLister m_listPorts;
    QTreeWidget* m_ports;
    QLabel* m_portsLabel = nullptr;
    QPushButton* m_refresh = nullptr;
    std::vector<PortEntry> m_entries;
    bool m_selecting = false; // the list follows the number: no choice of the user
    QComboBox* m_baud;
    QCheckBox* m_autoPreload;
    QCheckBox* m_alwaysOnTop;
    QComboBox* m_language;
    QLabel* m_languageLabel;
    QMetaObject::Connection m_focusWatch; // the port list's row told when the focus reaches it
};

} // namespace appgen
