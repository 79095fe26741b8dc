/*
 * Builds a modal-style form around one line of scan data and a list of earlier scans, and works
 * out where to place it. Choosing a list entry copies it into the line, and every way of accepting
 * ends in feed(), which converts the line to bytes, stores them in the model and emits them. The
 * model is held by reference, so it must outlive the dialog.
 */
#include "simulator/ui/scan_dialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/ui/accessible_names.h"
#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"

namespace appgen {

ScanDialog::ScanDialog(ScanDialogModel& model, const LanguageState& language,
                       const std::string& target, QWidget* parent)
    : QDialog(parent), m_model(model), m_data(new QLineEdit), m_recent(new QListWidget),
      m_target(new QLabel(fromBytes(target))) {
    setObjectName(QStringLiteral("scanDialog"));
    m_data->setObjectName(QStringLiteral("scanData"));
    m_recent->setObjectName(QStringLiteral("recentScans"));
    m_target->setObjectName(QStringLiteral("scanTarget"));
    m_target->setWordWrap(true);
    // The terminal's characters are single bytes: anything else cannot be scanned.
    m_data->setMaxLength(255);

    auto* dataLabel = idLabel(ScanDataLabelControl, m_data);
    auto* recentLabel = idLabel(LastScansLabelControl, m_recent);
    // Filled before currentTextChanged is connected below, so loading the list cannot write into
    // the data line.
    for (const std::string& scan : m_model.recent())
        m_recent->addItem(fromBytes(scan));

    auto* buttons = dialogButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    setControlId(buttons->button(QDialogButtonBox::Ok), OkButton);
    setControlId(buttons->button(QDialogButtonBox::Cancel), CancelButton);
    // The widgets were created without a parent; the layout installed on the dialog gives them
    // one, and with it their deletion.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_target);
    layout->addWidget(dataLabel);
    layout->addWidget(m_data);
    layout->addWidget(recentLabel);
    layout->addWidget(m_recent);
    layout->addWidget(buttons);
    applyLabels(this, ScanDialogLabels, language);
    nameAfter(m_recent, recentLabel);
    nameAfter(m_data, dataLabel);
    m_data->setAccessibleDescription(m_target->text());

    connect(m_recent, &QListWidget::currentTextChanged, m_data, &QLineEdit::setText);
    connect(m_recent, &QListWidget::itemActivated, this, [this] { accept(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Hooked to accepted, not to the OK button, so a list entry activated by the user feeds the
    // terminal through the same path, and Cancel feeds nothing.
    connect(this, &QDialog::accepted, this, &ScanDialog::feed);
    m_data->setFocus();
}

void ScanDialog::feed() {
    // Characters beyond Latin-1 have no byte on the terminal; they become "?".
    const std::string bytes = toBytes(m_data->text());
    // The model gets the scan before the signal goes out, so a directly connected slot runs after
    // it is stored.
    m_model.remember(bytes);
    emit scanned(bytes);
}

QPoint scanInputPosition(const QRect& beside, const QSize& size, const QRect& screen) {
    constexpr int Gap = 8;
    // QRect::bottom() is the last row inside, hence the + 1: on rows 0 to 1079 a height of 200 may
    // start at 880 and ends on 1079.
    const int top = std::clamp(beside.top(), screen.top(), screen.bottom() - size.height() + 1);
    const int left = std::clamp(beside.left(), screen.left(), screen.right() - size.width() + 1);
    const QPoint candidates[] = {
        {beside.right() + 1 + Gap, top},
        {beside.left() - Gap - size.width(), top},
        {left, beside.bottom() + 1 + Gap},
        {left, beside.top() - Gap - size.height()},
    };
    // The first candidate that fits whole wins, so the array's order is the order of preference.
    // With `beside` spanning x 100 to 309, the first one starts at 318.
    for (const QPoint& at : candidates)
        if (screen.contains(QRect(at, size))) return at;
    // No room beside it: keep it on screen, right-aligned, where it covers least.
    return {std::max(screen.left(), screen.right() - size.width() + 1),
            std::max(screen.top(), screen.bottom() - size.height() + 1)};
}

} // namespace appgen
