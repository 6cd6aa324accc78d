/*
 * Asks where pasted shapes should go by means of a dialog with two radio buttons and an OK button,
 * and hands the answer back as a row number. The dialog is built on the first call of window() and
 * kept, so a later run opens with the row last chosen. runModal goes through window() before it
 * touches the button group, because the group exists only once build has run.
 */
#include "ui/panels/KRVRequestLayerAtPastboardPaletteController.h"

#include "platform/ModalLoop.h"
#include "platform/StringTable.h"
#include "platform/WindowFrameAutosave.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString requestLayerText(const char* text)
{
    return pf::StringTable::localizedString(QString::fromUtf8(text),
                                            QStringLiteral("LocalizableMenuName"));
}

} // namespace

KRVRequestLayerAtPastboardPaletteController&
KRVRequestLayerAtPastboardPaletteController::sharedRequestLayerAtPastboardPaletteController()
{
    static KRVRequestLayerAtPastboardPaletteController controller;
    return controller;
}

KRVRequestLayerAtPastboardPaletteController::KRVRequestLayerAtPastboardPaletteController() =
    default;

KRVRequestLayerAtPastboardPaletteController::~KRVRequestLayerAtPastboardPaletteController() {}

QDialog& KRVRequestLayerAtPastboardPaletteController::window()
{
    if (!m_window)
        build();
    return *m_window;
}

void KRVRequestLayerAtPastboardPaletteController::build()
{
    m_window.reset(new QDialog);
    m_window->setObjectName(QStringLiteral("KRVRequestLayerAtPastboard"));
    m_window->setWindowTitle(requestLayerText("Paste"));
    m_window->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(m_window.get());
    m_matrix = new QButtonGroup(m_window.get());
    const char* rows[] = {"Paste on the current layer", "Paste on the layers of the shapes"};
    for (int row = 0; row < 2; ++row) {
        auto* choice = new QRadioButton(requestLayerText(rows[row]), m_window.get());
        // The row index is given as the button's id, so checkedId returns 0 or 1 directly; without
        // an id Qt would assign negative ones.
        m_matrix->addButton(choice, row);
        layout->addWidget(choice);
    }
    // One row is checked from the start and the group is exclusive, so checkedId cannot return -1
    // for no choice, which would look like a cancelled run.
    m_matrix->button(int(currentLayerRow))->setChecked(true);
    m_okButton = new QPushButton(requestLayerText("OK"), m_window.get());
    m_okButton->setDefault(true);
    layout->addWidget(m_okButton, 0, Qt::AlignRight);
    QObject::connect(m_okButton, &QPushButton::clicked, m_window.get(),
                     [this] { m_window->done(QDialog::Accepted); });
    pf::setFrameAutosaveName(*m_window, m_window->objectName());
}

long KRVRequestLayerAtPastboardPaletteController::runModal()
{
    QDialog& dialog = window();
    if (pf::execModal(dialog) != QDialog::Accepted)
        return -1;
    return m_matrix->checkedId();
}
