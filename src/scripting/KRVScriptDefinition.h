#pragma once

#include "scripting/KRVScriptDescriptor.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// The scripting definition of the bundle (scripting/definition.plist): the classes scripts
// know with their codes, properties and elements, the commands with their parameters, and the
// enumerations. The program reads it to name the properties of records by their codes; the
// D-Bus transport hands its text to callers that ask for the dictionary.
class KRVScriptDefinition {
public:
    // The bundle's definition, read once.
    static const KRVScriptDefinition& shared();

    explicit KRVScriptDefinition(const QVariantMap& definition);

    // The property key under the code: the class's own first, then that of every scriptable
    // object (the class "item"), then any class's.
    std::optional<QString> keyForCode(KRVFourCharCode code, const QString& className = {}) const;
    std::optional<KRVFourCharCode> codeForKey(const QString& key) const;
    // The class named by its code ('docu' → "document").
    std::optional<QString> classNameForCode(KRVFourCharCode code) const;

    const QVariantMap& definition() const { return m_definition; }
    // The definition file as it stands in the bundle.
    static QString text();

private:
    QVariantMap m_definition;
};
