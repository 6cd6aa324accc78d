#pragma once

#include "app/ScriptingSupport.h"
#include "app/WindowedDocument.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptDefinition.h"
#include "shapes/KRVShape.h"

#include <QCoreApplication>

// A document with its window built and the first of its sections, driven by script commands as
// a client of the bus drives it.
struct ScriptedSection : ScriptRunner {
    using D = KRVScriptDescriptor;

    WindowedDocument windowed;
    KRVDocument& document = *windowed.document;
    std::shared_ptr<KRVSectionItem> section = document.scriptingCurrentSection();

    ScriptedSection() { QCoreApplication::processEvents(); }

    KRVGeneralManager& general() { return *document.generalManager(); }
    KRVLayerManager& layers() { return *general().layerManager(); }
    // The section as scripts name it.
    QString sectionPath() const { return KRVScriptSpecifier::ofObject(*section)->path(); }
    long countOfShapes(const QString& key) const { return section->countOfValues(key); }
    static QString pathOf(const KRVShape& shape)
    {
        return KRVScriptSpecifier::ofObject(shape)->path();
    }

    // A record keyed by the definition's codes, as a script sends it.
    static D record(const QVariantMap& properties)
    {
        D result = D::record();
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
            const auto code = KRVScriptDefinition::shared().codeForKey(it.key());
            EXPECT_TRUE(code) << "no code for " << it.key().toStdString();
            result.setItemForKeyword(code.value_or(0), *KRVScriptDescriptorFromValue(it.value()));
        }
        return result;
    }

    // Makes a shape of the script class in the section; the shape made, whatever the error.
    std::shared_ptr<KRVShape> make(const QString& className, const QVariantMap& properties = {})
    {
        const auto before = section->shapes();
        QMap<QString, D> arguments{{QStringLiteral("new"), D::text(className)},
                                   {QStringLiteral("at"), ref(sectionPath())}};
        if (!properties.isEmpty())
            arguments.insert(QStringLiteral("withProperties"), record(properties));
        run(QStringLiteral("make"), {}, arguments);
        const auto after = section->shapes();
        for (const auto& shape : after)
            if (std::find(before.begin(), before.end(), shape) == before.end())
                return shape;
        return nullptr;
    }

    std::shared_ptr<KRVShape> makeRect(double x, double y, double w, double h)
    {
        return make(
            QStringLiteral("rect"),
            {{"xOrigin", x}, {"yOrigin", y}, {"widthOfRectangle", w}, {"heightOfRectangle", h}});
    }
};
