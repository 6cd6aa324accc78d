#pragma once

#include "platform/UserDefaults.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>

class KRVGeneralManager;
class KRVGradient;

// The application-wide list of gradients the user keeps for filling shapes. It belongs to no
// document: the application delegate makes one, fills it from the user default "gradients"
// and writes it back there at termination. Every gradient read from a stored form is given
// this manager as its manager. The manager posts no notifications.
class KRVGradientManager {
public:
    // An empty list, current index 0.
    KRVGradientManager();
    ~KRVGradientManager();
    KRVGradientManager(const KRVGradientManager&) = delete;
    KRVGradientManager& operator=(const KRVGradientManager&) = delete;

    // "KRVGradientManager": element 0 of the stored form.
    static QString className() { return QStringLiteral("KRVGradientManager"); }
    // The value of the user default "gradients" when the user has stored none: one
    // gradient, black at 0 to white at 1, linear at angle 0, current index 0. It reads back
    // equal to KRVGradient::make().
    static QVariantList registeredDefaultGradients();

    const QList<std::shared_ptr<KRVGradient>>& items() const { return m_items; }
    // The general manager of the application's current document; none without one.
    std::shared_ptr<KRVGeneralManager> general() const;

    // Null gradients and indexes out of range are ignored. Inserting and removing keep the
    // current index on the same gradient (removing the current one makes the one before it
    // current, −1 before the first); moving keeps it on the same gradient too.
    void addGradient(std::shared_ptr<KRVGradient> gradient);
    void insertGradient(std::shared_ptr<KRVGradient> gradient, long index);
    void removeGradientAtIndex(long index);
    void moveGradientAtIndex(long from, long to);

    long currentIndex() const { return m_currentIndex; }
    // Taken when −1 ≤ index < count.
    void setCurrentIndex(long index);
    // The index must be valid.
    const std::shared_ptr<KRVGradient>& gradientAtIndex(long index) const;
    // By identity; KRVNotFound when absent.
    long indexOfGradient(const std::shared_ptr<KRVGradient>& gradient) const;
    // The first gradient whose SVG name is the name; none.
    std::shared_ptr<KRVGradient> gradientFromName(const QString& name) const;

    // The user default "gradients" (the name is not used): read when it is an array; written
    // with the stored form.
    void setUpGradientManagerFromPlistName(
        const QString& name, pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults());
    void recordGradientManagerToPlistName(
        const QString& name,
        pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults()) const;

    // ["KRVGradientManager", [gradient arrays], current index as an 8-bit signed number].
    QVariantList arrayOfArchiveManager() const;
    // Appends the gradients of element 1 (elements that are no arrays are passed over) after
    // those held and sets the current index, unchecked, to element 2 as an 8-bit signed
    // value. Without element 1 nothing changes.
    void setUpGradientManagerFromArray(const QVariantList& array);

private:
    QList<std::shared_ptr<KRVGradient>> m_items;
    long m_currentIndex = 0;
};
