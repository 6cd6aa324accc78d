#include "app/KRVApplication.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"

#include <QCoreApplication>

QString KRVApplication::name() const
{
    return QStringLiteral("Tralm");
}

QString KRVApplication::version() const
{
    return QCoreApplication::applicationVersion();
}

QVariantList KRVApplication::documents() const
{
    QVariantList documents;
    for (const auto& document : KRVDocumentController::sharedDocumentController().documents())
        documents << pf::objectVariant(document);
    return documents;
}

const pf::PropertyTable& KRVApplication::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVApplication>(pf::KeyValueCoding::staticPropertyTable())
            .readOnly(QStringLiteral("name"), &KRVApplication::name)
            .readOnly(QStringLiteral("version"), &KRVApplication::version)
            .readOnly(QStringLiteral("documents"), &KRVApplication::documents);
    return table;
}
