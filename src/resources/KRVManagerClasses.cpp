#include "resources/KRVManagerClasses.h"

#include "resources/KRVColorManager.h"
#include "resources/KRVManager.h"

#include <QHash>

namespace {

template <class M>
std::shared_ptr<KRVManager> readManager(const QVariantList& array,
                                        const std::shared_ptr<KRVGeneralManager>& general,
                                        QString& error)
{
    return M::unArchiveManagerFromArray(array, general, error);
}

template <class M> std::pair<QString, KRVManagerReader> entry()
{
    return {M::className(), &readManager<M>};
}

const QHash<QString, KRVManagerReader>& managerReaders()
{
    static const QHash<QString, KRVManagerReader> readers = {
        entry<KRVColorManager>(),
    };
    return readers;
}

} // namespace

KRVManagerReader KRVManagerReaderForClassName(const QString& className)
{
    return managerReaders().value(className, nullptr);
}
