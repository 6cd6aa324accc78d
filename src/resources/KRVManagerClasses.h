#pragma once

#include <QString>
#include <QVariantList>

#include <memory>

class KRVGeneralManager;
class KRVManager;

// The resource manager classes this program builds, found by the class name that
// opens each manager's archive array.
//
// A manager class is listed in KRVManagerClasses.cpp with its archive reader (see
// KRVManager for the reader's form); a name that is not listed is no manager
// class here, and the general manager's reader skips its element.
using KRVManagerReader = std::shared_ptr<KRVManager> (*)(
    const QVariantList& array, const std::shared_ptr<KRVGeneralManager>& general, QString& error);

// nullptr for a name that is not listed.
KRVManagerReader KRVManagerReaderForClassName(const QString& className);
