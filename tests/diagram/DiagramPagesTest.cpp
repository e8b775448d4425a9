// Cutting the diagram into pages: whole columns and rows shared evenly, the header above every
// page.
#include "diagram/DiagramPages.h"

#include <gtest/gtest.h>

namespace tarnel {
namespace {

TEST(DiagramPagesTest, CoversTheBodyInWholeColumnsAndRowsWithTheHeaderOnEveryPage)
{
    const QRectF header(0, 48, 0, 40);
    struct Case {
        const char* name;
        QSizeF body;
        QSizeF page;
        std::vector<QRectF> expected;   // the body block of each page, in order
    };
    const Case cases[] = {
        {"fits one page", {220, 66}, {500, 400}, {QRectF(0, 88, 220, 66)}},
        // Five steps begun over three pages each way: two, two and what is left of the last.
        {"left to right, then down", {100, 100}, {50, 40 + 50},
         {QRectF(0, 88, 44, 44), QRectF(44, 88, 44, 44), QRectF(88, 88, 12, 44),
          QRectF(0, 132, 44, 44), QRectF(44, 132, 44, 44), QRectF(88, 132, 12, 44),
          QRectF(0, 176, 44, 12), QRectF(44, 176, 44, 12), QRectF(88, 176, 12, 12)}},
        {"exact multiples leave no sliver", {88, 44}, {44, 40 + 22},
         {QRectF(0, 88, 44, 22), QRectF(44, 88, 44, 22), QRectF(0, 110, 44, 22),
          QRectF(44, 110, 44, 22)}},
        {"page smaller than a column and a row", {44, 22}, {10, 30},
         {QRectF(0, 88, 22, 22), QRectF(22, 88, 22, 22)}},
        // Seven columns where three fit: three, two and two, never three, three and one.
        {"columns shared evenly", {7 * 22, 22}, {3 * 22, 40 + 22},
         {QRectF(0, 88, 66, 22), QRectF(66, 88, 44, 22), QRectF(110, 88, 44, 22)}},
        {"rows shared evenly", {22, 5 * 22}, {22, 40 + 4 * 22},
         {QRectF(0, 88, 22, 66), QRectF(0, 154, 22, 44)}},
        {"no task rows: the header alone", {44, 0}, {22, 100},
         {QRectF(0, 88, 22, 0), QRectF(22, 88, 22, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF body(QPointF(0, 88), c.body);
        const auto pages = diagramPages(header.adjusted(0, 0, c.body.width(), 0), body, c.page);
        ASSERT_EQ(pages.size(), c.expected.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(pages[i].body, c.expected[i]);
            // The header rows over exactly the page's columns.
            EXPECT_EQ(pages[i].header, QRectF(pages[i].body.left(), 48, pages[i].body.width(), 40));
        }
    }
}

} // namespace
} // namespace tarnel
