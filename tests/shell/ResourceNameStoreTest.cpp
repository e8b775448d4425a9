// The resource names kept between runs.
#include "shell/settings/ResourceNameStore.h"

#include "document/TestSupport.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace tarnel {
namespace {

// Runs the store against a temporary folder, with the names going to a real database on disk. One
// store writes and closes, and a second one opened on the same folder must read the same names
// back. The other tests take the folder or the database file away from the store, and expect each
// call to report failure through its return value.
TEST(ResourceNameStore, KeepsNamesAsPlainTextAcrossRuns)
{
    test::TempFolder folder;
    const QString where = QString::fromStdString((folder / "data").string());
    const QString hostile = QStringLiteral("x'); DROP TABLE ResourceNameEntity; --\"<b>R&D</b>");
    {
        // This scope ends the first store before the next one opens the folder, so the names
        // compared below were read from disk.
        ResourceNameStore store(where);
        ASSERT_TRUE(store.isOpen());
        store.add(hostile);
        store.add(QStringLiteral("王芳"));
        store.add(QStringLiteral("王芳"));   // kept once
        store.add(QString::fromUtf8("e\xCC\x81"));
        // A single code point here, a letter plus combining accent above: the first spelling
        // entered is the one kept.
        store.add(QString::fromUtf8("\xC3\xA9"));   // the same name spelled otherwise
    }
    ResourceNameStore reopened(where);
    // Sorted on both sides, since the order of names is not part of what is tested.
    QStringList names = reopened.names().value_or(QStringList());
    names.sort();
    QStringList expected{hostile, QStringLiteral("王芳"), QString::fromUtf8("e\xCC\x81")};
    expected.sort();
    EXPECT_EQ(names, expected);

    // Removal matches across spellings too: the composed form deletes the entry stored decomposed.
    // An unknown name changes nothing.
    reopened.remove(QString::fromUtf8("\xC3\xA9"));
    reopened.remove(QStringLiteral("nobody"));
    names = reopened.names().value_or(QStringList());
    names.sort();
    expected.removeOne(QString::fromUtf8("e\xCC\x81"));
    EXPECT_EQ(names, expected);
}

TEST(ResourceNameStore, ThatCannotOpenHoldsNoNames)
{
    test::TempFolder folder;
    test::writeText(folder / "taken", "a file where the folder should be");
    ResourceNameStore store(QString::fromStdString((folder / "taken").string()));
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(store.add(QStringLiteral("A")));
    EXPECT_FALSE(store.names());
}

TEST(ResourceNameStore, AFileAnotherProgramHoldsFailsSoonInsteadOfWaiting)
{
    test::TempFolder folder;
    const QString where = QString::fromStdString((folder / "data").string());
    ResourceNameStore store(where);
    ASSERT_TRUE(store.add(QStringLiteral("A")));
    {
        // Another holder of the file, in the middle of a write.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(QDir(where).filePath(QStringLiteral("Tarnel.sqlite")));
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        EXPECT_FALSE(store.names());
        EXPECT_FALSE(store.add(QStringLiteral("B")));
        EXPECT_FALSE(store.remove(QStringLiteral("A")));
        ASSERT_TRUE(lock.exec(QStringLiteral("ROLLBACK")));
        other.close();
    }
    // Qt wants every connection object and query gone before the connection's name is removed,
    // hence the block above.
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    // The refused calls left no trace: A was not removed and B was not added.
    EXPECT_EQ(store.names(), QStringList{QStringLiteral("A")});
    EXPECT_TRUE(store.add(QStringLiteral("B")));
}

} // namespace
} // namespace tarnel
