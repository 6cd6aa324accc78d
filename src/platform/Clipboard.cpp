/*
 * Remembers the data object this application last put on the clipboard and compares it with what
 * the clipboard holds now. Withdrawal goes ahead only when the two are the same object.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

namespace pf {

namespace {

// The clipboard deletes the data it owns once something else is put there, which clears
// this pointer.
QPointer<QMimeData>& ownClipboardData()
{
    static QPointer<QMimeData> data;
    return data;
}

QClipboard* applicationClipboard()
{
    // The cast also fails for a plain QCoreApplication, so a program without a GUI gets null here.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

} // namespace

const QMimeData* clipboardData()
{
    QClipboard* clipboard = applicationClipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

void setOwnClipboardData(QMimeData* data)
{
    QClipboard* clipboard = applicationClipboard();
    if (!clipboard) {
        // The caller has given the data up in either case, so without a clipboard it is deleted
        // here.
        delete data;
        return;
    }
    clipboard->setMimeData(data);
    ownClipboardData() = data;
}

bool clipboardHoldsOwnData()
{
    QClipboard* clipboard = applicationClipboard();
    const QMimeData* own = ownClipboardData().data();
    return clipboard && own && clipboard->mimeData() == own;
}

void clearOwnClipboardData()
{
    if (clipboardHoldsOwnData()) {
        applicationClipboard()->clear();
        ownClipboardData() = nullptr;
    }
}

} // namespace pf
