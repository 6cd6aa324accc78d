#pragma once

#include "shapes/KRVScriptReference.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace pf {
class KeyValueCoding;
}

// How a script names an object or a property: an element of its container's list under a key,
// picked by unique identifier, by name or by index, or a property of the container. A null
// container stands for the application, the top of every chain.
//
// Indexes are as scripts count them: 1 the first, -1 the last; the accessors take 0-based
// ones. Resolution walks from the application down, one level at a time, through each
// container's accessors (see KRVScriptContainer).
class KRVScriptSpecifier {
public:
    enum class Form { UniqueID, Name, Index, Property };

    KRVScriptSpecifier() = default;
    KRVScriptSpecifier(Form form, const QString& key, const QVariant& selector,
                       std::shared_ptr<const KRVScriptSpecifier> container = {},
                       const QString& containerClassName = {});
    // An identity reference as the model objects give it, as a unique-ID specifier.
    explicit KRVScriptSpecifier(const KRVScriptReference& reference);

    static std::shared_ptr<const KRVScriptSpecifier>
    property(const QString& key, std::shared_ptr<const KRVScriptSpecifier> container = {});
    static std::shared_ptr<const KRVScriptSpecifier>
    index(const QString& key, long scriptIndex,
          std::shared_ptr<const KRVScriptSpecifier> container = {});
    static std::shared_ptr<const KRVScriptSpecifier>
    named(const QString& key, const QString& name,
          std::shared_ptr<const KRVScriptSpecifier> container = {});
    static std::shared_ptr<const KRVScriptSpecifier>
    uniqueID(const QString& key, const QString& uniqueID,
             std::shared_ptr<const KRVScriptSpecifier> container = {});

    Form form() const { return m_form; }
    const QString& key() const { return m_key; }
    // The index (long), the name or the identifier (QString); nothing for a property.
    const QVariant& selector() const { return m_selector; }
    const std::shared_ptr<const KRVScriptSpecifier>& containerSpecifier() const
    {
        return m_container;
    }
    const QString& containerClassName() const { return m_containerClassName; }

    // The object or value named, starting at the application. None, with the script error
    // number (-1728: no such object) in `error`, when some level does not resolve; then
    // `failure` says in words which level that is and why ("documents[1] has no layer named
    // "D-NOPE"; it has 3 layers").
    std::optional<QVariant> resolve(pf::KeyValueCoding& application, int& error) const;
    std::optional<QVariant> resolve(pf::KeyValueCoding& application, int& error,
                                    QString& failure) const;
    // The container this specifier's key is looked up in, resolved from the application.
    std::shared_ptr<pf::KeyValueCoding> resolveContainer(pf::KeyValueCoding& application,
                                                         int& error) const;
    std::shared_ptr<pf::KeyValueCoding> resolveContainer(pf::KeyValueCoding& application,
                                                         int& error, QString& failure) const;

    // The path form of the command-line client: documents[1]/sections["Plan"]/
    // rects[id:SSO-1-5]/.scriptingBounds. Index -1 is written [-1], names quoted with \"
    // and \\ escaped; a property is a segment of its own, with or without the dot.
    QString path() const;
    // None, with a message in `error`, for text that is no path.
    static std::shared_ptr<const KRVScriptSpecifier> fromPath(const QString& path, QString& error);

    // The specifier of an object that scripts know by identity (a shape, a resource, a
    // document); none for any other.
    static std::shared_ptr<const KRVScriptSpecifier> ofObject(const pf::KeyValueCoding& object);

    friend bool operator==(const KRVScriptSpecifier& a, const KRVScriptSpecifier& b);

private:
    // Why an element of the container under the key, as this specifier picks it, is missing.
    QString missingElementText(const pf::KeyValueCoding& container, long count) const;

    Form m_form = Form::Property;
    QString m_key;
    QVariant m_selector;
    std::shared_ptr<const KRVScriptSpecifier> m_container;
    QString m_containerClassName;
};
