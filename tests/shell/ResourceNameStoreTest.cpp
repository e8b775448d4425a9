// The resource names kept between runs.
#include "shell/ResourceNameStore.h"

#include "document/TestSupport.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

TEST(ResourceNameStore, KeepsNamesAsPlainTextAcrossRuns)
{
    test::TempFolder folder;
    const QString where = QString::fromStdString((folder / "data").string());
    const QString hostile = QStringLiteral("x'); DROP TABLE ResourceNameEntity; --\"<b>R&D</b>");
    {
        ResourceNameStore store(where);
        ASSERT_TRUE(store.isOpen());
        store.add(hostile);
        store.add(QStringLiteral("王芳"));
        store.add(QStringLiteral("王芳"));   // kept once
        store.add(QString::fromUtf8("e\xCC\x81"));
        store.add(QString::fromUtf8("\xC3\xA9"));   // the same name spelled otherwise
    }
    ResourceNameStore reopened(where);
    QStringList names = reopened.names();
    names.sort();
    QStringList expected{hostile, QStringLiteral("王芳"), QString::fromUtf8("e\xCC\x81")};
    expected.sort();
    EXPECT_EQ(names, expected);

    reopened.remove(QString::fromUtf8("\xC3\xA9"));
    reopened.remove(QStringLiteral("nobody"));
    names = reopened.names();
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
    store.add(QStringLiteral("A"));
    EXPECT_TRUE(store.names().isEmpty());
}

} // namespace
} // namespace tarnel
