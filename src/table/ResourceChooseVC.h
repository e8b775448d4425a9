// The resource chooser: the names chosen for one task, an input for a new name that also filters,
// and the names ever entered on this computer as candidates.
#pragma once

#include <QDialog>
#include <QStringList>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarnel {

class FlowLayout;

// Canonically equivalent spellings of a name are the same name.
bool sameResourceName(const QString& a, const QString& b);

// Where the names entered on this computer are kept between runs.
class ResourceNameCandidates {
public:
    virtual ~ResourceNameCandidates() = default;
    virtual QStringList names() const = 0;
    // Adds a name unless the same one is kept already.
    virtual void add(const QString& name) = 0;
    // Forgets the first kept name that is the same as this one.
    virtual void remove(const QString& name) = 0;
};

class ResourceChooseVC : public QDialog {
    Q_OBJECT

public:
    // For a task of this name and resource text; the candidates may be none (no store).
    ResourceChooseVC(const std::string& taskName, const std::string& resource,
                     ResourceNameCandidates* candidates, QWidget* parent = nullptr);

    // The chosen names as a resource text.
    std::string resourceText() const;
    const QStringList& resources() const { return m_resources; }
    QStringList shownCandidates() const;

    // The user's steps, as the controls run them.
    void txtInputNewResourceEntered();
    void clickedResourceCandidateName(const QString& name);
    void clickedRemoveResource(const QString& name);
    void clickedRemoveResourceCandidate(const QString& name);
    QLineEdit& txtInputNewResource() { return *m_txtInputNewResource; }

private:
    ResourceNameCandidates* m_candidates;
    QStringList m_resources;
    QStringList m_resourceNameCandidates;
    QLabel* m_labTaskName;
    QLineEdit* m_txtInputNewResource;
    FlowLayout* m_chosen;
    FlowLayout* m_available;
    QPushButton* m_btnCancel;
    QPushButton* m_btnConfirm;

    void choose(const QString& name);
    void loadCandidates();
    void layOutChosen();
    void layOutCandidates(const QString& filter);
};

} // namespace tarnel
