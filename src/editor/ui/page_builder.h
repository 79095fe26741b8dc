// Builds an editor page or dialog from its description: one widget per described control,
// each tied by Binder to the model's face by its id. After every action of the user the model
// is told by id, then every control shows the model's new state.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QWidget>

#include "base/dialogs.h"
#include "base/language_pack.h"
#include "editor/control_model.h"
#include "editor/page_description.h"
#include "editor/ui/binding.h"

class QLayout;

namespace appgen {

// Whether the user has acted on a control built in `window`, or in a dialog opened over it,
// since the window was made: the editor sheet asks before Escape throws that work away.
[[nodiscard]] bool userEditedIn(const QWidget* window);

class PageBuilder {
  public:
    // `dialogs` answers the character grid's messages.
    PageBuilder(QWidget* page, ControlModel& model, const LanguageState& language,
                Dialogs& dialogs);

    // Lays the description's groups out on the page, applies its label table, names the
    // controls for assistive technology and shows the model.
    void build(const PageDescription& description);
    // Shows the model's state in every control.
    void refresh();
    // For a push button whose click needs more than the model (a dialog of its own): `action`
    // runs instead of the model's click(id), and the page is refreshed after it.
    void setAction(int id, std::function<void()> action) { m_actions[id] = std::move(action); }
    // Before build: the window's own widget for the Custom control `id`, which the builder
    // lays out, marks with its id and repaints on every refresh.
    void place(int id, QWidget* widget) { m_custom[id] = widget; }
    // What the page shows beside the described controls follows the model too: `refreshed`
    // runs after every refresh.
    void setRefreshed(std::function<void()> refreshed) { m_refreshed = std::move(refreshed); }
    // The widget built for control `id`, or nullptr.
    [[nodiscard]] QWidget* widget(int id) const;
    // What a screen reader calls control `id` ("Line 3 Prompt", "Reset"), in toBytes form.
    [[nodiscard]] std::string controlName(int id) const;

  private:
    struct Built {
        PlacedControl placed;
        QWidget* widget;
    };
    QWidget* makeControl(const PlacedControl& placed);
    QWidget* makeGroup(const Group& group);
    QLayout* layOut(const Group& group);
    void connectLabels();
    void nameControls();
    [[nodiscard]] QString namePartText(const NamePart& part, const PlacedControl& placed) const;
    void show(const Built& built, const ControlState& state);

    QWidget* m_page;
    ControlModel& m_model;
    const LanguageState& m_language;
    Dialogs& m_dialogs;
    const PageDescription* m_description = nullptr;
    Binder m_bind;
    std::vector<Built> m_built; // in the order of the description
    std::map<int, QWidget*> m_byId;
    std::map<int, RadioGroup> m_radios; // by radio group number
    std::map<int, std::function<void()>> m_actions;
    std::map<int, QWidget*> m_custom;
    std::function<void()> m_refreshed;
    QWidget* m_stepped = nullptr; // the edit a step changed, said after the refresh
};

} // namespace appgen
