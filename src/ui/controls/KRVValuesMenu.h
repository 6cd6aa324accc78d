#pragma once

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QWidget>

#include <optional>

class KRVValuesMatrix;
class KRVValuesTextField;

// The preset-values field's list window: built afresh at every showing from the list, placed
// at the field's right edge, its origin entry's row (or the middle row) level with the field's
// middle. The window only shows: it takes no mouse clicks and never the focus.
class KRVValuesMenu {
public:
    explicit KRVValuesMenu(KRVValuesTextField& control) : m_control(&control) {}
    ~KRVValuesMenu();
    KRVValuesMenu(const KRVValuesMenu&) = delete;
    KRVValuesMenu& operator=(const KRVValuesMenu&) = delete;

    KRVValuesTextField* control() const { return m_control; }
    QWidget* popUpWindow() const { return m_popUpWindow; }
    KRVValuesMatrix* matrix() const;

    // Ignores a negative index, one past the last row and a missing window.
    void setSelectedIndex(long index);
    // -1 when nothing is selected or nothing shows.
    long selectedIndex() const;
    std::optional<QString> selectedString() const;

    // A matrix of the entries: texts as they are, numbers in "%g" (the first entry decides
    // which); none for an empty list.
    static KRVValuesMatrix* createMatrixWithList(const QVariantList& list);
    // The borderless window holding the matrix; none for an empty list.
    static QWidget* windowForList(const QVariantList& list);
    void showPopUpWindowWithList(const QVariantList& list, const QString& originString);
    // The field's right edge at half its height, in screen coordinates.
    QPointF popUpWindowOriginPoint() const;
    // The first row whose entry is the string (by value in a number-type field) with the
    // middle of its left edge in atOrigin, or -1 with the middle row's point.
    long indexAtString(const QString& string, QPointF& atOrigin) const;
    void closePopUpWindow(KRVValuesTextField& field);

private:
    KRVValuesTextField* m_control;
    QPointer<QWidget> m_popUpWindow;
};
