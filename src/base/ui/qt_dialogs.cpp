#include "base/ui/qt_dialogs.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QMimeType>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QStyle>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace appgen {

namespace {

// Cuts each description at its first bracket so that the pattern is not shown twice: "Images
// (*.img)" with the pattern "*.img" gives "Images (*.img)", not "Images (*.img) (*.img)". Qt
// splits the list at ";;".
QString filterText(const FileQuestion& question) {
    QStringList filters;
    for (const auto& f : question.filters)
        filters << QStringLiteral("%1 (%2)").arg(
            fromBytes(f.description).section(QLatin1Char('('), 0, 0).trimmed(),
            fromBytes(f.pattern));
    return filters.join(QStringLiteral(";;"));
}

// The file offered, or the folder to start in when there is none: the user's documents when
// the question names no folder (the home folder without one).
QString startingPlace(const FileQuestion& question) {
    if (!question.initialName.empty()) return QString::fromStdString(question.initialName);
    if (!question.startFolder.empty()) return QString::fromStdString(question.startFolder);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

// The question's places (the samples) join the dialog's own list of places.
void addPlaces(QFileDialog& dialog, const FileQuestion& question) {
    if (question.places.empty()) return;
    QList<QUrl> urls = dialog.sidebarUrls();
    for (const std::string& place : question.places) {
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(place));
        if (!urls.contains(url)) urls << url;
    }
    dialog.setSidebarUrls(urls);
}

// A message of more lines than a box shows on any screen (the design check's findings) scrolls
// in a text view; a closing question after the last blank line stays in view under it.
constexpr int MaxBoxLines = 12;
constexpr qsizetype MaxBoxCharacters = 1000;

// Counts line breaks, not lines: 11 breaks make 12 lines and stay in a message box, 12 make it
// long. So do 1001 characters, even on one line.
bool isLong(const QString& text) {
    return text.count(QLatin1Char('\n')) >= MaxBoxLines || text.size() > MaxBoxCharacters;
}

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons standardButtons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoDefaultNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton defaultButton(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        return QMessageBox::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes;
    case MessageButtons::YesNoDefaultNo:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// Takes the number from either kind of box; anything but Ok, Yes and No counts as Cancel.
Answer answerFor(int button) {
    switch (button) {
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

// Calls `entered` for Enter or Return on the watched widget, and keeps the key from it.
class EnterFilter final : public QObject {
  public:
    EnterFilter(QObject* parent, std::function<void()> entered)
        : QObject(parent), m_entered(std::move(entered)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_entered();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> m_entered;
};

// Lays out a message's window: its icon beside `body`, the closing question, the buttons with
// `preferredButton` the default and focused; then runs it.
void runBox(QDialog& box, QLabel* iconLabel, QWidget* body, const QString& question,
            QDialogButtonBox* choices, QMessageBox::StandardButton preferredButton) {
    QPushButton* preferred =
        choices->button(static_cast<QDialogButtonBox::StandardButton>(preferredButton));
    if (preferred) {
        preferred->setDefault(true);
        preferred->setFocus();
    }
    auto* row = new QHBoxLayout;
    row->addWidget(iconLabel, 0, Qt::AlignTop);
    row->addWidget(body, 1);
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(row, 1);
    if (!question.isEmpty()) {
        auto* closing = new QLabel(question);
        closing->setWordWrap(true);
        layout->addWidget(closing);
    }
    layout->addWidget(choices);
    box.exec();
}

// The long message's box: the same icon, buttons, default button and Escape as a message box.
int longMessage(QWidget* owner, const QString& caption, const QString& text, QMessageBox::Icon icon,
                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton preferredButton) {
    QDialog box(owner);
    box.setWindowTitle(caption);
    QString body = text;
    QString question;
    const qsizetype lastBlankLine = text.lastIndexOf(QStringLiteral("\n\n"));
    if (buttons != QMessageBox::Ok && lastBlankLine > 0) {
        body = text.left(lastBlankLine);
        question = text.mid(lastBlankLine + 2);
    }
    auto* iconLabel = new QLabel;
    const QStyle::StandardPixmap pixmap =
        icon == QMessageBox::Warning    ? QStyle::SP_MessageBoxWarning
        : icon == QMessageBox::Question ? QStyle::SP_MessageBoxQuestion
                                        : QStyle::SP_MessageBoxInformation;
    const int iconSize = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    iconLabel->setPixmap(box.style()->standardIcon(pixmap, nullptr, &box).pixmap(iconSize));
    auto* view = new QPlainTextEdit(body);
    view->setReadOnly(true);
    view->setObjectName(QStringLiteral("messageText"));
    view->setAccessibleName(caption);
    const QFontMetrics metrics(view->font());
    view->setMinimumSize(metrics.averageCharWidth() * 96, metrics.lineSpacing() * 20);

    // QMessageBox and QDialogButtonBox number their standard buttons alike.
    auto* choices = dialogButtons(QDialogButtonBox::StandardButtons(buttons.toInt()), &box);
    const QMessageBox::StandardButton escape =
        buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
        : buttons.testFlag(QMessageBox::No)   ? QMessageBox::No
                                              : QMessageBox::Ok;
    int chosen = escape;
    QObject::connect(choices, &QDialogButtonBox::clicked, &box, [&](QAbstractButton* button) {
        chosen = choices->standardButton(button);
        box.accept();
    });
    runBox(box, iconLabel, view, question, choices, preferredButton);
    return chosen;
}

// A message whose lines are the rows of a list: each row is read as an item of the list, and
// Enter or a double click on one closes the window with that row. The buttons, the default
// button and Escape are the message box's.
ListAnswer listMessage(QWidget* owner, const QString& caption, const QStringList& rows,
                       const QString& question, QMessageBox::Icon icon,
                       QMessageBox::StandardButtons buttons,
                       QMessageBox::StandardButton preferredButton) {
    QDialog box(owner);
    box.setWindowTitle(caption);
    // Read when the window opens, as a message box's text is.
    box.setAccessibleDescription(
        rows.join(QLatin1Char('\n')) +
        (question.isEmpty() ? QString() : QStringLiteral("\n\n") + question));
    auto* iconLabel = new QLabel;
    const QStyle::StandardPixmap pixmap =
        icon == QMessageBox::Warning    ? QStyle::SP_MessageBoxWarning
        : icon == QMessageBox::Question ? QStyle::SP_MessageBoxQuestion
                                        : QStyle::SP_MessageBoxInformation;
    const int iconSize = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    iconLabel->setPixmap(box.style()->standardIcon(pixmap, nullptr, &box).pixmap(iconSize));
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("messageList"));
    list->setAccessibleName(caption);
    list->addItems(rows);
    list->setCurrentRow(0);
    list->setWordWrap(true);
    const QFontMetrics metrics(list->font());
    list->setMinimumSize(metrics.averageCharWidth() * 96,
                         metrics.lineSpacing() * int(std::clamp<qsizetype>(rows.size(), 4, 20)));

    auto* choices = dialogButtons(QDialogButtonBox::StandardButtons(buttons.toInt()), &box);
    const QMessageBox::StandardButton escape =
        buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
        : buttons.testFlag(QMessageBox::No)   ? QMessageBox::No
                                              : QMessageBox::Ok;
    ListAnswer answer{answerFor(escape), std::nullopt};
    QObject::connect(choices, &QDialogButtonBox::clicked, &box, [&](QAbstractButton* button) {
        answer.answer = answerFor(choices->standardButton(button));
        box.accept();
    });
    const auto goTo = [&](int row) {
        if (row < 0) return;
        answer = {answerFor(escape), std::size_t(row)};
        box.accept();
    };
    QObject::connect(list, &QListWidget::itemDoubleClicked, &box,
                     [&](QListWidgetItem* item) { goTo(list->row(item)); });
    // Enter on a row goes to it rather than pressing the default button.
    auto* keys = new EnterFilter(&box, [&] { goTo(list->currentRow()); });
    list->installEventFilter(keys);
    runBox(box, iconLabel, list, question, choices, preferredButton);
    return answer;
}

} // namespace

namespace {

// The style of the program's button boxes: the application's, but each standard icon is made
// once. The application's style makes a new icon for every button, loading its images again.
class SharedIconStyle final : public QProxyStyle {
  public:
    // The key is the kind of icon alone, so the option and widget of the first request settle the
    // icon for every later one. The cache is mutable because Qt declares this method const.
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        auto icon = m_icons.constFind(which);
        if (icon == m_icons.cend())
            icon = m_icons.insert(which, QProxyStyle::standardIcon(which, option, widget));
        return *icon;
    }

  private:
    mutable QHash<int, QIcon> m_icons;
};

} // namespace

QDialogButtonBox* dialogButtons(QDialogButtonBox::StandardButtons buttons, QWidget* parent) {
    // One for the process, like the program's icon; the style the application has then is
    // the one it keeps.
    static auto* const style = new SharedIconStyle;
    auto* box = new QDialogButtonBox(parent);
    // The style must be in place before the buttons, since each asks for its icon when it is made.
    // setStyle() does not take ownership, so one style can serve every box.
    box->setStyle(style); // only the box: it asks its style for its buttons' icons
    box->setStandardButtons(buttons);
    return box;
}

QString fromBytes(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The reverse of fromBytes() only for characters up to U+00FF; others have no Latin-1 byte and do
// not come back.
std::string toBytes(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

namespace {

// What the type column shows for a template file: the description of its type where the
// installed program registered one ("Application template file"), else Qt's "ATF File".
QString templateTypeText() {
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("x.ATF"), QMimeDatabase::MatchExtension);
    const QString comment = type.isDefault() ? QString() : type.comment();
    const QString plain = QStringLiteral("ATF File");
    return comment.size() > plain.size() ? comment : plain;
}

} // namespace

void fitFileColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(); // none when the desktop's own dialog is used
    if (!view) return;
    const QFontMetrics metrics(view->font());
    const int padding = metrics.horizontalAdvance(QStringLiteral("xxxx"));
    const QString samples[] = {
        QStringLiteral("1023.99 KiB"),
        templateTypeText(),
        QLocale().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 59, 59)),
                           QLocale::ShortFormat) +
            QStringLiteral("  "),
    };
    QHeaderView* header = view->header();
    int columns = 0;
    for (int c = 1; c <= 3 && c < header->count(); ++c) {
        const int width = std::max(metrics.horizontalAdvance(samples[c - 1]),
                                   metrics.horizontalAdvance(
                                       header->model()->headerData(c, Qt::Horizontal).toString())) +
                          padding;
        header->resizeSection(c, width);
        columns += width;
    }
    // Room for a name of 32 characters, the columns and the list of places beside them.
    const int names = metrics.horizontalAdvance(QString(32, QLatin1Char('x')));
    const int places = metrics.horizontalAdvance(QString(18, QLatin1Char('x')));
    header->resizeSection(0, names);
    // Once a folder is listed, a column whose texts are wider still (another file type's
    // description) grows to them.
    if (auto* model = qobject_cast<QFileSystemModel*>(view->model()))
        QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view, padding] {
            QHeaderView* shown = view->header();
            for (int c = 1; c <= 3 && c < shown->count(); ++c) {
                const int before = shown->sectionSize(c);
                view->resizeColumnToContents(c);
                shown->resizeSection(c, std::max(before, shown->sectionSize(c) + padding / 2));
            }
        });
    const QSize hint = dialog.sizeHint();
    dialog.resize(std::max(hint.width(), names + columns + places + 4 * padding),
                  std::max(hint.height(), metrics.height() * 28));
}

// An open modal window comes first because it blocks the others. m_owner is the last resort and
// turns null by itself when its window is deleted, which leaves the box without an owner.
QWidget* QtDialogs::owner() const {
    if (QWidget* active = QApplication::activeModalWidget()) return active;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return m_owner;
}

Answer QtDialogs::message(std::string_view caption, std::string_view text, MessageIcon icon,
                          MessageButtons buttons) {
    const QString shown = fromBytes(text);
    if (isLong(shown))
        return answerFor(longMessage(owner(), fromBytes(caption), shown, boxIcon(icon),
                                     standardButtons(buttons), defaultButton(buttons)));
    QMessageBox box(owner());
    box.setWindowTitle(fromBytes(caption));
    box.setText(shown);
    box.setIcon(boxIcon(icon));
    box.setStandardButtons(standardButtons(buttons));
    box.setDefaultButton(defaultButton(buttons));
    return answerFor(box.exec());
}

ListAnswer QtDialogs::messageWithList(std::string_view caption, std::span<const std::string> rows,
                                      std::string_view question, MessageIcon icon,
                                      MessageButtons buttons) {
    QStringList shown;
    for (const std::string& row : rows)
        shown << fromBytes(row);
    return listMessage(owner(), fromBytes(caption), shown, fromBytes(question), boxIcon(icon),
                       standardButtons(buttons), defaultButton(buttons));
}

std::optional<std::filesystem::path> QtDialogs::askOpenFile(const FileQuestion& question) {
    QFileDialog dialog(owner(), QString(), startingPlace(question), filterText(question));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    addPlaces(dialog, question);
    fitFileColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

std::optional<std::filesystem::path> QtDialogs::askSaveFile(const FileQuestion& question) {
    QFileDialog dialog(owner(), QString(), startingPlace(question), filterText(question));
    addPlaces(dialog, question);
    fitFileColumns(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!question.defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdString(question.defaultExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

} // namespace appgen
