#include "app/KRVApplication.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "commands/core/KRVPanelManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientManager.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVTableForScriptController.h"
#include "ui/panels/KRVGradientPanelController.h"

#include <QCoreApplication>

namespace {

const QString documentsKey = QStringLiteral("documents");
const QString gradientsKey = QStringLiteral("gradients");

KRVGradientManager& gradientManager()
{
    return KRVAppDelegate::sharedAppDelegate().gradientManager();
}

std::vector<std::shared_ptr<KRVDocument>> orderedDocuments()
{
    return KRVDocumentController::sharedDocumentController().orderedDocuments();
}

QVariant gradientVariant(const std::shared_ptr<KRVGradient>& gradient)
{
    return pf::objectVariant(gradient);
}

} // namespace

KRVApplication::KRVApplication()
{
    static const bool registered = [] {
        registerScriptCommandHandlers();
        return true;
    }();
    Q_UNUSED(registered);
}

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
    for (const auto& document : orderedDocuments())
        documents << pf::objectVariant(document);
    return documents;
}

QVariantList KRVApplication::gradients() const
{
    QVariantList gradients;
    for (const auto& gradient : gradientManager().items())
        gradients << gradientVariant(gradient);
    return gradients;
}

std::shared_ptr<KRVDocument> KRVApplication::scriptingCurrentDocument() const
{
    return KRVApplicationCurrentDocument();
}

long KRVApplication::scriptingReturnCode() const
{
    return KRVTableForScriptController::returnCode();
}

QVariant KRVApplication::valueAtIndex(long index, const QString& key) const
{
    if (key == documentsKey) {
        const auto documents = orderedDocuments();
        if (index >= 0 && index < long(documents.size()))
            return pf::objectVariant(documents[std::size_t(index)]);
    } else if (key == gradientsKey) {
        if (index >= 0 && index < gradientManager().items().size())
            return gradientVariant(gradientManager().gradientAtIndex(index));
    }
    return QVariant();
}

QVariant KRVApplication::valueWithName(const QString& name, const QString& key) const
{
    if (key != documentsKey)
        return QVariant();
    const bool wholeName = name.contains(QLatin1Char('.'));
    for (const auto& document : orderedDocuments()) {
        const QString shown = document->displayName();
        if ((wholeName ? shown : KRVRemoveExtension(shown)) == name)
            return pf::objectVariant(document);
    }
    return QVariant();
}

QVariant KRVApplication::valueWithUniqueID(const QString& uniqueID, const QString& key) const
{
    if (key == documentsKey) {
        for (const auto& document : orderedDocuments())
            if (document->uniqueID() == uniqueID)
                return pf::objectVariant(document);
    } else if (key == gradientsKey) {
        for (const auto& gradient : gradientManager().items())
            if (gradient->uniqueID() == uniqueID)
                return gradientVariant(gradient);
    }
    return QVariant();
}

long KRVApplication::countOfValues(const QString& key) const
{
    if (key == documentsKey)
        return long(orderedDocuments().size());
    if (key == gradientsKey)
        return long(gradientManager().items().size());
    return 0;
}

std::shared_ptr<pf::KeyValueCoding>
KRVApplication::newScriptingObjectOfClass(const QString& className, const QString&, const QVariant&,
                                          const QVariantMap& properties)
{
    if (className != QLatin1String("gradient"))
        return nullptr;
    // A gradient starts without stops: a script makes them as its elements.
    auto gradient = std::make_shared<KRVGradient>();
    gradient->setValues({});
    gradient->setGradient(std::nullopt);
    gradient->setContainerProperty(gradientsKey);
    gradient->setManager(&gradientManager());
    gradient->setScriptingProperties(properties);
    return gradient;
}

void KRVApplication::insertValue(const QVariant& value, const QString& key)
{
    if (key == documentsKey) {
        KRVDocumentController::sharedDocumentController().addDocument(
            pf::objectFromVariant<KRVDocument>(value));
        return;
    }
    if (key != gradientsKey)
        return;
    const auto gradient = pf::objectFromVariant<KRVGradient>(value);
    // The panel flag is set while the panel is closed: the next show command opens it.
    if (KRVAppDelegate::sharedAppDelegate().panelManager().isShowGradientPanel())
        gradientManager().addGradient(gradient);
    else
        KRVGradientPanelController::sharedGradientPanelController().addGradient(gradient);
}

void KRVApplication::insertValueAtIndex(const QVariant& value, long index, const QString& key)
{
    if (key == gradientsKey)
        gradientManager().insertGradient(pf::objectFromVariant<KRVGradient>(value), index);
}

void KRVApplication::removeValueAtIndex(long index, const QString& key)
{
    if (key == gradientsKey)
        gradientManager().removeGradientAtIndex(index);
}

bool KRVApplication::answersInvalidIndex(const QString& key) const
{
    return key == documentsKey || key == gradientsKey;
}

void KRVApplication::handleSaveScriptCommand(KRVScriptCommand&) {}

const pf::PropertyTable& KRVApplication::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVApplication>(pf::KeyValueCoding::staticPropertyTable())
            .readOnly(QStringLiteral("name"), &KRVApplication::name)
            .readOnly(QStringLiteral("version"), &KRVApplication::version)
            .readOnly(documentsKey, &KRVApplication::documents)
            .readOnly(gradientsKey, &KRVApplication::gradients)
            .readOnly(QStringLiteral("scriptingCurrentDocument"),
                      &KRVApplication::scriptingCurrentDocument)
            .readOnly(QStringLiteral("scriptingReturnCode"), &KRVApplication::scriptingReturnCode);
    return table;
}
