/*
 * Keeps one table from class name to three functions: read from a positional array, add to the
 * keyed classes, make a new manager. The functions are templates instantiated per manager class,
 * so the static members a class offers decide at compile time what they do. The table is filled on
 * the first lookup and not changed afterwards; the three public functions at the end just read it.
 */
#include "resources/KRVManagerClasses.h"

#include "exchange/sxf/KRVCompositeCurveManager.h"
#include "platform/Coding.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVFontManager.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVManager.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVStyleManager.h"
#include "resources/KRVSymbolManager.h"
#include "resources/KRVValuesInAdvanceManager.h"

#include <QHash>

#include <functional>

namespace {

struct ManagerClass {
    KRVManagerReader reader = nullptr;
    std::function<void(pf::CodingClasses&)> addCodingClasses;
    std::shared_ptr<KRVManager> (*make)() = nullptr;
};

template <class M> std::shared_ptr<KRVManager> makeManager()
{
    // A class without a static make() needs no stub: the requires test picks the branch while
    // compiling, and the other branch then needs a public default constructor.
    if constexpr (requires { M::make(); })
        return M::make();
    else
        return std::make_shared<M>();
}

// Gives readers of different manager classes one common signature, so that they fit the plain
// function pointer type KRVManagerReader.
template <class M>
std::shared_ptr<KRVManager> readManager(const QVariantList& array,
                                        const std::shared_ptr<KRVGeneralManager>& general,
                                        QString& error)
{
    return M::unArchiveManagerFromArray(array, general, error);
}

template <class M> void addCodingClassesOf(pf::CodingClasses& classes)
{
    if constexpr (requires { M::make(); })
        classes.add(M::className(), [] { return M::make(); });
    else
        classes.add<M>(M::className());
    if constexpr (requires { M::addItemCodingClasses(classes); })
        M::addItemCodingClasses(classes);
}

template <class M> std::pair<QString, ManagerClass> entry()
{
    return {M::className(), ManagerClass{&readManager<M>, &addCodingClassesOf<M>, &makeManager<M>}};
}

const QHash<QString, ManagerClass>& managerClasses()
{
    // The class name is the key, so two classes answering the same name would leave a single
    // entry.
    static const QHash<QString, ManagerClass> classes = {
        entry<KRVColorManager>(), entry<KRVLineWidthManager>(), entry<KRVDashManager>(),
        entry<KRVLayerManager>(), entry<KRVSectionManager>(),   entry<KRVSymbolManager>(),
        entry<KRVHatchManager>(), entry<KRVPartItemManager>(),  entry<KRVValuesInAdvanceManager>(),
        entry<KRVStyleManager>(), entry<KRVFontManager>(),      entry<KRVCompositeCurveManager>(),
    };
    return classes;
}

} // namespace

KRVManagerReader KRVManagerReaderForClassName(const QString& className)
{
    const auto it = managerClasses().constFind(className);
    return it == managerClasses().constEnd() ? nullptr : it->reader;
}

std::shared_ptr<KRVManager> KRVMakeManagerForClassName(const QString& className)
{
    const auto it = managerClasses().constFind(className);
    return it == managerClasses().constEnd() ? nullptr : it->make();
}

void KRVAddManagerCodingClasses(pf::CodingClasses& classes)
{
    // QHash iterates in no fixed order, so the registrations must not depend on one another.
    for (const ManagerClass& managerClass : managerClasses())
        managerClass.addCodingClasses(classes);
}
