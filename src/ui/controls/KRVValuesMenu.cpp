/*
 * Builds a small top-level window around a list of entries, places it beside the field and tracks
 * the highlighted row. The matrix inside the window holds the selection, so index and string
 * queries go through it and answer "none" once the window is gone. Showing replaces an earlier
 * window, and closing first tells the field, then drops the window.
 */
#include "ui/controls/KRVValuesMenu.h"

#include "platform/NumberText.h"
#include "scripting/KRVScriptConversions.h"
#include "ui/controls/KRVValuesMatrix.h"
#include "ui/controls/KRVValuesTextField.h"

#include <QVBoxLayout>

#include <cmath>

namespace {

QStringList titlesOfList(const QVariantList& list)
{
    QStringList titles;
    // The first entry sets the reading for the whole list, so the list must not be empty. Entries
    // that are neither text nor number still get a blank title, which keeps rows and entries
    // aligned.
    const bool strings = list.front().typeId() == QMetaType::QString;
    const bool numbers = KRVIsNumberValue(list.front());
    for (const QVariant& entry : list) {
        if (strings)
            titles.append(entry.toString());
        else if (numbers)
            titles.append(pf::formatGeneral(entry.toDouble()));
        else
            titles.append(QString());
    }
    return titles;
}

} // namespace

KRVValuesMenu::~KRVValuesMenu()
{
    // The window has no parent to delete it. The QPointer turns null if it has already gone, and
    // deleting null does nothing.
    delete m_popUpWindow;
}

KRVValuesMatrix* KRVValuesMenu::matrix() const
{
    return m_popUpWindow ? m_popUpWindow->findChild<KRVValuesMatrix*>() : nullptr;
}

void KRVValuesMenu::setSelectedIndex(long index)
{
    KRVValuesMatrix* list = matrix();
    // An index out of range leaves the selection alone, so stepping past either end stays on the
    // last valid row.
    if (index < 0 || !list || index > list->numberOfRows() - 1)
        return;
    list->selectRow(index);
}

long KRVValuesMenu::selectedIndex() const
{
    const KRVValuesMatrix* list = matrix();
    return list ? list->selectedRow() : -1;
}

std::optional<QString> KRVValuesMenu::selectedString() const
{
    const KRVValuesMatrix* list = matrix();
    if (!list || list->selectedRow() < 0)
        return std::nullopt;
    return list->cellAtRow(list->selectedRow()).title();
}

KRVValuesMatrix* KRVValuesMenu::createMatrixWithList(const QVariantList& list)
{
    if (list.isEmpty())
        return nullptr;
    QFont font(QStringLiteral("Osaka"));
    font.setPixelSize(14);
    return new KRVValuesMatrix(titlesOfList(list), font);
}

QWidget* KRVValuesMenu::windowForList(const QVariantList& list)
{
    KRVValuesMatrix* matrix = createMatrixWithList(list);
    if (!matrix)
        return nullptr;
    // A display only: above the palettes, never active, and the mouse reaches what lies
    // beneath it.
    auto* window =
        new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                 Qt::WindowDoesNotAcceptFocus);
    // The field must keep the focus while the list shows, because its wheel handler steps only
    // when focused.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setFocusPolicy(Qt::NoFocus);
    window->setObjectName(QStringLiteral("valuesMenu"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the matrix to the installed layout makes it a child of the window, which then owns it
    // and lets matrix() find it.
    layout->addWidget(matrix);
    window->setFixedSize(matrix->size());
    return window;
}

void KRVValuesMenu::showPopUpWindowWithList(const QVariantList& list, const QString& originString)
{
    if (list.isEmpty())
        return;
    QWidget* window = windowForList(list);
    if (!window)
        return;
    delete m_popUpWindow;
    // Set before the searches below, since indexAtString reads the rows through this pointer.
    m_popUpWindow = window;
    QPointF topLeft = popUpWindowOriginPoint();
    if (!originString.isEmpty()) {
        QPointF rowMiddle;
        indexAtString(originString, rowMiddle);
        // Moves the window up until the origin row's middle meets the field's middle: for row 2
        // with rows 18 high, by 2 * 21 + 9 = 51. Without an origin string the window's top edge
        // sits there instead.
        topLeft.ry() -= rowMiddle.y();
    }
    QPointF ignored;
    const long index = m_control ? indexAtString(m_control->text(), ignored) : -1;
    // The highlight starts on the field's current text, or on the first row if the list lacks it.
    setSelectedIndex(index < 0 ? 0 : index);
    window->move(QPoint(static_cast<int>(std::lround(topLeft.x())),
                        static_cast<int>(std::lround(topLeft.y()))));
    window->show();
}

QPointF KRVValuesMenu::popUpWindowOriginPoint() const
{
    if (!m_control)
        return {};
    return m_control->mapToGlobal(QPointF(m_control->width(), m_control->height() * 0.5));
}

long KRVValuesMenu::indexAtString(const QString& string, QPointF& atOrigin) const
{
    const KRVValuesMatrix* list = matrix();
    if (!list)
        return -1;
    const bool byValue = m_control && m_control->isNumberType();
    const double value = pf::doubleValue(string);
    long found = -1;
    for (long row = 0; row < list->numberOfRows() && found < 0; ++row) {
        const QString& title = list->cellAtRow(row).title();
        // The loop stops at the first match, so among duplicates the topmost row wins.
        if (byValue ? pf::doubleValue(title) == value : title == string)
            found = row;
    }
    const long row = found >= 0 ? found : list->numberOfRows() / 2;
    const QRectF frame = list->cellFrameAtRow(row);
    atOrigin = QPointF(frame.x(), frame.y() + frame.height() * 0.5);
    return found;
}

void KRVValuesMenu::closePopUpWindow(KRVValuesTextField& field)
{
    // Runs even when no window exists, so the field's showing flag is reset after an empty list
    // too.
    field.afterPopUpWindowClose();
    if (m_popUpWindow) {
        m_popUpWindow->hide();
        m_popUpWindow->deleteLater();
    }
    m_popUpWindow = nullptr;
}
