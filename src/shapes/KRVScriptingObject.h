#pragma once

#include "platform/Coding.h"
#include "shapes/KRVScriptReference.h"

#include <QString>
#include <QStringList>

#include <memory>

// The base of shapes and document resources that scripts address by identity:
// each object gets a process-unique identifier and a default name when it is made.
//
// Objects are held by std::shared_ptr; weak_from_this() is what the undo manager
// watches when a setter registers its inverse. Every such object has a keyed
// archive form of its own; keyed readers start from the default constructor.
class KRVScriptingObject : public pf::Coding,
                           public std::enable_shared_from_this<KRVScriptingObject> {
    PF_KEY_VALUE_CODING
public:
    KRVScriptingObject();
    ~KRVScriptingObject() override;

    // "SSO-<process id>-<n>", n counting from 1 over every object and document of
    // the run.
    static QString calculateNewUniqueID();

    // The ordered property keys a class describes itself by: store (the positional record of
    // the class's own values, so the order is a file format), copy, edit and attribute.
    // Each class answers only its own keys; a class without a list of its own answers its
    // base class's, and here at the root every list is empty.
    static QStringList keysForStoreProperties() { return {}; }
    static QStringList keysForCopyProperties() { return {}; }
    static QStringList keysForEditProperties() { return {}; }
    static QStringList keysForAttributeProperties() { return {}; }

    const QString& uniqueID() const { return m_uniqueID; }
    void setUniqueID(const QString& uniqueID) { m_uniqueID = uniqueID; }
    // "Untitled <n>", n counting from 0 with a counter of its own.
    const QString& propertyName() const { return m_propertyName; }
    void setPropertyName(const QString& name) { m_propertyName = name; }
    // True while a script makes the object and applies its first properties.
    bool isCreating() const { return m_isCreating; }
    void setIsCreating(bool creating) { m_isCreating = creating; }

    // The scripting container that lists the object, and the key it lists it under. The
    // container is not owned: it is the object's owner (a section, a group, a document's
    // resource list) or none. Classes whose place follows from their owners answer it
    // themselves.
    virtual std::shared_ptr<KRVScriptingObject> container() const { return m_container.lock(); }
    void setContainer(const std::shared_ptr<KRVScriptingObject>& container)
    {
        m_container = container;
    }
    virtual QString containerProperty() const { return m_containerProperty; }
    void setContainerProperty(const QString& key) { m_containerProperty = key; }
    // Each part that is given (a container that is not null, a key that is not a null
    // string) replaces the stored one; the others stay.
    void setContainerAndProperty(const std::shared_ptr<KRVScriptingObject>& container,
                                 const QString& key);

    // The container's class and specifier (none when the container is the application), the
    // container key and the identifier, read through container() and containerProperty().
    // Objects whose container is no scripting object (a section within its document) answer
    // it themselves.
    virtual KRVScriptReference objectSpecifier() const;

protected:
    // A copy is a new object: it gets an identifier and a name of its own.
    KRVScriptingObject(const KRVScriptingObject& other);
    KRVScriptingObject& operator=(const KRVScriptingObject&) = delete;

private:
    QString m_uniqueID;
    QString m_propertyName;
    bool m_isCreating = false;
    std::weak_ptr<KRVScriptingObject> m_container;
    QString m_containerProperty;
};
