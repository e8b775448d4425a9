// 导出 PDF, 导出图片 and 打印 ask first how the plan goes on paper: the paper, how many pages
// across, which rows and which columns.
#pragma once

#include <QDialog>
#include <QPageLayout>

#include <optional>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

namespace tarnel {

// What the user chose.
struct PaperChoice {
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    std::optional<int> pagesWide = 1;   // none: at the diagram's current scale
    bool allRows = true;                // else the rows as the table shows them
    bool otherColumns = false;          // the table's other shown columns after the main ones

    // The page layout of the choice, with the margins every page keeps.
    QPageLayout pageLayout() const;
};

// The locale's paper: Letter where it measures in inches, else A4.
QPageSize localePageSize();
// The paper the default printer takes, else the locale's.
QPageSize defaultPageSize();

class PaperDialog : public QDialog {
    Q_OBJECT

public:
    // Starts from `choice`. A picture is as wide as the pages across of the paper chosen.
    PaperDialog(const PaperChoice& choice, bool forPicture, QWidget* parent = nullptr);

    PaperChoice choice() const;

    QComboBox& paperBox() { return *m_paperBox; }
    QSpinBox& pagesWideBox() { return *m_pagesWideBox; }
    QRadioButton& currentScaleButton() { return *m_currentScaleButton; }
    QRadioButton& shownRowsButton() { return *m_shownRowsButton; }
    QCheckBox& otherColumnsBox() { return *m_otherColumnsBox; }

private:
    QComboBox* m_paperBox;
    QComboBox* m_orientationBox;
    QRadioButton* m_fitButton;
    QSpinBox* m_pagesWideBox;
    QRadioButton* m_currentScaleButton;
    QRadioButton* m_allRowsButton;
    QRadioButton* m_shownRowsButton;
    QCheckBox* m_otherColumnsBox;
};

} // namespace tarnel
