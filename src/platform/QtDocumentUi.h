// The document commands' user interface on Qt: message boxes, file dialogs, the window title and
// the progress of long commands.
#pragma once

#include "document/DocumentUi.h"

#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include <memory>

namespace tarnel {

// Shows its prompts over `window`.
class QtDocumentUi : public DocumentUi {
public:
    explicit QtDocumentUi(QWidget* window);

    void alert(PromptText message, std::string_view detail) override;
    bool confirm(PromptText message, std::string_view argument) override;
    void showList(PromptText message, const std::vector<std::string>& lines) override;
    FileChoice chooseFileToOpen(PromptText title, std::string_view extension) override;
    FileChoice chooseFileToSave(PromptText title, std::string_view initialName,
                          std::string_view extension) override;
    void setTitle(std::string_view fileName, std::string_view fileStatus) override;
    void bringToFront() override;
    bool showProgress(PromptText title, double done) override;

    // Where the file dialogs start (the folder of the plan last opened or saved), and the
    // folders of the recent plans, which their history offers.
    void setFolders(const QString& start, const QStringList& recent)
    {
        m_startFolder = start;
        m_recentFolders = recent;
    }

    // The localised form of a fixed text of the document layer.
    static QString translated(PromptText text);

private:
    QPointer<QWidget> m_window;
    QString m_startFolder;
    QStringList m_recentFolders;
    std::unique_ptr<QProgressDialog> m_progress;
};

// Shows the window over every other window and gives it the keyboard.
void showInFront(QWidget& window);

} // namespace tarnel
