// The resource chooser: the names chosen for one task, an input for a new name that also filters,
// and the names ever entered on this computer as candidates.
#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarnel {

class FlowLayout;

// Canonically equivalent spellings of a name are the same name.
bool sameResourceName(const QString& a, const QString& b);

// Where the names entered on this computer are kept between runs. Each operation says whether
// the store could do it: another program may hold it for a while.
class ResourceNameCandidates {
public:
    virtual ~ResourceNameCandidates() = default;
    // None when the names cannot be read.
    virtual std::optional<QStringList> names() const = 0;
    // Adds a name unless the same one is kept already.
    virtual bool add(const QString& name) = 0;
    // Forgets the first kept name that is the same as this one.
    virtual bool remove(const QString& name) = 0;
};

class ResourceChooserDialog : public QDialog {
    Q_OBJECT

public:
    // For a task of this name and resource text; the candidates may be none (no store).
    ResourceChooserDialog(std::string_view taskName, std::string_view resource,
                     ResourceNameCandidates* candidates, QWidget* parent = nullptr);

    // The chosen names as a resource text.
    std::string resourceText() const;
    const QStringList& resources() const { return m_resources; }
    QStringList shownCandidates() const;

    // The user's steps, as the controls run them. Return in the chooser enters the typed name
    // and keeps it open; confirming enters a name still typed before it closes.
    void newResourceEntered();
    void confirmClicked();
    void candidateClicked(const QString& name);
    void removeResourceClicked(const QString& name);
    void removeCandidateClicked(const QString& name);
    QLineEdit& inputNewResourceEdit() { return *m_inputNewResourceEdit; }
    QPushButton& confirmButton() { return *m_confirmButton; }
    // What the chooser says of the store, or nothing while all is well.
    QString storeMessage() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ResourceNameCandidates* m_candidates;
    QStringList m_resources;
    QStringList m_resourceNameCandidates;
    QLabel* m_taskNameLabel;
    QLineEdit* m_inputNewResourceEdit;
    FlowLayout* m_chosen;
    FlowLayout* m_available;
    QPushButton* m_cancelButton;
    QPushButton* m_confirmButton;
    QLabel* m_storeLabel;

    void choose(const QString& name);
    void loadCandidates();
    void tellOfStore(const QString& message);
    void layOutChosen();
    void layOutCandidates(const QString& filter);
};

} // namespace tarnel
