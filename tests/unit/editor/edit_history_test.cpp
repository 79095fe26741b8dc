/*
 * Checks how a history groups changes into undo steps and what undo and redo put back. Input goes
 * through RecordedControls to the face and model and is recorded in the history; the tests then
 * step back and forth and read the model or the template. A part joins the history through three
 * callbacks: one hands out its state as a std::any, one takes such a state back, and one writes
 * the part into the template. The last test does without the form page and uses two plain integers
 * as parts, calling record itself after each change.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "editor/edit_history.h"
#include "editor/form_page_controls.h"
#include "editor/form_page_model.h"
#include "support/default_template.h"
#include "support/fake_dialogs.h"
#include "support/same_bytes.h"

namespace appgen {
namespace {

// The Form page's model and face joined to a history, as the sheet joins them.
struct TextLine : test::DefaultTemplate {
    TextLine() { tmpl.forms[0].dataType[0] = LineDataType::Text; }
};
// TextLine is a base so that its constructor sets the first line to Text before the history and
// the model are built from tmpl. The members depend on their order too: part needs history and
// model, and recorded needs face, history and part.
struct Fixture : TextLine {
    test::FakeDialogs dialogs;
    EditHistory history{tmpl};
    FormPageModel model{tmpl, strings};
    FormPageControls face{model, dialogs};
    int part = history.addPart({
        [this] { return std::any(model); },
        [this](const std::any& state) { model = std::any_cast<const FormPageModel&>(state); },
        [this](ApplicationTemplate& t) { (void)model.commitFormPage(t); },
    });
    RecordedControls recorded{face, &history, part,
                              [](int id) { return "control " + std::to_string(id); }};

    std::string prompt() const {
        return std::string(model.workingCopy().forms[0].prompt[0].view());
    }
};

// The callbacks given to addPart capture `this`, so a Fixture must stay at one address; on the
// heap it does, even when the pointer is moved.
std::unique_ptr<Fixture> fresh() {
    return std::make_unique<Fixture>();
}

TEST(edit_history, typing_in_one_edit_is_one_step_named_after_it) {
    auto f = fresh();
    for (const char* text : {"Q", "QT", "QTY"})
        (void)f->recorded.edit(FormFirstPromptEdit, text);
    EXPECT_EQ(f->history.undoName(), "control 301");
    const auto undone = f->history.undo();
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->control, FormFirstPromptEdit);
    EXPECT_EQ(undone->part, f->part);
    EXPECT_EQ(f->prompt(), "");
    EXPECT_FALSE(f->history.canUndo());
    EXPECT_EQ(f->history.redoName(), "control 301");
    ASSERT_TRUE(f->history.redo());
    EXPECT_EQ(f->prompt(), "QTY");
}

TEST(edit_history, typing_after_undo_or_another_control_starts_a_step) {
    auto f = fresh();
    (void)f->recorded.edit(FormFirstPromptEdit, "AB");
    // A choice in another control ends the typing step, so "ABC" becomes a third step instead of
    // growing the "AB" one.
    f->recorded.choose(FormFirstInputSourceList, 1);
    (void)f->recorded.edit(FormFirstPromptEdit, "ABC");
    ASSERT_TRUE(f->history.undo());
    EXPECT_EQ(f->prompt(), "AB");
    (void)f->recorded.edit(FormFirstPromptEdit, "ABX");
    ASSERT_TRUE(f->history.undo());
    EXPECT_EQ(f->prompt(), "AB");
    ASSERT_TRUE(f->history.redo()); // the new typing, not the step undone before it
    EXPECT_EQ(f->prompt(), "ABX");
    EXPECT_FALSE(f->history.canRedo());
    // Three steps are left to take back: "ABX", the choice in the list, then "AB".
    ASSERT_TRUE(f->history.undo());
    ASSERT_TRUE(f->history.undo());
    ASSERT_TRUE(f->history.undo());
    EXPECT_EQ(f->prompt(), "");
    EXPECT_FALSE(f->history.canUndo());
}

TEST(edit_history, typing_back_to_the_start_and_showing_another_form_are_no_steps) {
    auto f = fresh();
    (void)f->recorded.edit(FormFirstPromptEdit, "A");
    (void)f->recorded.edit(FormFirstPromptEdit, "");
    EXPECT_FALSE(f->history.canUndo());
    f->recorded.choose(FormNameList, 2);
    EXPECT_FALSE(f->history.canUndo());
    // A change on form 3 is undone with form 3 shown.
    f->recorded.choose(FormFirstDataTypeList, int(LineDataType::Prompt));
    // Another form is shown before the undo, so the undo itself has to bring back index 2, the
    // third form.
    f->recorded.choose(FormNameList, 0);
    ASSERT_TRUE(f->history.undo());
    EXPECT_EQ(f->model.currentForm(), 2);
    EXPECT_EQ(f->model.workingCopy().forms[2].dataType[0], LineDataType::Nil);
}

TEST(edit_history, the_template_written_at_once_is_put_back_too) {
    auto f = fresh();
    const ApplicationTemplate before = f->tmpl;
    // This write bypasses the model, so the history can learn of it only from the template when
    // recordAction is called afterwards.
    f->tmpl.terminal.b.ssid.assign("DOCK"); // as a Reset or a parameter dialog writes it
    f->recorded.recordAction(FormResetButton);
    ASSERT_TRUE(f->history.undo());
    EXPECT_TRUE(test::sameBytes(f->tmpl, before));
    ASSERT_TRUE(f->history.redo());
    EXPECT_FALSE(test::sameBytes(f->tmpl, before));
}

TEST(edit_history, a_part_added_later_is_put_back_as_it_was_added) {
    test::DefaultTemplate d;
    EditHistory history{d.tmpl};
    int first = 0;
    (void)history.addPart(
        {[&] { return std::any(first); }, [&](const std::any& s) { first = std::any_cast<int>(s); },
         [&](ApplicationTemplate& t) { t.forms[0].escTarget = std::uint8_t(first); }});
    first = 3;
    history.record({0, 1, "first"}, false);
    // This part joins after "first" was recorded, so that step has no earlier value for it. The
    // first undo takes later from 6 to 5; the second takes first from 3 to 0 and must leave later
    // at 5.
    int later = 5;
    (void)history.addPart(
        {[&] { return std::any(later); }, [&](const std::any& s) { later = std::any_cast<int>(s); },
         [&](ApplicationTemplate& t) { t.forms[1].escTarget = std::uint8_t(later); }});
    later = 6;
    history.record({1, 1, "later"}, false);
    ASSERT_TRUE(history.undo());
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(later, 5);
}

} // namespace
} // namespace appgen
