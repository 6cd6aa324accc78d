#pragma once

#include "platform/KeyValueCoding.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// The element accessors through which scripts reach the objects a container lists under a
// key. By default they read the key's list with valueForKey and pick an element of it: by
// 0-based index, by the element's "propertyName" (or "name") and by its "uniqueID"; a
// container that keeps its elements otherwise, or can make new ones, overrides them.
// Objects that are not KRVScriptContainer get the default behaviour, except shapes: a shape
// that is no container answers its properties only, never an element.
class KRVScriptContainer {
public:
    virtual ~KRVScriptContainer() = default;

    // The element at a 0-based index; an invalid QVariant outside the list.
    virtual QVariant valueAtIndex(long index, const QString& key) const;
    virtual QVariant valueWithName(const QString& name, const QString& key) const;
    virtual QVariant valueWithUniqueID(const QString& uniqueID, const QString& key) const;
    // The number of elements under the key.
    virtual long countOfValues(const QString& key) const;
    // A new object of the class (as scripts name it) to be listed under the key, made from the
    // contents and properties given; none when the container makes no such objects. Errors
    // are set on the running command.
    virtual std::shared_ptr<pf::KeyValueCoding>
    newScriptingObjectOfClass(const QString& className, const QString& key,
                              const QVariant& contents, const QVariantMap& properties);
    // Where the make command puts the object made: appended, or at a 0-based position of the
    // list. Containers that list what they make themselves leave these alone (nothing is
    // done); a refusal is a script error set on the running command.
    virtual void insertValue(const QVariant& value, const QString& key);
    virtual void insertValueAtIndex(const QVariant& value, long index, const QString& key);
    virtual void removeValueAtIndex(long index, const QString& key);
    // Whether an index outside the list under the key is an invalid index (-1719) rather
    // than a missing object (-1728).
    virtual bool answersInvalidIndex(const QString& key) const;
    // The object through which scripts reach the entries of the record the property under the
    // key answers (a document's print settings), as they reach an object's properties; none by
    // default: a record is a value.
    virtual std::shared_ptr<pf::KeyValueCoding> objectOfRecord(const QString& key) const;

    // The accessors of any object: its own when it is a KRVScriptContainer, else the
    // defaults above.
    static QVariant valueAtIndex(const pf::KeyValueCoding& container, long index,
                                 const QString& key);
    static QVariant valueWithName(const pf::KeyValueCoding& container, const QString& name,
                                  const QString& key);
    static QVariant valueWithUniqueID(const pf::KeyValueCoding& container, const QString& uniqueID,
                                      const QString& key);
    static long countOfValues(const pf::KeyValueCoding& container, const QString& key);
    static bool answersInvalidIndex(const pf::KeyValueCoding& container, const QString& key);
    static std::shared_ptr<pf::KeyValueCoding> objectOfRecord(const pf::KeyValueCoding& container,
                                                              const QString& key);

protected:
    KRVScriptContainer() = default;
    KRVScriptContainer(const KRVScriptContainer&) = default;
    KRVScriptContainer& operator=(const KRVScriptContainer&) = default;

private:
    const pf::KeyValueCoding& self() const;
};
