// The paper dialog.
#include "shell/paper/PaperDialog.h"

#include "document/commandline/PaperRequest.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarnel {

namespace {

// Carries a PaperChoice into a dialog and back out again. The constructor fills the widgets from
// the choice it is given, and choice() reads a new one from them, so nothing is stored between the
// two but the widgets' own state. Paper and orientation travel as int item data in their boxes,
// which keeps choice() independent of the translated texts. The free functions supply a starting
// paper, and pageLayout() turns a finished choice into what a page writer needs.
const QPageSize::PageSizeId paperSizes[] = {QPageSize::A4, QPageSize::A3, QPageSize::Letter};

} // namespace

QPageLayout PaperChoice::pageLayout() const
{
    // The margins are 10 mm on each side: A4 landscape, 297 by 210 mm, leaves 277 by 190 mm to
    // draw on.
    return QPageLayout(pageSize, orientation, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

QPageSize localePageSize()
{
    // Only the US system gives Letter; the British imperial one gets A4 like the metric locales.
    return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                 : QPageSize::A4);
}

QPageSize defaultPageSize()
{
    // Without a default printer the size comes back invalid, and the locale decides.
    const QPageSize printers = QPrinterInfo::defaultPrinter().defaultPageSize();
    return printers.isValid() ? printers : localePageSize();
}

PaperDialog::PaperDialog(const PaperChoice& choice, bool forPicture, QWidget* parent)
    : QDialog(parent)
    , m_paperBox(new QComboBox)
    , m_orientationBox(new QComboBox)
    , m_fitButton(new QRadioButton(tr("缩放到横向页数(&W)：")))
    , m_pagesWideBox(new QSpinBox)
    , m_currentScaleButton(new QRadioButton(tr("按图表当前的缩放(&Z)")))
    , m_allRowsButton(new QRadioButton(tr("展开全部任务(&A)")))
    , m_shownRowsButton(new QRadioButton(tr("按表格当前的展开(&S)")))
    , m_otherColumnsBox(new QCheckBox(tr("加上表格中其余显示的列(&C)")))
{
    setWindowTitle(forPicture ? tr("图片设置") : tr("页面设置"));
    for (const QPageSize::PageSizeId id : paperSizes)
        m_paperBox->addItem(QPageSize::name(id), int(id));
    // A paper outside the list, such as A5 from the default printer, becomes a fourth entry;
    // without it findData below would give -1 and leave the box with nothing selected.
    if (m_paperBox->findData(int(choice.pageSize.id())) < 0)
        m_paperBox->addItem(choice.pageSize.name(), int(choice.pageSize.id()));
    m_paperBox->setCurrentIndex(m_paperBox->findData(int(choice.pageSize.id())));
    m_orientationBox->addItem(tr("横向"), int(QPageLayout::Landscape));
    m_orientationBox->addItem(tr("纵向"), int(QPageLayout::Portrait));
    // The indexes 0 and 1 rest on the order of the two addItem calls above.
    m_orientationBox->setCurrentIndex(choice.orientation == QPageLayout::Landscape ? 0 : 1);

    // The range comes before the value, which the spin box clamps to the range in force when it is
    // set.
    m_pagesWideBox->setRange(1, maxPagesWide);
    m_pagesWideBox->setValue(choice.pagesWide.value_or(1));
    // All four radio buttons end up under one parent, where Qt would let only one be checked; the
    // two groups keep scale and rows apart.
    auto* scaleGroup = new QButtonGroup(this);
    scaleGroup->addButton(m_fitButton);
    scaleGroup->addButton(m_currentScaleButton);
    (choice.pagesWide ? m_fitButton : m_currentScaleButton)->setChecked(true);
    // The button was checked before toggled is connected, so the first enabled state is set by
    // hand.
    m_pagesWideBox->setEnabled(choice.pagesWide.has_value());
    connect(m_fitButton, &QRadioButton::toggled, m_pagesWideBox, &QSpinBox::setEnabled);

    auto* rowGroup = new QButtonGroup(this);
    rowGroup->addButton(m_allRowsButton);
    rowGroup->addButton(m_shownRowsButton);
    (choice.allRows ? m_allRowsButton : m_shownRowsButton)->setChecked(true);
    m_otherColumnsBox->setChecked(choice.otherColumns);

    auto* form = new QFormLayout;
    auto* paperLabel = new QLabel(tr("纸张(&P)："));
    paperLabel->setBuddy(m_paperBox);
    form->addRow(paperLabel, m_paperBox);
    auto* orientationLabel = new QLabel(tr("方向(&O)："));
    orientationLabel->setBuddy(m_orientationBox);
    form->addRow(orientationLabel, m_orientationBox);
    auto* fitRow = new QHBoxLayout;
    fitRow->addWidget(m_fitButton);
    fitRow->addWidget(m_pagesWideBox);
    fitRow->addStretch();
    form->addRow(tr("日期："), fitRow);
    form->addRow(QString(), m_currentScaleButton);
    form->addRow(tr("任务："), m_allRowsButton);
    form->addRow(QString(), m_shownRowsButton);
    form->addRow(tr("列："), m_otherColumnsBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

PaperChoice PaperDialog::choice() const
{
    // The spin box keeps its number while disabled, so the checked button decides whether it
    // counts: 3 with the current scale chosen still gives no page count.
    return {.pageSize = QPageSize(QPageSize::PageSizeId(m_paperBox->currentData().toInt())),
            .orientation = QPageLayout::Orientation(m_orientationBox->currentData().toInt()),
            .pagesWide = m_fitButton->isChecked() ? std::optional<int>(m_pagesWideBox->value())
                                                  : std::nullopt,
            .allRows = m_allRowsButton->isChecked(),
            .otherColumns = m_otherColumnsBox->isChecked()};
}

} // namespace tarnel
