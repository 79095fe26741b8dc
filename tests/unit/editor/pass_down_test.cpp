/*
 * Tests how a form's record action, next target and lookup file change together when the form
 * passes down to another. A fixture puts forms and links into a default template, page() builds a
 * model from it, and the tests make choices on the model and read its working copy, its view and
 * the messages caught by the fake dialogs. Two tests leave the model out and call applyPassDown or
 * recomputeReceiveFlags on a working copy of their own. Forms and links are indexed from 0 but
 * targets count from 1, so a target of 3 means forms[2].
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/string_loader.h"
#include "editor/form_page_model.h"
#include "editor/pass_down.h"
#include "support/default_template.h"
#include "support/fake_dialogs.h"
#include "support/same_bytes.h"
#include "template/defaults.h"

namespace appgen {
namespace {

// The messages are compared as whole texts, so a change of wording has to be made here too.
const std::string MenuOrSelf = "Form: Cannot select menu or the same form for pass down.";
const std::string SenderAndReceiver =
    "Form: A particular form has been set for send pass down and receive pass down.";

struct Fixture : test::DefaultTemplate {
    test::FakeDialogs dialogs;

    // Form `sender` (1 to 5) passes down to form `target`, as a saved template holds it.
    void link(int sender, int target) {
        // A link is spread over both forms: the sender holds the action and the target, which
        // nextTarget repeats, and the receiver holds just a flag. The lookup files are not
        // touched, so a test that needs them to agree sets them itself. Both numbers must lie from
        // 1 to 5, since 1 is subtracted without a check.
        tmpl.passDown[sender - 1].passDownSend = RecordAction::PassDown;
        tmpl.passDown[sender - 1].passDownTarget = static_cast<std::uint8_t>(target);
        tmpl.passDown[target - 1].passDownReceive = 1;
        tmpl.forms[sender - 1].nextTarget = static_cast<std::uint8_t>(target);
    }
    // The model is built from the template as it stands at the call, so the tests fill in the
    // template first.
    FormPageModel page() { return FormPageModel(tmpl, strings); }
};

// The tests that loop over cases call this in each round, so no link or message carries over to
// the next case.
std::unique_ptr<Fixture> fresh() {
    return std::make_unique<Fixture>();
}

using test::sameBytes;

TEST(pass_down, refuses_pass_down_while_next_is_a_menu) {
    for (const int next : {int(TargetMainMenu), int(TargetUserMenu)}) {
        SCOPED_TRACE(next);
        auto f = fresh();
        // Menus and forms share this one field, which is why a form's next target can turn out to
        // be no form at all.
        f->tmpl.forms[0].nextTarget = static_cast<std::uint8_t>(next);
        auto page = f->page();
        // A copy by value, to be held against the state after the refusal.
        const FormWorkingCopy before = page.workingCopy();
        EXPECT_FALSE(page.chooseRecordAction(1, f->dialogs));
        EXPECT_EQ(f->dialogs.messages, std::vector<std::string>{MenuOrSelf});
        // The view has to fall back to the first action, although the second one was asked for.
        EXPECT_EQ(page.view().record, 0);
        EXPECT_TRUE(sameBytes(page.workingCopy(), before));
    }
}

TEST(pass_down, form_leading_to_itself_passes_down_to_the_next_free_form) {
    auto f = fresh();
    f->tmpl.forms[1].lookupFile = LookupFileChoice::Third;
    auto page = f->page();
    // chooseForm counts from 0, so this is form 2, whose own number is 2 as a target.
    page.chooseForm(1);
    ASSERT_TRUE(page.chooseRecordAction(1, f->dialogs));
    EXPECT_TRUE(f->dialogs.messages.empty());
    const auto& copy = page.workingCopy();
    EXPECT_EQ(copy.forms[1].nextTarget, 3);
    EXPECT_EQ(page.view().nextTarget, 3);
    EXPECT_EQ(copy.links[1].passDownSend, RecordAction::PassDown);
    EXPECT_EQ(copy.links[1].passDownTarget, 3);
    EXPECT_EQ(copy.links[2].passDownReceive, 1);
    // The receiver takes over the sender's lookup file, which was set to the third one before the
    // page was built.
    EXPECT_EQ(copy.forms[2].lookupFile, LookupFileChoice::Third);
    EXPECT_EQ(page.passDownPartner(), 3);

    // The receiver can neither pass down nor change its lookup file.
    page.chooseForm(2);
    const auto v = page.view();
    // A receiver is offered a single record action and a single lookup file, the one it was given.
    EXPECT_EQ(v.recordItems, std::vector<std::string>{"update lookup"});
    EXPECT_EQ(v.lookupFileItems, std::vector<std::string>{"3rd lookup file"});
    EXPECT_FALSE(page.chooseRecordAction(1, f->dialogs));
    // The call is made although the list no longer offers the file; the model has to ignore it,
    // and without a message.
    page.chooseLookupFile(0);
    EXPECT_EQ(page.workingCopy().forms[2].lookupFile, LookupFileChoice::Third);
    EXPECT_EQ(page.workingCopy().links[2].passDownSend, RecordAction::UpdateOrSave);
    EXPECT_TRUE(f->dialogs.messages.empty());
}

TEST(pass_down, new_target_is_chosen_in_cyclic_order) {
    struct Case {
        const char* name;
        int form;                               // 1 to 5, leading to itself
        std::vector<std::pair<int, int>> links; // sender, target
        int target;
    };
    // In the third case 3 receives and 4 sends, so form 2 gets 5. In the fourth, 2 and 4 send
    // while 3 and 5 receive, so form 1 joins 3, the lower receiver. In the last, form 1 is itself
    // a receiver and stays on 1, although 4 also receives.
    const Case cases[] = {
        {"next form is free", 2, {}, 3},
        {"form 5 wraps to form 1", 5, {}, 1},
        {"skips receivers and senders", 2, {{4, 3}}, 5},
        {"only itself free: joins the lowest receiver", 1, {{2, 3}, {4, 5}}, 3},
        {"nothing free: stays on itself", 1, {{2, 1}, {3, 4}, {5, 4}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = fresh();
        for (const auto& [sender, target] : c.links)
            f->link(sender, target);
        FormWorkingCopy copy;
        std::copy(std::begin(f->tmpl.forms), std::end(f->tmpl.forms), copy.forms.begin());
        std::copy(std::begin(f->tmpl.passDown), std::end(f->tmpl.passDown), copy.links.begin());
        PassDownState state;
        // Both values name the same form, one counted from 0 and the other from 1, so the form
        // starts out leading to itself.
        state.currentForm = c.form - 1;
        state.nextSelection = c.form;
        state.recordShowsPassDown = true;
        applyPassDown(copy, state);
        EXPECT_EQ(state.nextSelection, c.target);
        EXPECT_EQ(copy.forms[std::size_t(c.form - 1)].nextTarget, c.target);
        EXPECT_EQ(copy.links[std::size_t(c.form - 1)].passDownTarget, c.target);
        // In the last case the target is the form itself, so this reads the form's own flag.
        EXPECT_EQ(copy.links[std::size_t(c.target - 1)].passDownReceive, 1);
        EXPECT_EQ(state.passDownPartner, c.target);
    }
}

TEST(pass_down, later_sender_takes_the_receivers_lookup_file_and_is_locked) {
    auto f = fresh();
    f->tmpl.forms[0].lookupFile = LookupFileChoice::Second;
    f->tmpl.forms[0].nextTarget = 2;
    f->tmpl.forms[3].lookupFile = LookupFileChoice::Third;
    f->tmpl.forms[3].nextTarget = 2;
    auto page = f->page();
    ASSERT_TRUE(page.chooseRecordAction(1, f->dialogs));
    // The first sender decides: form 1's second file replaces whatever form 2 had.
    EXPECT_EQ(page.workingCopy().forms[1].lookupFile, LookupFileChoice::Second);
    EXPECT_FALSE(page.sharesTarget());

    page.chooseForm(3);
    ASSERT_TRUE(page.chooseRecordAction(1, f->dialogs));
    const auto& copy = page.workingCopy();
    // For a later sender it goes the other way: form 4 gives up its third file for the second one,
    // which forms 1 and 2 already use.
    EXPECT_EQ(copy.forms[3].lookupFile, LookupFileChoice::Second);
    EXPECT_EQ(copy.forms[1].lookupFile, LookupFileChoice::Second);
    EXPECT_EQ(copy.forms[0].lookupFile, LookupFileChoice::Second);
    EXPECT_TRUE(page.sharesTarget());
    EXPECT_EQ(page.view().lookupFileItems, std::vector<std::string>{"2nd lookup file"});
    // With a shared target the sender's file is locked, so this choice has no effect.
    page.chooseLookupFile(0);
    EXPECT_EQ(page.workingCopy().forms[3].lookupFile, LookupFileChoice::Second);
}

TEST(pass_down, back_to_save_leads_to_itself_and_frees_a_lookup_file) {
    struct Case {
        const char* name;
        bool otherSender; // form 1 also passes down to form 3
        LookupFileChoice form2, form3;
        bool form3Receives;
    };
    // In the first case form 2 was the only sender, so form 3 stops receiving and returns to the
    // first file while form 2 keeps the third. In the second, form 1 still sends to form 3, so
    // form 3 keeps the file and form 2 returns to the first.
    const Case cases[] = {
        {"the former target goes back to the first file", false, LookupFileChoice::Third,
         LookupFileChoice::First, false},
        {"a shared target keeps it; the form's own goes back", true, LookupFileChoice::First,
         LookupFileChoice::Third, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = fresh();
        f->tmpl.forms[0].lookupFile = LookupFileChoice::Third;
        f->tmpl.forms[1].lookupFile = LookupFileChoice::Third;
        f->tmpl.forms[1].nextTarget = 3;
        f->tmpl.forms[0].nextTarget = 3;
        auto page = f->page();
        if (c.otherSender) {
            // This acts on form 1, the form the page opens on, so it has to come before
            // chooseForm(1).
            ASSERT_TRUE(page.chooseRecordAction(1, f->dialogs));
        }
        page.chooseForm(1);
        ASSERT_TRUE(page.chooseRecordAction(1, f->dialogs));
        // Makes sure that form 3 holds the third file before the link is undone; without that, its
        // later value would prove nothing.
        ASSERT_EQ(page.workingCopy().forms[2].lookupFile, LookupFileChoice::Third);

        ASSERT_TRUE(page.chooseRecordAction(0, f->dialogs));
        const auto& copy = page.workingCopy();
        EXPECT_EQ(copy.forms[1].nextTarget, 2);
        EXPECT_EQ(page.view().nextTarget, 2);
        EXPECT_EQ(page.passDownPartner(), 2);
        EXPECT_EQ(copy.links[1].passDownSend, RecordAction::UpdateOrSave);
        // 0 stands for no target here, while nextTarget goes back to the form's own number.
        EXPECT_EQ(copy.links[1].passDownTarget, 0);
        EXPECT_EQ(copy.forms[1].lookupFile, c.form2);
        EXPECT_EQ(copy.forms[2].lookupFile, c.form3);
        EXPECT_EQ(copy.links[2].passDownReceive, c.form3Receives ? 1 : 0);
        EXPECT_TRUE(f->dialogs.messages.empty());
    }
}

TEST(pass_down, sender_next_refuses_menus_itself_and_other_senders) {
    struct Case {
        int target;
        std::string message;
    };
    // Form 1 passes down to 2, and 3 to 4. Targets 0 and 6 are the menus and 1 is the form itself;
    // 3 already sends and so cannot receive.
    const Case cases[] = {
        {0, MenuOrSelf}, {6, MenuOrSelf}, {1, MenuOrSelf}, {3, SenderAndReceiver}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        auto f = fresh();
        f->tmpl.forms[0].nextTarget = 2;
        f->link(3, 4);
        auto page = f->page();
        ASSERT_TRUE(page.chooseRecordAction(1, f->dialogs));
        const FormWorkingCopy before = page.workingCopy();
        EXPECT_FALSE(page.chooseNextTarget(c.target, f->dialogs));
        EXPECT_EQ(f->dialogs.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(page.view().nextTarget, 2);
        // The view and the stored selection are checked separately, since either could be left on
        // the refused target.
        EXPECT_EQ(page.nextSelection(), 2);
        EXPECT_TRUE(sameBytes(page.workingCopy(), before));
    }
}

TEST(pass_down, sender_next_moves_the_link_and_its_lookup_file) {
    auto f = fresh();
    f->tmpl.forms[0].lookupFile = LookupFileChoice::Second;
    f->tmpl.forms[0].nextTarget = 2;
    auto page = f->page();
    ASSERT_TRUE(page.chooseRecordAction(1, f->dialogs));
    ASSERT_TRUE(page.chooseNextTarget(4, f->dialogs));
    const auto& copy = page.workingCopy();
    EXPECT_EQ(copy.forms[0].nextTarget, 4);
    EXPECT_EQ(copy.links[0].passDownTarget, 4);
    // Both ends change: form 2 loses the flag and returns to the first file, while form 4 gets the
    // flag and the sender's second file.
    EXPECT_EQ(copy.links[1].passDownReceive, 0);
    EXPECT_EQ(copy.links[3].passDownReceive, 1);
    EXPECT_EQ(copy.forms[1].lookupFile, LookupFileChoice::First);
    EXPECT_EQ(copy.forms[3].lookupFile, LookupFileChoice::Second);
    EXPECT_EQ(page.passDownPartner(), 4);
}

TEST(pass_down, moving_one_of_two_senders_keeps_the_shared_targets_lookup_file) {
    auto f = fresh();
    f->tmpl.forms[1].lookupFile = LookupFileChoice::Second;
    f->link(1, 2);
    f->link(4, 2);
    // link leaves the lookup files alone, so both senders are given the file of their shared
    // target by hand.
    f->tmpl.forms[0].lookupFile = LookupFileChoice::Second;
    f->tmpl.forms[3].lookupFile = LookupFileChoice::Second;
    auto page = f->page();
    page.chooseForm(3);
    ASSERT_TRUE(page.chooseNextTarget(5, f->dialogs));
    const auto& copy = page.workingCopy();
    // Form 1 still sends to form 2, so form 2 keeps its file and its flag, and form 5 gets the
    // same file as the new receiver.
    EXPECT_EQ(copy.forms[1].lookupFile, LookupFileChoice::Second);
    EXPECT_EQ(copy.forms[4].lookupFile, LookupFileChoice::Second);
    EXPECT_EQ(copy.links[1].passDownReceive, 1);
    EXPECT_EQ(copy.links[4].passDownReceive, 1);
}

TEST(pass_down, refused_next_does_not_redirect_a_later_lookup_file_change) {
    auto f = fresh();
    f->tmpl.forms[0].nextTarget = 2;
    auto page = f->page();
    ASSERT_TRUE(page.chooseRecordAction(1, f->dialogs));
    EXPECT_FALSE(page.chooseNextTarget(0, f->dialogs));
    // A change of file is handed on to the receiver. If the refused 0 had stayed behind as the
    // partner, form 2 would not get the third file.
    page.chooseLookupFile(2);
    const auto& copy = page.workingCopy();
    EXPECT_EQ(copy.forms[0].nextTarget, 2);
    EXPECT_EQ(copy.links[0].passDownTarget, 2);
    EXPECT_EQ(copy.forms[1].lookupFile, LookupFileChoice::Third);
}

TEST(pass_down, record_choice_refused_when_the_next_form_sends) {
    auto f = fresh();
    // Form 1 leads to form 3, which already sends to form 4. Passing down would make form 3 a
    // sender and a receiver at once.
    f->tmpl.forms[0].nextTarget = 3;
    f->link(3, 4);
    auto page = f->page();
    const FormWorkingCopy before = page.workingCopy();
    EXPECT_FALSE(page.chooseRecordAction(1, f->dialogs));
    EXPECT_EQ(f->dialogs.messages, std::vector<std::string>{SenderAndReceiver});
    EXPECT_EQ(page.view().record, 0);
    EXPECT_TRUE(sameBytes(page.workingCopy(), before));
}

TEST(pass_down, saved_links_restrict_form_1_from_the_start) {
    auto f = fresh();
    f->tmpl.forms[1].lookupFile = LookupFileChoice::Second;
    f->tmpl.forms[0].lookupFile = LookupFileChoice::Second;
    f->link(2, 1);
    auto page = f->page();
    const auto v = page.view();
    // The page opens on form 1, a receiver in the saved template, so its lists have to be short
    // before any choice is made.
    EXPECT_EQ(v.recordItems.size(), 1u);
    EXPECT_EQ(v.lookupFileItems, std::vector<std::string>{"2nd lookup file"});
}

TEST(pass_down, lookup_file_change_of_a_saved_sender_keeps_its_target) {
    auto f = fresh();
    f->link(1, 2);
    auto page = f->page();
    EXPECT_EQ(page.view().record, 1);
    EXPECT_EQ(page.passDownPartner(), 2);
    // No record action is chosen first: the partner has to come from the saved link, or the new
    // file would not reach form 2.
    page.chooseLookupFile(1);
    const auto& copy = page.workingCopy();
    EXPECT_EQ(copy.links[0].passDownTarget, 2);
    EXPECT_EQ(copy.forms[0].nextTarget, 2);
    EXPECT_EQ(copy.forms[1].lookupFile, LookupFileChoice::Second);
}

TEST(pass_down, receive_flags_follow_every_named_target) {
    FormWorkingCopy copy;
    copy.links[0].passDownTarget = 3;
    copy.links[1].passDownTarget = 3;
    copy.links[2].passDownTarget = 0;
    copy.links[3].passDownTarget = 5;
    copy.links[4].passDownTarget = 9; // names no form
    // The flags all start at 1, so the function has to clear the wrong ones as well as set the
    // right ones.
    for (auto& link : copy.links)
        link.passDownReceive = 1;
    recomputeReceiveFlags(copy);
    // The targets are 3, 3, 0, 5 and 9. Form 3 is named twice and form 5 once; 0 and 9 lie outside
    // 1 to 5 and must set nothing.
    const int expected[] = {0, 0, 1, 0, 1};
    for (int i = 0; i < FormCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(copy.links[std::size_t(i)].passDownReceive, expected[i]);
    }
}

} // namespace
} // namespace appgen
