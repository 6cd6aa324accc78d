#pragma once

#include <QString>
#include <QVariantList>

#include <memory>

class KRVGeneralManager;
class KRVManager;
namespace pf {
class CodingClasses;
}

// The resource manager classes this program builds, found by the class name that
// opens each manager's positional archive array or names it in a keyed archive.
//
// A manager class is listed in KRVManagerClasses.cpp (one entry<M>() line) with
// its positional reader (see KRVManager for its form) and its keyed factory, which
// is M::make() when the class has one, else the default constructor. A
// manager class whose items have keyed forms of their own lists them with
//     static void addItemCodingClasses(pf::CodingClasses& classes);
// which is called when the keyed classes are gathered. A name that is not listed
// is no manager class here: the general manager's reader passes its element over.
using KRVManagerReader = std::shared_ptr<KRVManager> (*)(
    const QVariantList& array, const std::shared_ptr<KRVGeneralManager>& general, QString& error);

// nullptr for a name that is not listed.
KRVManagerReader KRVManagerReaderForClassName(const QString& className);

// A new manager of the listed class, as its default constructor (or make()) gives it,
// belonging to no general manager; nullptr for a name that is not listed.
std::shared_ptr<KRVManager> KRVMakeManagerForClassName(const QString& className);

// Adds every listed manager class and its item classes to the allow-list of a
// keyed unarchiver.
void KRVAddManagerCodingClasses(pf::CodingClasses& classes);
