#include "platform/FilePanel.h"

#include <QApplication>
#include <QFileDialog>

namespace pf {

namespace {

QString fileDialogPanel(const FilePanel& panel)
{
    QWidget* parent = QApplication::activeWindow();
    if (panel.kind == FilePanel::Kind::Save)
        return QFileDialog::getSaveFileName(parent, panel.title, panel.directory,
                                            panel.nameFilters);
    // A dialog of our own rather than the static call: the folder it ends in is wanted even
    // when the user cancels.
    QFileDialog dialog(parent, panel.title, panel.directory, panel.nameFilters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowModality(Qt::ApplicationModal);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    panel.closedDirectory = dialog.directory().absolutePath();
    return chosen ? dialog.selectedFiles().constFirst() : QString();
}

FilePanel::Presenter& filePanelPresenter()
{
    static FilePanel::Presenter presenter;
    return presenter;
}

} // namespace

QString FilePanel::runModal() const
{
    const Presenter& presenter = filePanelPresenter();
    return presenter ? presenter(*this) : fileDialogPanel(*this);
}

FilePanel::Presenter FilePanel::setPresenter(Presenter presenter)
{
    return std::exchange(filePanelPresenter(), std::move(presenter));
}

} // namespace pf
