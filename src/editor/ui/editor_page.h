// What the editor sheet's pages share: the context they edit in and the page interface.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <utility>

#include <QWidget>

#include "base/dialogs.h"
#include "base/language_pack.h"
#include "base/string_loader.h"
#include "editor/edit_history.h"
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
    // The sheet's undo history, which every page joins; none for a page made alone.
    EditHistory* history = nullptr;
};

// A page is created the first time its tab is shown, loading its share of the template;
// commit() is the sheet's OK. Cancel just destroys it.
class EditorPage : public QWidget {
  public:
    using QWidget::QWidget;
    virtual void commit() = 0;
    // The widget of control `id`, for the sheet to focus (after undo, or to show a finding's
    // place); null when the page has none.
    [[nodiscard]] virtual QWidget* control(int id) const {
        (void)id;
        return nullptr;
    }
    // Shows form or lookup file `index` (from 0), for the sheet to open at a place; a page
    // of one item ignores it.
    virtual void showItem(int index) { (void)index; }
};

// Joins a page's model to the sheet's undo history, the model copied whole as its working
// state: undo assigns it and calls `shown` to show it again; `write` is what OK does with it.
// Returns the page's part number, -1 without a history.
template <class Model, class Write>
int joinHistory(EditorContext& context, Model& model, Write write, std::function<void()> shown) {
    if (!context.history) return -1;
    return context.history->addPart({
        [&model] { return std::any(model); },
        [&model, shown = std::move(shown)](const std::any& state) {
            model = std::any_cast<const Model&>(state);
            shown();
        },
        [&model, write](ApplicationTemplate& tmpl) { write(model, tmpl); },
    });
}

// One factory per page, each in the page's own file.
EditorPage* createFormPage(EditorContext& context, QWidget* parent);
EditorPage* createMenuPage(EditorContext& context, QWidget* parent);
EditorPage* createLookupPage(EditorContext& context, QWidget* parent);
EditorPage* createBarcodePage(EditorContext& context, QWidget* parent);
EditorPage* createSettingsPage(EditorContext& context, QWidget* parent);
EditorPage* createStartupPage(EditorContext& context, QWidget* parent);

} // namespace appgen
