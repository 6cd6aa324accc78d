#pragma once

#include "platform/Coding.h"

#include <QString>
#include <QVariantList>

#include <memory>

class KRVGeneralManager;
namespace pf {
class UndoManager;
}

// What every resource manager of a document offers its general manager.
//
// A manager is made empty (or with its built-in contents) by its default
// constructor, belongs to one general manager, which holds it in its managers
// dictionary under the manager's class name, and refers back to it weakly.
//
// Positional archive: arrayOfArchiveManager() writes the manager's array, whose
// element 0 is always managerClassName(). Each manager class M also offers
//     static std::shared_ptr<M> unArchiveManagerFromArray(
//         const QVariantList& array, const std::shared_ptr<KRVGeneralManager>& general,
//         QString& error);
// which makes the manager, sets its owner and registers it with the general
// manager (registerWithGeneral) before it reads its items, so that the items can
// reach the sibling managers read before it; it answers nullptr and an error for
// input it cannot read. KRVManagerClasses lists these readers by class name.
//
// Keyed archive: encodeWithCoder / initWithCoder of pf::Coding, under the class
// name. The keyed reader starts from the default constructor and sets the owner
// from the archive; a manager decoded so does not register itself, since the
// general manager decodes its whole dictionary.
class KRVManager : public pf::Coding, public std::enable_shared_from_this<KRVManager> {
public:
    ~KRVManager() override;
    KRVManager(const KRVManager&) = delete;
    KRVManager& operator=(const KRVManager&) = delete;

    // "KRVColorManager": the key in the managers dictionary and element 0 of
    // the archive array.
    virtual QString managerClassName() const = 0;
    QString classNameForCoder() const final { return managerClassName(); }

    // Not const: writing may first bring the manager's lists up to date.
    virtual QVariantList arrayOfArchiveManager() = 0;

    std::shared_ptr<KRVGeneralManager> general() const { return m_general.lock(); }
    void setGeneral(const std::shared_ptr<KRVGeneralManager>& general) { m_general = general; }
    // The undo manager of the manager's document (manager → general manager → document);
    // nullptr while the manager belongs to no document.
    pf::UndoManager* undoManager() const;

protected:
    KRVManager();

    // Sets the owner and puts this manager into the owner's dictionary under its
    // class name, replacing the manager held there.
    void registerWithGeneral(const std::shared_ptr<KRVGeneralManager>& general);

private:
    std::weak_ptr<KRVGeneralManager> m_general;
};
