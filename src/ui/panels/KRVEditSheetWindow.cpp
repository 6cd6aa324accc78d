#include "ui/panels/KRVEditSheetWindow.h"

#include "platform/WindowFrameAutosave.h"
#include "ui/controls/KRVGetResponderValue.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

KRVEditSheetWindow::KRVEditSheetWindow(QString title) : m_title(std::move(title)) {}

KRVEditSheetWindow::~KRVEditSheetWindow() = default;

QDialog& KRVEditSheetWindow::window()
{
    if (!m_window)
        build();
    return *m_window;
}

QWidget& KRVEditSheetWindow::contentArea()
{
    window();
    return *m_contentArea;
}

void KRVEditSheetWindow::setFrameAutosaveName(const QString& name)
{
    window().setObjectName(name);
    pf::setFrameAutosaveName(*m_window, name, pf::KeptFrame::Size);
}

void KRVEditSheetWindow::build()
{
    m_window.reset(new QDialog);
    m_window->setWindowTitle(m_title);
    m_contentArea = new QWidget(m_window.get());
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, m_window.get());
    QObject::connect(buttons, &QDialogButtonBox::accepted, m_window.get(),
                     [this] { buttonAction(true); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, m_window.get(),
                     [this] { buttonAction(false); });
    // Escape and the window's close button cancel.
    QObject::connect(m_window.get(), &QDialog::rejected, m_window.get(),
                     [this] { buttonAction(false); });
    auto* layout = new QVBoxLayout(m_window.get());
    layout->addWidget(m_contentArea, 1);
    layout->addWidget(buttons);
}

void KRVEditSheetWindow::beginSheet(QWidget* parent, std::function<void(int)> didEnd)
{
    QDialog& sheet = window();
    m_didEnd = std::move(didEnd);
    QWidget* owner = parent ? parent->window() : nullptr;
    if (sheet.parentWidget() != owner) {
        sheet.setParent(owner, sheet.windowFlags() | Qt::Sheet);
        // The editor keeps plain pointers to its controls: a document window closing must
        // not take them along. Its destroyed() comes before its children go.
        QObject::disconnect(m_ownerGone);
        if (owner)
            m_ownerGone = QObject::connect(owner, &QObject::destroyed, &sheet,
                                           [this] { ownerWindowWillGo(); });
    }
    sheet.open();
    // The keyboard starts in the editor's own controls, not on OK: Return still ends the
    // sheet through the default button.
    for (QWidget* next = sheet.nextInFocusChain(); next != &sheet; next = next->nextInFocusChain())
        if (m_contentArea->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) &&
            next->isVisibleTo(&sheet) && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            break;
        }
}

void KRVEditSheetWindow::ownerWindowWillGo()
{
    QObject::disconnect(m_ownerGone);
    m_window->setParent(nullptr, m_window->windowFlags());
    buttonAction(false);
}

void KRVEditSheetWindow::endSheet(int returnCode)
{
    if (!m_didEnd)
        return;
    // Taken first: the handler may begin the next sheet.
    const std::function<void(int)> didEnd = std::move(m_didEnd);
    m_didEnd = nullptr;
    didEnd(returnCode);
}

void KRVEditSheetWindow::buttonAction(bool ok)
{
    if (!m_didEnd)
        return;
    // A value still being typed counts; a field refusing its text keeps the sheet open.
    if (ok && (!KRVEndEditingInWindow(window()) || !acceptEditProperties()))
        return;
    if (ok)
        applyEditProperties();
    else
        discardEditProperties();
    endSheet(ok ? 1 : -1);
}

void KRVEditSheetWindow::orderOut()
{
    if (m_window)
        m_window->hide();
}

QPushButton* KRVEditSheetWindow::sheetButton(const QString& name, const QString& title,
                                             QWidget* parent)
{
    auto* made = new QPushButton(title, parent);
    made->setObjectName(name);
    made->setAutoDefault(false);
    return made;
}
