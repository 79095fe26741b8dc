// What the editor sheet's pages share: the context they edit in and the page interface.
#pragma once

#include <functional>
#include <string>

#include <QWidget>

#include "base/dialogs.h"
#include "base/language_pack.h"
#include "base/string_loader.h"
#include "template/application_template.h"
#include "template/defaults.h"

namespace appgen {

struct EditorContext {
    ApplicationTemplate& tmpl;
    StringLoader& strings;
    const LanguageState& language;
    Dialogs& dialogs;
    std::string currentFile;
    // After the Form page has committed: the template is modified and the simulator redraws.
    std::function<void()> formsCommitted;
    // The terminal's default texts: the Startup page's row labels and what its Reset restores.
    const DefaultMessageTables& defaults;
};

// A page is created the first time its tab is shown, loading its share of the template;
// commit() is the sheet's OK. Cancel just destroys it.
class EditorPage : public QWidget {
  public:
    using QWidget::QWidget;
    virtual void commit() = 0;
};

// One factory per page, each in the page's own file.
EditorPage* createFormPage(EditorContext& context, QWidget* parent);
EditorPage* createMenuPage(EditorContext& context, QWidget* parent);
EditorPage* createLookupPage(EditorContext& context, QWidget* parent);
EditorPage* createBarcodePage(EditorContext& context, QWidget* parent);
EditorPage* createSettingsPage(EditorContext& context, QWidget* parent);
EditorPage* createStartupPage(EditorContext& context, QWidget* parent);

} // namespace appgen
