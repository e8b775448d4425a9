// The resource chooser: choosing, entering, filtering and removing names.
#include "table/ResourceChooseVC.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnel {
namespace {

// The names kept between runs, in memory.
class KeptNames : public ResourceNameCandidates {
public:
    QStringList kept;
    QStringList names() const override { return kept; }
    void add(const QString& name) override
    {
        // Compares exact characters, so two spellings of one accented name would both be kept
        // here.
        if (!kept.contains(name))
            kept.append(name);
    }
    void remove(const QString& name) override { kept.removeOne(name); }
};

// Replaces whatever the input holds, then presses Return in it, which is how a name is entered.
void enter(ResourceChooseVC& chooser, const QString& typed)
{
    chooser.txtInputNewResource().setText(typed);
    QTest::keyClick(&chooser.txtInputNewResource(), Qt::Key_Return);
}

TEST(ResourceChooseVC, ReadsTheTasksResourcesAndWritesThemBackTidy)
{
    // No candidate store is given, and the chooser must work without one. The empty piece between
    // the two commas is dropped.
    ResourceChooseVC chooser("task", "A,,B", nullptr);
    EXPECT_EQ(chooser.resources(), (QStringList{"A", "B"}));
    EXPECT_EQ(chooser.resourceText(), "A,B");
    chooser.clickedRemoveResource("A");
    chooser.clickedRemoveResource("B");
    EXPECT_EQ(chooser.resourceText(), "");
}

TEST(ResourceChooseVC, EnteredNamesLoseTheirSeparatorsAndJoinTheCandidates)
{
    KeptNames kept;
    ResourceChooseVC chooser("task", "A", &kept);
    // The cases share one chooser and run in order, so each expected list builds on the one
    // before: A, then AB added, then A moved behind it.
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
        // In the last case the list stays at four names: the composed spelling takes the place of
        // the decomposed one, and the comparison tells them apart.
        EXPECT_EQ(chooser.resources(), c.chosen);
    }
    EXPECT_TRUE(kept.kept.contains("AB"));
    EXPECT_TRUE(kept.kept.contains(" Li "));
    // Return in a dialog commonly presses its default button, which could have accepted it.
    EXPECT_NE(chooser.result(), QDialog::Accepted);   // Return adds names; it never confirms
}

TEST(ResourceChooseVC, FiltersCandidatesWhileTypingAndForgetsRemovedOnes)
{
    KeptNames kept;
    kept.kept = {"Wang", "Li", "Lin", "R&D"};
    ResourceChooseVC chooser("task", "", &kept);
    // Shown sorted, not in the order they were kept.
    EXPECT_EQ(chooser.shownCandidates(), (QStringList{"Li", "Lin", "R&D", "Wang"}));
    chooser.txtInputNewResource().setText("Li");
    EXPECT_EQ(chooser.shownCandidates(), (QStringList{"Li", "Lin"}));
    // The filter respects case, so a lower-case l finds neither Li nor Lin.
    chooser.txtInputNewResource().setText("li");
    EXPECT_TRUE(chooser.shownCandidates().isEmpty());

    // Emptying the input lifts the filter, which brings all four candidates back.
    chooser.txtInputNewResource().clear();
    // An ampersand marks a shortcut key in Qt button texts, so this name shows that it comes
    // through unchanged.
    chooser.clickedResourceCandidateName("R&D");
    EXPECT_EQ(chooser.resourceText(), "R&D");
    chooser.clickedRemoveResourceCandidate("R&D");
    EXPECT_EQ(chooser.shownCandidates(), (QStringList{"Li", "Lin", "Wang"}));
    EXPECT_EQ(chooser.resourceText(), "R&D");   // a chosen name stays chosen
}

} // namespace
} // namespace tarnel
