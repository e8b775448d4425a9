// The resource chooser.
#include "table/ResourceChooserDialog.h"

#include "document/text/ResourceText.h"
#include "engine/Diagnostics.h"
#include "platform/FlowLayout.h"
#include "platform/ShownText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnel {

namespace {

// Lets the user put together one task's resource names from typed names and those kept in a store.
// m_resources holds the choice and m_resourceNameCandidates the last reading of the store; the
// widgets are rebuilt from these lists after a change. A typed name is chosen first, then added to
// the store, which is read again. The store may be absent or fail, and choosing still works, with
// m_storeLabel telling of a failure. The result is not written anywhere here: resourceText() hands
// it out.
void removeAll(QStringList& names, const QString& name)
{
    names.removeIf([&](const QString& other) { return sameResourceName(other, name); });
}

// A button's text reads "&" as a mnemonic: a name like R&D shows as typed.
QString buttonText(QString name)
{
    return name.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Hands the inner layout back through the reference, so its entries can be replaced later while
// the area stays. The content follows the area's width, so it scrolls only up and down.
QScrollArea* scrollAreaOf(FlowLayout*& layout)
{
    auto* content = new QWidget;
    layout = new FlowLayout(content);
    auto* area = new QScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

// One name with its remove button, kept on one line.
QWidget* entry(QWidget* name, const QString& removeTip, const std::function<void()>& remove)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(name);
    auto* x = new QToolButton;
    x->setText(QStringLiteral("X"));
    x->setToolTip(removeTip);
    x->setAccessibleName(removeTip);
    x->setFixedWidth(20);
    QObject::connect(x, &QToolButton::clicked, x, remove);
    layout->addWidget(x);
    return box;
}

} // namespace

// An "é" written as one character equals an "e" with a combining accent, but case still counts:
// "Anna" and "anna" are two names.
bool sameResourceName(const QString& a, const QString& b)
{
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

ResourceChooserDialog::ResourceChooserDialog(std::string_view taskName, std::string_view resource,
                                   ResourceNameCandidates* candidates, QWidget* parent)
    : QDialog(parent)
    , m_candidates(candidates)
    , m_taskNameLabel(new QLabel(shownText(taskName)))
    , m_inputNewResourceEdit(new QLineEdit)
    , m_cancelButton(new QPushButton(tr("取消")))
    , m_confirmButton(new QPushButton(tr("确定")))
    , m_storeLabel(new QLabel)
{
    setWindowTitle(tr("选择资源"));
    resize(480, 420);
    m_taskNameLabel->setTextFormat(Qt::PlainText);
    m_inputNewResourceEdit->setPlaceholderText(tr("输入新的资源名称，按回车添加"));
    m_inputNewResourceEdit->setAccessibleName(tr("新的资源名称"));
    m_inputNewResourceEdit->setClearButtonEnabled(true);
    // Return adds a name; no button is the default that it would press.
    for (QPushButton* button : {m_cancelButton, m_confirmButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    m_confirmButton->setToolTip(tr("Ctrl+回车"));
    m_storeLabel->setTextFormat(Qt::PlainText);
    m_storeLabel->setWordWrap(true);
    m_storeLabel->setForegroundRole(QPalette::LinkVisited);
    m_storeLabel->hide();

    // Both layouts must exist before layOutChosen and loadCandidates fill them below.
    QScrollArea* chosen = scrollAreaOf(m_chosen);
    chosen->setAccessibleName(tr("已选的资源"));
    QScrollArea* available = scrollAreaOf(m_available);
    available->setAccessibleName(tr("可选的资源"));

    // Not a button box: it would make 确定 the default button that Return presses.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_confirmButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_taskNameLabel);
    layout->addWidget(new QLabel(tr("已选的资源")));
    layout->addWidget(chosen, 1);
    layout->addWidget(m_inputNewResourceEdit);
    layout->addWidget(new QLabel(tr("可选的资源")));
    layout->addWidget(available, 2);
    layout->addWidget(m_storeLabel);
    layout->addLayout(buttons);

    // The signal's new text is the filter, so the candidates narrow with each change of the field.
    connect(m_inputNewResourceEdit, &QLineEdit::textChanged, this, &ResourceChooserDialog::layOutCandidates);
    connect(m_confirmButton, &QPushButton::clicked, this, &ResourceChooserDialog::confirmClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    for (const auto& name : resourceNames(resource))
        m_resources.append(QString::fromStdString(name));
    layOutChosen();
    loadCandidates();
    m_inputNewResourceEdit->setFocus();
}

std::string ResourceChooserDialog::resourceText() const
{
    std::vector<std::string> names;
    for (const QString& name : m_resources)
        names.push_back(name.toStdString());
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function.
    return tarnel::resourceText(names);
}

QStringList ResourceChooserDialog::shownCandidates() const
{
    QStringList shown;
    // The remove button is a QToolButton, so the only QPushButton in an entry is the name's. Its
    // property is read because its text has "&" doubled.
    for (int i = 0; i < m_available->count(); ++i)
        shown.append(m_available->itemAt(i)->widget()->findChild<QPushButton*>()->property("name").toString());
    return shown;
}

void ResourceChooserDialog::newResourceEntered()
{
    // Separators are taken out, not split at: "A，B" is the one name "AB".
    QString name = m_inputNewResourceEdit->text();
    for (const QString& separator : {QStringLiteral(","), QStringLiteral("，"), QStringLiteral("。"),
                                    QStringLiteral("；"), QStringLiteral(";")})
        name.remove(separator);
    // A text of separators alone, such as ",;", ends here and stays in the field.
    if (name.isEmpty())
        return;
    choose(name);
    // Clearing emits textChanged, which lifts the filter from the candidates even when there is no
    // store.
    m_inputNewResourceEdit->clear();
    if (m_candidates) {
        const bool kept = m_candidates->add(name);
        // Reading the store again rewrites the store message, so a failure to add is told only
        // afterwards, or it would be wiped at once.
        loadCandidates();
        if (!kept)
            tellOfStore(tr("资源名称“%1”已选上，但未能存为以后可选的名称：名称库正被其他程序使用。").arg(name));
    }
}

void ResourceChooserDialog::confirmClicked()
{
    // A name still in the field is taken as if Return had been pressed, so confirming does not
    // lose it; an empty field adds nothing.
    newResourceEntered();
    accept();
}

void ResourceChooserDialog::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Tested before plain Return, whose branch below would otherwise catch it as well.
    if (isReturn && event->modifiers() & Qt::ControlModifier) {
        confirmClicked();
        return;
    }
    // Wherever the keyboard is in the chooser, Return enters the typed name and never closes it.
    if (isReturn) {
        newResourceEntered();
        m_inputNewResourceEdit->setFocus();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString ResourceChooserDialog::storeMessage() const
{
    // isHidden() gives the label's own state, so a message set before the dialog is on screen is
    // found too; isVisible() would be false until then.
    return m_storeLabel->isHidden() ? QString() : m_storeLabel->text();
}

void ResourceChooserDialog::tellOfStore(const QString& message)
{
    m_storeLabel->setText(message);
    m_storeLabel->setVisible(!message.isEmpty());
}

void ResourceChooserDialog::candidateClicked(const QString& name)
{
    choose(name);
}

void ResourceChooserDialog::removeResourceClicked(const QString& name)
{
    diag(name.toStdString());
    // Only this task's choice changes; the store goes on offering the name.
    removeAll(m_resources, name);
    layOutChosen();
}

void ResourceChooserDialog::removeCandidateClicked(const QString& name)
{
    diag(name.toStdString());
    if (!m_candidates)
        return;
    // The name goes for every project, with no way back: asked first.
    QMessageBox question(this);
    question.setTextFormat(Qt::PlainText);
    question.setText(tr("从名称库中删除“%1”吗？以后所有项目都不再提供这个名称。").arg(name));
    QPushButton* remove = question.addButton(tr("删除"), QMessageBox::DestructiveRole);
    // Cancel is the default, so a hasty Return deletes nothing. Any way out of the box other than
    // the delete button leaves the store as it was.
    question.setDefaultButton(question.addButton(tr("取消"), QMessageBox::RejectRole));
    question.exec();
    if (question.clickedButton() != remove)
        return;
    // Only the store loses the name: if it is chosen for this task, it stays chosen.
    const bool removed = m_candidates->remove(name);
    loadCandidates();
    if (!removed)
        tellOfStore(tr("未能从名称库中去掉“%1”：名称库正被其他程序使用。").arg(name));
}

void ResourceChooserDialog::choose(const QString& name)
{
    // A name chosen again moves to the end.
    removeAll(m_resources, name);
    m_resources.append(name);
    layOutChosen();
}

void ResourceChooserDialog::loadCandidates()
{
    // Having no store counts as an empty list that was read well, without a message. An empty
    // optional means the names could not be read: the list is then empty too, but the message says
    // why.
    const std::optional<QStringList> kept = m_candidates ? m_candidates->names() : QStringList();
    m_resourceNameCandidates = kept.value_or(QStringList());
    tellOfStore(kept ? QString()
                     : tr("以前输入的资源名称暂时无法读取：名称库正被其他程序使用。下次打开时会再试。"));
    std::sort(m_resourceNameCandidates.begin(), m_resourceNameCandidates.end());
    // The typed text goes on filtering the list just read.
    layOutCandidates(m_inputNewResourceEdit->text());
}

void ResourceChooserDialog::layOutChosen()
{
    m_chosen->clear();
    for (const QString& name : m_resources) {
        auto* label = new QLabel(name);
        label->setTextFormat(Qt::PlainText);
        label->setFrameShape(QFrame::StyledPanel);
        label->setMargin(3);
        // The handler keeps its own copy of the name, since it runs long after the loop's
        // reference is gone.
        m_chosen->addWidget(entry(label, tr("去掉这个资源"), [this, name] { removeResourceClicked(name); }));
    }
}

void ResourceChooserDialog::layOutCandidates(const QString& filter)
{
    m_available->clear();
    for (const QString& name : m_resourceNameCandidates) {
        // Matches anywhere in the name, with case: "an" keeps "Hanna" but not "Anna".
        if (!filter.isEmpty() && !name.contains(filter))
            continue;
        auto* button = new QPushButton(buttonText(name));
        // Push buttons in a dialog are auto-default at first, and a focused one would take Return
        // as a click instead of leaving it to keyPressEvent.
        button->setAutoDefault(false);
        // Keeps the name as it is, for shownCandidates(): R&D has the button text "R&&D".
        button->setProperty("name", name);
        connect(button, &QPushButton::clicked, this, [this, name] { candidateClicked(name); });
        m_available->addWidget(
            entry(button, tr("不再提供这个资源名称"), [this, name] { removeCandidateClicked(name); }));
    }
}

} // namespace tarnel
