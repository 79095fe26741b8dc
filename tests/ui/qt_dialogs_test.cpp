// The desktop's message boxes: a message of many lines (the design check's findings) scrolls in
// a box that fits the screen, with a closing question in view, and answers as a message box does.
// The findings listed as rows go to the row chosen. The file dialogs open wide enough for their
// columns.
#include <QAccessible>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/ui/qt_dialogs.h"
#include "widget_test_support.h"

namespace appgen {

namespace {

// Gives one numbered line for each count, joined by newlines, so count is also the number of lines
// the box has to show. The count must be at least 1: with 0 the text stays empty, and pop_back on
// an empty string is undefined.
std::string findings(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "error: form 1 line " + std::to_string(i) + ": minimum length above maximum\n";
    // Without the last newline a caller can add "\n\n" and a question and get exactly one blank
    // line between the two.
    text.pop_back();
    return text;
}

// A template-sized file named `name` in `folder`, for the file dialogs to list.
bool writeTemplateSized(const QTemporaryDir& folder, const QString& name) {
    QFile file(folder.filePath(name));
    // Comparing the written count catches a file that opened but took less than the whole. The
    // QFile's destructor flushes and closes it on return, before a dialog lists the folder.
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(10338, '\0')) == 10338;
}

} // namespace

// Qt Test runs initTestCase first and then each other private slot as a test. A modal call blocks,
// so each test that opens a dialog makes the call in withModal's first function and checks the
// open dialog in the second, which runs from a timer. A failed QVERIFY there leaves that function
// alone; withModal then rejects the dialog, and the test goes on after it.
class QtDialogsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;

  private slots:
    // As on a machine where appgen is installed: its template type has its description, which
    // the dialogs' type column shows. Qt's file dialogs keep their places and history in a
    // settings folder of the test's own, not the user's.
    void initTestCase() {
        // The folder is a member, so it lasts until the test object goes, and the paths put in the
        // environment stay valid through the last test.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_data.filePath(QStringLiteral("config"))));
        QVERIFY(QDir(m_data.path()).mkpath(QStringLiteral("mime/packages")));
        // QFile::copy makes no folders, so mkpath has to come first. APPGEN_MIME_TYPE must be a
        // string literal, as QStringLiteral takes nothing else.
        QVERIFY(QFile::copy(QStringLiteral(APPGEN_MIME_TYPE),
                            m_data.filePath(QStringLiteral("mime/packages/appgen-template.xml"))));
        // Type descriptions are looked up in mime/packages under the data folders, so the variable
        // names the folder above "mime". It is set once the description is in place, and before a
        // test opens a file dialog.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    }

    void the_type_column_shows_the_installed_description_whole() {
        QTemporaryDir folder;
        QVERIFY(writeTemplateSized(folder, QStringLiteral("picking.ATF")));
        QtDialogs dialogs(nullptr);
        FileQuestion question;
        question.filters = {{"Application Template Files (*.ATF)", "*.ATF"}};
        question.startFolder = folder.path().toStdString();
        test::withModal([&] { (void)dialogs.askOpenFile(question); },
                        [&](QDialog* dialog) {
                            // The tree view is the detailed list of Qt's own file dialog; a native
                            // dialog of the desktop would have no such child to find.
                            auto* view = dialog->findChild<QTreeView*>();
                            QVERIFY(view);
                            const QModelIndex root = view->rootIndex();
                            // The dialog's model reads the folder in the background, so the row
                            // may arrive after the dialog is up. QTRY_COMPARE keeps the event loop
                            // running until it does.
                            QTRY_COMPARE(view->model()->rowCount(root), 1);
                            // The file model's columns are name, size, type and date, so index 2
                            // is the type.
                            const QString type = view->model()->index(0, 2, root).data().toString();
                            QCOMPARE(type, QStringLiteral("Application template file"));
                            // The column has to be wider than the bare text, not equal to it,
                            // because a cell also draws a margin around its text.
                            QVERIFY(view->header()->sectionSize(2) >
                                    view->fontMetrics().horizontalAdvance(type));
                        });
    }

    void the_file_dialogs_open_wide_enough_for_their_columns() {
        QTemporaryDir folder;
        QVERIFY(writeTemplateSized(folder, QStringLiteral("inventory_count.ATF")));
        QtDialogs dialogs(nullptr);
        FileQuestion question;
        question.filters = {{"Application Template Files (*.ATF)", "*.ATF"}};
        question.startFolder = folder.path().toStdString();
        // Opening and saving are separate calls of QtDialogs, so the same widths are checked on
        // the dialog of each.
        for (bool save : {false, true}) {
            test::withModal(
                [&] {
                    // The answer is dropped: the dialog ends by withModal's reject, and what
                    // counts is how it looked while open.
                    if (save)
                        (void)dialogs.askSaveFile(question);
                    else
                        (void)dialogs.askOpenFile(question);
                },
                [&](QDialog* dialog) {
                    auto* view = dialog->findChild<QTreeView*>();
                    QVERIFY(view);
                    const QModelIndex root = view->rootIndex();
                    QTRY_COMPARE(view->model()->rowCount(root), 1);
                    const QFontMetrics metrics(view->font());
                    int columns = 0;
                    // Checks the four columns one by one and adds up their widths. A cut text is
                    // reported with its column, counted from 0, so a failure tells which one was
                    // too narrow.
                    for (int c = 0; c < 4; ++c) {
                        const QString text = view->model()->index(0, c, root).data().toString();
                        QVERIFY2(
                            view->header()->sectionSize(c) > metrics.horizontalAdvance(text),
                            qPrintable(QStringLiteral("column %1 cuts \"%2\"").arg(c).arg(text)));
                        columns += view->header()->sectionSize(c);
                    }
                    // The viewport is what remains inside the frame and the scroll bars. When it
                    // holds the sum, no column is out of sight: columns of 200, 80, 180 and 140
                    // pixels would need at least 600.
                    QVERIFY(view->viewport()->width() >= columns);
                });
        }
    }

    // A question without a folder starts in the user's documents; its places (the samples) are
    // offered beside the list, not started in.
    void the_file_dialogs_start_in_the_documents_and_offer_the_places() {
        QTemporaryDir samples;
        QtDialogs dialogs(nullptr);
        // startFolder is left as it is by default, which is the case under test; the samples
        // folder goes into places alone.
        FileQuestion question;
        question.filters = {{"Application Template Files (*.ATF)", "*.ATF"}};
        question.places = {samples.path().toStdString()};
        test::withModal(
            [&] { (void)dialogs.askOpenFile(question); },
            [&](QDialog* dialog) {
                // The folder and the sidebar are asked of QFileDialog itself, so another kind of
                // dialog fails here.
                auto* files = qobject_cast<QFileDialog*>(dialog);
                QVERIFY(files);
                const QDir documents(
                    QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
                // A test machine may have no documents folder. The home folder is then the
                // expected start, so the test does not depend on how the machine is set up.
                QCOMPARE(files->directory().absolutePath(),
                         documents.exists() ? documents.absolutePath() : QDir::homePath());
                QVERIFY(files->sidebarUrls().contains(QUrl::fromLocalFile(samples.path())));
            });
    }

    // Every box of the program shows the one icon of each kind of button, with the buttons and
    // roles a box of the style has.
    void button_boxes_share_their_icons() {
        // A box made by Qt directly serves as the reference: roles, texts and the presence of
        // icons are compared with it, so the test holds for whichever style it runs under.
        QDialogButtonBox plain(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // dialogButtons is called here without a parent to delete its boxes, so the test owns
        // them.
        std::unique_ptr<QDialogButtonBox> first(
            dialogButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
        std::unique_ptr<QDialogButtonBox> second(dialogButtons(QDialogButtonBox::Ok));
        QCOMPARE(first->buttons().size(), 2);
        QCOMPARE(second->buttons().size(), 1);
        for (const auto which : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
            QPushButton* button = first->button(which);
            QVERIFY(button);
            QCOMPARE(first->buttonRole(button), plain.buttonRole(plain.button(which)));
            QCOMPARE(button->text(), plain.button(which)->text());
            QCOMPARE(button->icon().isNull(), plain.button(which)->icon().isNull());
        }
        // Equal cache keys mean that both boxes hold copies of one icon, not two icons that look
        // alike. Under a style without button icons both are null and the keys are equal too.
        QCOMPARE(second->button(QDialogButtonBox::Ok)->icon().cacheKey(),
                 first->button(QDialogButtonBox::Ok)->icon().cacheKey());
        bool accepted = false;
        connect(first.get(), &QDialogButtonBox::accepted, [&] { accepted = true; });
        // click() emits its signals before it returns, so the flag can be checked at once without
        // running the event loop.
        first->button(QDialogButtonBox::Ok)->click();
        QVERIFY(accepted);
    }

    void a_short_message_is_a_message_box() {
        QtDialogs dialogs(nullptr);
        // Starts with an answer that an OK box is not expected to give, so the final comparison
        // needs a value that message() returned.
        Answer answer = Answer::Cancel;
        test::withModal(
            [&] {
                answer = dialogs.message("Check Design", findings(3), MessageIcon::Exclamation,
                                         MessageButtons::Ok);
            },
            [](QDialog* box) {
                // Three lines are few enough for the standard box; the test of the long message
                // expects the opposite of this cast.
                QVERIFY(qobject_cast<QMessageBox*>(box));
                QTest::keyClick(box, Qt::Key_Return);
            });
        QCOMPARE(answer, Answer::Ok);
    }

    // Enter takes the default button: Yes, except where the safe answer is No.
    void enter_answers_a_short_question_with_its_default_button() {
        struct Case {
            MessageButtons buttons;
            Answer answer;
        };
        // The two Yes/No rows differ in their default button alone, and the same key must give Yes
        // for one and No for the other. No row expects Cancel, the value the answer starts with.
        const Case cases[] = {
            {MessageButtons::YesNo, Answer::Yes},
            {MessageButtons::YesNoDefaultNo, Answer::No},
            {MessageButtons::OkCancel, Answer::Ok},
        };
        for (const Case& c : cases) {
            QtDialogs dialogs(nullptr);
            Answer answer = Answer::Cancel;
            test::withModal(
                [&] {
                    // Two findings, a blank line and the question make four lines, still short
                    // enough for a message box.
                    answer = dialogs.message("Check Design", findings(2) + "\n\nDownload anyway?",
                                             MessageIcon::Question, c.buttons);
                },
                [](QDialog* box) {
                    QVERIFY(qobject_cast<QMessageBox*>(box));
                    QTest::keyClick(box, Qt::Key_Return);
                });
            QCOMPARE(answer, c.answer);
        }
    }

    void a_long_message_scrolls_in_a_box_that_fits_the_screen() {
        // The available geometry leaves out panels and docks, so the box has to fit into what the
        // desktop leaves free.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        struct Case {
            MessageButtons buttons;
            std::string text;
            Qt::Key key;
            Answer answer;
            const char* question; // shown under the findings, or null
        };
        const std::string many = findings(200);
        // Escape gives Cancel where there is such a button, No for a Yes/No question and Ok where
        // that is the one button. Return gives the default button. YesNo and YesNoDefaultNo
        // therefore agree on Escape and differ on Return. The rows without a closing question
        // check that no label is taken for one.
        const Case cases[] = {
            {MessageButtons::Ok, many, Qt::Key_Escape, Answer::Ok, nullptr},
            {MessageButtons::Ok, many, Qt::Key_Return, Answer::Ok, nullptr},
            {MessageButtons::YesNo, many + "\n\nDownload anyway?", Qt::Key_Escape, Answer::No,
             "Download anyway?"},
            {MessageButtons::YesNo, many + "\n\nDownload anyway?", Qt::Key_Return, Answer::Yes,
             "Download anyway?"},
            {MessageButtons::YesNoDefaultNo, many + "\n\nDownload anyway?", Qt::Key_Return,
             Answer::No, "Download anyway?"},
            {MessageButtons::YesNoDefaultNo, many + "\n\nDownload anyway?", Qt::Key_Escape,
             Answer::No, "Download anyway?"},
            {MessageButtons::YesNoCancel, many, Qt::Key_Escape, Answer::Cancel, nullptr},
        };
        for (const Case& c : cases) {
            QtDialogs dialogs(nullptr);
            Answer answer = Answer::Ok;
            test::withModal(
                [&] {
                    answer =
                        dialogs.message("Check Design", c.text, MessageIcon::Question, c.buttons);
                },
                [&](QDialog* box) {
                    // The cast has to fail: a text this long gets a dialog of its own kind in
                    // place of QMessageBox.
                    QVERIFY(!qobject_cast<QMessageBox*>(box));
                    // The frame geometry counts the title bar and borders as well, which would
                    // otherwise push the buttons off the screen unnoticed.
                    QVERIFY(box->frameGeometry().height() <= screen.height());
                    auto* view = box->findChild<QPlainTextEdit*>(QStringLiteral("messageText"));
                    QVERIFY(view);
                    // The count is 200 with and without a question. Left in the scrolled text, the
                    // blank line and the question would make it 202, so this also shows that they
                    // were taken out.
                    QCOMPARE(view->document()->blockCount(), 200);
                    // A label counts when it is visible and holds exactly the question. Where the
                    // case has none, the flag stays false whatever labels the box has.
                    bool questionShown = false;
                    for (QLabel* label : box->findChildren<QLabel*>())
                        questionShown = questionShown || (c.question && label->isVisible() &&
                                                          label->text() == c.question);
                    QCOMPARE(questionShown, c.question != nullptr);
                    // The box's own focus: under X the window may not be active yet.
                    QVERIFY(box->focusWidget());
                    QTest::keyClick(box->focusWidget(), c.key);
                });
            QCOMPARE(answer, c.answer);
        }
    }

    void a_click_answers_with_its_button() {
        QtDialogs dialogs(nullptr);
        Answer answer = Answer::Cancel;
        test::withModal(
            [&] {
                answer = dialogs.message("Check Design", findings(50) + "\n\nDownload anyway?",
                                         MessageIcon::Question, MessageButtons::YesNo);
            },
            [](QDialog* box) {
                // The button box is found by its type, which works for a QMessageBox as well,
                // since that holds one too.
                auto* buttons = box->findChild<QDialogButtonBox*>();
                QVERIFY(buttons);
                // No is not the default button of YesNo, so a click that missed it and fell to the
                // default could not give the expected answer.
                QTest::mouseClick(buttons->button(QDialogButtonBox::No), Qt::LeftButton);
            });
        QCOMPARE(answer, Answer::No);
    }

    // The findings of a check as rows of a list: each row an item a screen reader reads, Enter
    // or a double click on one goes to it; the buttons answer as the message box's would.
    void a_list_message_goes_to_the_row_chosen_or_answers_with_its_button() {
        struct Case {
            const char* name;
            MessageButtons buttons;
            std::function<void(QListWidget*)> act; // null: Enter where the focus starts
            ListAnswer expected;
        };
        // Rows count from 0, so the second row is 1 and the third 2. Going to a row of the Yes/No
        // question comes with the answer No, so a caller that looks at the answer alone does not
        // go on. An answer by button has no row.
        const Case cases[] = {
            {"Enter on the second row",
             MessageButtons::YesNoDefaultNo,
             [](QListWidget* list) {
                 // With the focus the list makes its first row current, and Down then moves from
                 // row 0 to row 1.
                 list->setFocus();
                 QTest::keyClick(list, Qt::Key_Down);
                 QTest::keyClick(list, Qt::Key_Return);
             },
             {Answer::No, 1}},
            {"double click on the third row",
             MessageButtons::Ok,
             [](QListWidget* list) {
                 // visualItemRect gives viewport coordinates, so the mouse events go to the
                 // viewport and not to the list around it.
                 const QPoint row = list->visualItemRect(list->item(2)).center();
                 // A single click comes before the double click, as it does from a real mouse.
                 QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
                 QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
             },
             {Answer::Ok, 2}},
            {"Enter on the default No",
             MessageButtons::YesNoDefaultNo,
             nullptr,
             {Answer::No, std::nullopt}},
            {"Enter on OK", MessageButtons::Ok, nullptr, {Answer::Ok, std::nullopt}},
        };
        const std::vector<std::string> rows = {"error: start: one", "error: form 2: two",
                                               "warning: form 3 line 1: three"};
        for (const Case& c : cases) {
            QtDialogs dialogs(nullptr);
            ListAnswer answer{Answer::Cancel, std::nullopt};
            test::withModal(
                [&] {
                    answer = dialogs.messageWithList("Check Design", rows, "Download anyway?",
                                                     MessageIcon::Question, c.buttons);
                },
                [&](QDialog* box) {
                    auto* list = box->findChild<QListWidget*>();
                    QVERIFY(list);
                    QCOMPARE(list->accessibleName(), QStringLiteral("Check Design"));
                    // The description ends with the last row, a blank line and the question, so a
                    // screen reader has the whole message and not just the title.
                    QVERIFY(box->accessibleDescription().endsWith(
                        QStringLiteral("three\n\nDownload anyway?")));
                    // Qt keeps and owns the interface it returns here, so the test must not delete
                    // it.
                    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
                    QCOMPARE(face->role(), QAccessible::List);
                    QCOMPARE(face->childCount(), 3);
                    QCOMPARE(face->child(1)->text(QAccessible::Name),
                             QStringLiteral("error: form 2: two"));
                    if (c.act) {
                        c.act(list);
                    } else {
                        // The focus must start on a button and not in the list, or Enter would go
                        // to a row instead of answering. The cast also fails when no widget has
                        // the focus.
                        QWidget* focused = QApplication::focusWidget();
                        QVERIFY(qobject_cast<QPushButton*>(focused));
                        QTest::keyClick(focused, Qt::Key_Return);
                    }
                });
            // The case's name is the failure message, as one loop runs all cases. The row is
            // compared as an optional: no row equals no row, and differs from row 0.
            QVERIFY2(answer.answer == c.expected.answer, c.name);
            QVERIFY2(answer.row == c.expected.row, c.name);
        }
    }
};

} // namespace appgen

// Makes the QApplication that widgets need and runs the slots. The moc file included after it
// holds the meta-object code of the Q_OBJECT class defined in this source file.
QTEST_MAIN(appgen::QtDialogsTest)
#include "qt_dialogs_test.moc"
