#include "annotations/KRVSetNilValueInDimension.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Long enough for the binding to finish with the field before it is put back.
constexpr int dimensionNilRestoreDelayMs = 10;

} // namespace

void KRVRestoreClearedDimensionField(const QString& key,
                                     void (KRVSetNilValueInDimension::*restore)(const QString&))
{
    QApplication::beep();
    QWidget* window = QApplication::activeWindow();
    if (!dynamic_cast<KRVSetNilValueInDimension*>(window))
        return;
    QTimer::singleShot(
        dimensionNilRestoreDelayMs, window, [palette = QPointer<QWidget>(window), key, restore] {
            if (auto* hook = dynamic_cast<KRVSetNilValueInDimension*>(palette.data()))
                (hook->*restore)(key);
        });
}
