#pragma once

#include "platform/KeyValueCoding.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace pf {

class KeyedArchiver;
class KeyedUnarchiver;

// A model class that writes itself into a keyed archive and reads itself back.
//
// Objects are held by std::shared_ptr. A Coding object is a KeyValueCoding
// object, so it travels in a QVariant as ObjectPointer (objectVariant /
// objectFromVariant) like any other object value: KeyedArchiver::encodeObject
// takes such variants, and KeyedUnarchiver::decodeObject answers them.
//
//   class Marker : public pf::Coding {
//   public:
//       QString classNameForCoder() const override { return "KRVMarker"; }
//       QStringList classHierarchyForCoder() const override
//       {
//           return {"KRVMarker", "KRVShape", "NSObject"};
//       }
//       void encodeWithCoder(pf::KeyedArchiver& coder) const override
//       {
//           Shape::encodeWithCoder(coder);
//           coder.encodeInt32(m_code, "marker_code");
//       }
//       void initWithCoder(pf::KeyedUnarchiver& coder) override
//       {
//           Shape::initWithCoder(coder);
//           m_code = coder.decodeInt32("marker_code");
//       }
//   };
//
// Decoding makes an object in two steps so that references back to it work:
// the class's factory (CodingClasses) makes an empty object, the unarchiver
// records it under its archive reference, and only then calls initWithCoder.
// A child that decodes its parent while the parent is decoding its children
// gets the parent object itself, partly initialised: initWithCoder must not
// rely on the state of objects it decodes beyond keeping them.
class Coding : public KeyValueCoding {
public:
    // The name in the archive's class record, by which the reader finds the
    // factory: "KRVRectangle".
    virtual QString classNameForCoder() const = 0;
    // The class name and its superclass names, most derived first, for the
    // class record's "$classes". By default the class name and "NSObject".
    virtual QStringList classHierarchyForCoder() const;

    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
    virtual void initWithCoder(KeyedUnarchiver& coder) = 0;

protected:
    // A subclass's chain: the base class's chain with the class name put in just before the
    // base's own name (after whatever more derived names the chain already holds), once.
    static QStringList hierarchyWithClassAbove(QStringList hierarchy, const QString& base,
                                               const QString& name);

    Coding() = default;
    Coding(const Coding&) = default;
    Coding& operator=(const Coding&) = default;
};

// The classes an unarchiver may build: class name → factory of an empty object.
// A reader builds the list of the classes its files may hold and hands it to
// KeyedUnarchiver; any other class name in the archive is refused. The value
// classes of the archive (strings, numbers, data, arrays, dictionaries, dates,
// pf::Color, pf::IndexSet) need no entry.
class CodingClasses {
public:
    using Factory = std::function<std::shared_ptr<Coding>()>;

    void add(const QString& className, Factory factory);
    template <class T> void add(const QString& className)
    {
        static_assert(std::is_base_of_v<Coding, T>);
        add(className, [] { return std::make_shared<T>(); });
    }

    // nullptr when the class is not on the list.
    const Factory* find(const QString& className) const;

private:
    QHash<QString, Factory> m_factories;
};

} // namespace pf
