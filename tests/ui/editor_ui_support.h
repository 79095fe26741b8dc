// What the editor's widget tests share: a default template with the context a page is created
// in, and the user's actions on controls found by their control ids.
#pragma once

#include <memory>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "base/string_loader.h"
#include "editor/ui/editor_page.h"
#include "support/fake_dialogs.h"
#include "template/defaults.h"

namespace appgen::test {

struct PageFixture {
    LanguageState language;
    StringLoader strings{language};
    FakeDialogs dialogs;
    DefaultMessageTables defaults{};
    ApplicationTemplate tmpl{};
    EditorContext context{tmpl, strings, language, dialogs, "", {}, defaults};

    PageFixture() {
        loadDefaultMessages(defaults, strings);
        resetBarcodeSettings(tmpl);
        resetTemplate(tmpl, defaults);
    }
};

inline std::unique_ptr<PageFixture> fresh() {
    return std::make_unique<PageFixture>();
}

// Controls are marked with their ids (the property that pack_labels.cpp sets).
template <class Control>
Control* control(QWidget* window, int id) {
    for (Control* c : window->findChildren<Control*>())
        if (c->property("appgenControlId").toInt() == id) return c;
    return nullptr;
}

// What a user's choice in a list sends.
inline void choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Selects the edit's text and types over it; an empty text deletes it.
inline void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// Selects the edit's text and pastes over it with Ctrl+V, as from another program.
inline void pasteOver(QLineEdit* edit, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

} // namespace appgen::test
