#include "ui/palettes/KRVModalPaletteController.h"

#include "platform/ModalLoop.h"
#include "platform/WindowFrameAutosave.h"
#include "ui/palettes/KRVModalPaletteWindow.h"

#include "ui/controls/KRVDrawFrameCell.h"
#include "ui/controls/KRVGetResponderValue.h"
#include "ui/controls/KRVTitleText.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <utility>

namespace {

KRVModalPaletteController::ModalRunner& modalPaletteRunner()
{
    static KRVModalPaletteController::ModalRunner runner;
    return runner;
}

} // namespace

KRVModalPaletteController::KRVModalPaletteController(QString nibName)
    : m_nibName(std::move(nibName))
{
}

KRVModalPaletteController::~KRVModalPaletteController() = default;

KRVModalPaletteController::ModalRunner KRVModalPaletteController::setModalRunner(ModalRunner runner)
{
    return std::exchange(modalPaletteRunner(), std::move(runner));
}

QString KRVModalPaletteController::paletteText(const QString& key)
{
    return KRVTitleText(key);
}

QDialog& KRVModalPaletteController::window()
{
    if (!m_window) {
        QDialog* dialog = makeWindow();
        m_window.reset(dialog);
        dialog->setObjectName(m_nibName);
        dialog->setWindowTitle(paletteText(m_nibName));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
        awakeFromNib(*dialog);
        KRVDrawFrameCell::frameEveryPopUp(*dialog);
        dialog->adjustSize();
        centerWindow(*dialog);
        // Centred the first time; where the user left it after that.
        pf::setFrameAutosaveName(*dialog, m_nibName);
    }
    return *m_window;
}

QDialog* KRVModalPaletteController::makeWindow()
{
    return new KRVModalPaletteWindow<QDialog>(*this);
}

void KRVModalPaletteController::centerWindow(QDialog& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

void KRVModalPaletteController::pressDefaultOnReturnIn(QWidget* field)
{
    field->installEventFilter(this);
}

bool KRVModalPaletteController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            defaultButtonAction();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

long KRVModalPaletteController::runModal()
{
    if (m_running)
        return windowGoneCode;
    QDialog& dialog = window();
    m_code = windowGoneCode;
    m_running = true;
    // Each run starts on the first field, ready to be typed over.
    KRVFocusFirstControl(dialog);
    if (const ModalRunner runner = modalPaletteRunner()) {
        dialog.show();
        runner(*this);
    } else {
        pf::execModal(dialog);
    }
    if (m_running)
        endRun(windowGoneCode);
    return m_code;
}

void KRVModalPaletteController::endRun(long code)
{
    m_code = code;
    m_running = false;
    m_window->done(QDialog::Accepted);
    m_window->hide();
}
