// The document commands' user interface on Qt: message boxes, file dialogs and the window title.
#pragma once

#include "document/DocumentUi.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace tarnel {

// Shows its prompts over `window`; the table's reloads and the recalculation request are handed
// to the main controller through the callbacks.
class QtDocumentUi : public DocumentUi {
public:
    explicit QtDocumentUi(QWidget* window);

    std::function<void()> onTasksWillBeReplaced;
    std::function<void()> onReloadTable;
    std::function<void(std::optional<double>, const Row*)> onRequestRecalculation;

    void alert(std::string_view message, std::string_view detail) override;
    bool confirm(std::string_view message, std::string_view argument) override;
    PanelResult openPanel(std::string_view title, std::string_view extension) override;
    PanelResult savePanel(std::string_view title, std::string_view initialName,
                          std::string_view extension) override;
    void setTitle(std::string_view fileName, std::string_view fileStatus) override;
    void tasksWillBeReplaced() override;
    void reloadTable() override;
    void bringToFront() override;
    void requestRecalculation(std::optional<double> scrollPosition, const Row* focusTask) override;

    // The localised form of a fixed text of the document layer.
    static QString translated(std::string_view text);

private:
    QPointer<QWidget> m_window;
};

} // namespace tarnel
