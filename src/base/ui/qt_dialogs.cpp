#include "base/ui/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace appgen {

namespace {

QString filterText(const FileQuestion& question) {
    QStringList filters;
    for (const auto& f : question.filters)
        filters << QStringLiteral("%1 (%2)").arg(
            fromBytes(f.description).section(QLatin1Char('('), 0, 0).trimmed(),
            fromBytes(f.pattern));
    return filters.join(QStringLiteral(";;"));
}

// The file offered, or the folder to start in when there is none.
QString startingPlace(const FileQuestion& question) {
    return QString::fromStdString(question.initialName.empty() ? question.startFolder
                                                               : question.initialName);
}

} // namespace

QString fromBytes(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toBytes(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QWidget* QtDialogs::owner() const {
    if (QWidget* active = QApplication::activeModalWidget()) return active;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return m_owner;
}

Answer QtDialogs::message(std::string_view caption, std::string_view text, MessageIcon icon,
                          MessageButtons buttons) {
    QMessageBox box(owner());
    box.setWindowTitle(fromBytes(caption));
    box.setText(fromBytes(text));
    switch (icon) {
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

std::optional<std::filesystem::path> QtDialogs::askOpenFile(const FileQuestion& question) {
    const QString path = QFileDialog::getOpenFileName(owner(), QString(), startingPlace(question),
                                                      filterText(question));
    if (path.isEmpty()) return std::nullopt;
    return std::filesystem::path(path.toStdString());
}

std::optional<std::filesystem::path> QtDialogs::askSaveFile(const FileQuestion& question) {
    QFileDialog dialog(owner(), QString(), startingPlace(question), filterText(question));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!question.defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdString(question.defaultExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

} // namespace appgen
