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
    return QFileDialog::getOpenFileName(parent, panel.title, panel.directory, panel.nameFilters);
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
