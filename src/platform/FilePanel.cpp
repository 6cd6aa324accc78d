#include "platform/FilePanel.h"

#include "platform/ModalLoop.h"
#include "platform/SaveTypeFollowsName.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace pf {

namespace {

QString fileDialogPanel(const FilePanel& panel)
{
    QWidget* parent = QApplication::activeWindow();
    if (panel.kind == FilePanel::Kind::Save) {
        QFileDialog dialog(parent, panel.title, QString(), panel.nameFilters);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setWindowModality(Qt::ApplicationModal);
        // The suggested file's folder and name, its kind shown by its extension.
        const QFileInfo suggested(panel.directory);
        if (!panel.directory.isEmpty()) {
            if (suggested.isDir()) {
                dialog.setDirectory(panel.directory);
            } else {
                if (!suggested.path().isEmpty() && suggested.path() != QLatin1String("."))
                    dialog.setDirectory(suggested.path());
                dialog.selectFile(suggested.fileName());
            }
        }
        for (const QString& filter : dialog.nameFilters()) {
            if (!suggested.suffix().isEmpty() &&
                filter.contains(QStringLiteral("*.") + suggested.suffix(), Qt::CaseInsensitive)) {
                dialog.selectNameFilter(filter);
                break;
            }
        }
        linkSaveTypeToName(dialog);
        return execModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().constFirst()
                   : QString();
    }
    // A dialog of our own rather than the static call: the folder it ends in is wanted even
    // when the user cancels.
    QFileDialog dialog(parent, panel.title, panel.directory, panel.nameFilters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowModality(Qt::ApplicationModal);
    const bool chosen = execModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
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
