// The resource chooser: choosing, entering, filtering and removing names.
#include "table/ResourceChooserDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tarnel {
namespace {

// The names kept between runs, in memory.
// The names kept between runs, in memory; a busy store refuses everything.
class KeptNames : public ResourceNameCandidates {
public:
    QStringList kept;
    bool busy = false;
    // An empty optional means the names could not be read, which is not the same as an empty list;
    // the last test needs that difference to expect a message.
    std::optional<QStringList> names() const override
    {
        return busy ? std::nullopt : std::optional(kept);
    }
    bool add(const QString& name) override
    {
        if (busy)
            return false;
        // A name already kept is not stored twice, yet the call still reports success.
        if (!kept.contains(name))
            kept.append(name);
        return true;
    }
    bool remove(const QString& name) override
    {
        if (busy)
            return false;
        kept.removeOne(name);
        // Removing a name that was never kept also counts as success; false is left for a busy
        // store.
        return true;
    }
};

// Replaces whatever the edit held and presses Return in it, so a test goes through the dialog's
// own key handling instead of calling a method.
void enter(ResourceChooserDialog& chooser, const QString& typed)
{
    chooser.inputNewResourceEdit().setText(typed);
    QTest::keyClick(&chooser.inputNewResourceEdit(), Qt::Key_Return);
}

TEST(ResourceChooserDialog, ReadsTheTasksResourcesAndWritesThemBackTidy)
{
    // The chooser also works with no store at all. The empty part between the two commas is
    // dropped, so "A,,B" reads as two names.
    ResourceChooserDialog chooser("task", "A,,B", nullptr);
    EXPECT_EQ(chooser.resources(), (QStringList{"A", "B"}));
    EXPECT_EQ(chooser.resourceText(), "A,B");
    chooser.removeResourceClicked("A");
    chooser.removeResourceClicked("B");
    EXPECT_EQ(chooser.resourceText(), "");
}

TEST(ResourceChooserDialog, EnteredNamesLoseTheirSeparatorsAndJoinTheCandidates)
{
    // Declared before the chooser, which receives its address, so the names are destroyed after
    // the dialog.
    KeptNames kept;
    ResourceChooserDialog chooser("task", "A", &kept);
    // The cases run in order on one chooser, so each list builds on the case before. The last two
    // type the same letter, first as e with a combining accent and then as one character: they
    // count as one name, and the later spelling replaces the earlier, leaving four names.
    const struct {
        QString typed;
        QStringList chosen;
    } cases[] = {
        {"A，B", {"A", "AB"}},                // separators are taken out, not split at
        {",;；。", {"A", "AB"}},              // nothing left: nothing happens
        {"A", {"AB", "A"}},                   // chosen again: moves to the end
        {" Li ", {"AB", "A", " Li "}},        // spaces belong to the name
        {QString::fromUtf8("e\xCC\x81"), {"AB", "A", " Li ", QString::fromUtf8("e\xCC\x81")}},
        {QString::fromUtf8("\xC3\xA9"), {"AB", "A", " Li ", QString::fromUtf8("\xC3\xA9")}},  // é spelled otherwise
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        enter(chooser, c.typed);
        EXPECT_EQ(chooser.resources(), c.chosen);
    }
    EXPECT_TRUE(kept.kept.contains("AB"));
    EXPECT_TRUE(kept.kept.contains(" Li "));
    EXPECT_NE(chooser.result(), QDialog::Accepted);   // Return adds names; it never confirms
}

TEST(ResourceChooserDialog, FiltersCandidatesWhileTypingAndForgetsRemovedOnes)
{
    KeptNames kept;
    kept.kept = {"Wang", "Li", "Lin", "R&D"};
    ResourceChooserDialog chooser("task", "", &kept);
    // Candidates are shown sorted, not in the order in which they were kept.
    EXPECT_EQ(chooser.shownCandidates(), (QStringList{"Li", "Lin", "R&D", "Wang"}));
    chooser.inputNewResourceEdit().setText("Li");
    EXPECT_EQ(chooser.shownCandidates(), (QStringList{"Li", "Lin"}));
    // The filter minds case: "li" finds neither "Li" nor "Lin".
    chooser.inputNewResourceEdit().setText("li");
    EXPECT_TRUE(chooser.shownCandidates().isEmpty());

    // The edit's text is the filter, so it has to be empty before the full list is compared at the
    // end.
    chooser.inputNewResourceEdit().clear();
    chooser.candidateClicked("R&D");
    EXPECT_EQ(chooser.resourceText(), "R&D");
    // Asked first; kept unless the answer is to delete.
    for (const char* answer : {"取消", "删除"}) {
        QString asked;
        // The removal call blocks while its question is open. The timer is therefore set first and
        // fires inside the box's own event loop; the references it captures stay valid because the
        // call has not yet returned.
        QTimer::singleShot(0, [&asked, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // The text is copied before the click, which ends the box.
            asked = box->text();
            // The button is found by its label. If no label matched, nothing here would close the
            // box and the test would hang.
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QString::fromUtf8(answer))
                    button->click();
        });
        // The first pass answers with the cancelling button, so the second pass can be asked about
        // the same name again.
        chooser.removeCandidateClicked("R&D");
        EXPECT_EQ(asked, QStringLiteral("从名称库中删除“R&D”吗？以后所有项目都不再提供这个名称。"));
    }
    EXPECT_FALSE(kept.kept.contains("R&D"));
    EXPECT_EQ(chooser.shownCandidates(), (QStringList{"Li", "Lin", "Wang"}));
    EXPECT_EQ(chooser.resourceText(), "R&D");   // a chosen name stays chosen
}

TEST(ResourceChooserDialog, ReturnAnywhereEntersTheNameAndOnlyConfirmingCloses)
{
    KeptNames kept;
    ResourceChooserDialog chooser("task", "", &kept);
    chooser.show();
    chooser.activateWindow();
    // Keyboard focus needs an active window, so the steps below would mean nothing if this failed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
    // A dialog's default button is pressed by Return, which would close the chooser instead of
    // entering the name.
    EXPECT_FALSE(chooser.confirmButton().isDefault());
    chooser.inputNewResourceEdit().setFocus();
    QTest::keyClicks(&chooser.inputNewResourceEdit(), "Wang");
    QTest::keyClick(&chooser.inputNewResourceEdit(), Qt::Key_Return);
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_TRUE(chooser.inputNewResourceEdit().text().isEmpty());

    // With the keyboard on a button, Return still enters what was typed.
    chooser.inputNewResourceEdit().setText("Li");
    chooser.confirmButton().setFocus();
    QTest::keyClick(&chooser.confirmButton(), Qt::Key_Return);
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(chooser.resources(), (QStringList{"Wang", "Li"}));

    // Confirming takes a name still being typed along.
    QTest::keyClicks(&chooser.inputNewResourceEdit(), "Lin");
    // Control makes the difference: plain Return left the dialog open twice above, while this one
    // enters "Lin" and then accepts.
    QTest::keyClick(&chooser.inputNewResourceEdit(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.resourceText(), "Wang,Li,Lin");
}

TEST(ResourceChooserDialog, SaysWhenTheStoreCannotBeReadOrWritten)
{
    KeptNames kept;
    kept.kept = {"Wang"};
    // Set before the chooser is built, because the message is expected as soon as it has been
    // constructed.
    kept.busy = true;
    ResourceChooserDialog chooser("task", "", &kept);
    EXPECT_TRUE(chooser.shownCandidates().isEmpty());
    EXPECT_FALSE(chooser.storeMessage().isEmpty());

    enter(chooser, "Li");
    EXPECT_EQ(chooser.resources(), (QStringList{"Li"}));   // chosen all the same
    EXPECT_TRUE(chooser.storeMessage().contains("Li"));

    kept.busy = false;
    // A write that succeeds clears the message. "Li" is not among the candidates afterwards: the
    // busy store refused it, and it is not offered again later.
    enter(chooser, "Lin");
    EXPECT_TRUE(chooser.storeMessage().isEmpty());
    EXPECT_EQ(chooser.shownCandidates(), (QStringList{"Lin", "Wang"}));
}

} // namespace
} // namespace tarnel
