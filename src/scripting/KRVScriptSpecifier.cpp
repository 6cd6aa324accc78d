/*
 * Describes how a script reaches a property or element as a chain of specifiers, each holding its
 * container if it has one; finds the value, writes the chain as a path and reads such a path back.
 * resolve and resolveContainer call each other: the chain is followed to the specifier without a
 * container, which stands on the application, and values are looked up from there inward. Failures
 * come back as an error number with a text. Elements are fetched through KRVScriptContainer,
 * properties by key once the scripting definition lists them.
 */
#include "scripting/KRVScriptSpecifier.h"

#include "app/KRVScriptingDocument.h"
#include "platform/KeyValueCoding.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptErrorTexts.h"
#include "scripting/KRVScriptPropertyAccess.h"
#include "shapes/KRVScriptContainer.h"
#include "shapes/KRVScriptingObject.h"

#include <QStringList>

// What the selector holds depends on the form: nothing for a property, a number counted from 1 or
// back from -1 for an index, text for a name or identifier.
KRVScriptSpecifier::KRVScriptSpecifier(Form form, const QString& key, const QVariant& selector,
                                       std::shared_ptr<const KRVScriptSpecifier> container,
                                       const QString& containerClassName)
    : m_form(form), m_key(key), m_selector(selector), m_container(std::move(container)),
      m_containerClassName(containerClassName)
{
}

// A reference names its element by identifier. Its container is copied along; without one,
// m_container stays null and the key is looked up on the application.
KRVScriptSpecifier::KRVScriptSpecifier(const KRVScriptReference& reference)
    : m_form(Form::UniqueID), m_key(reference.key), m_selector(reference.uniqueID),
      m_containerClassName(reference.containerClassName)
{
    if (reference.containerSpecifier)
        m_container = std::make_shared<KRVScriptSpecifier>(*reference.containerSpecifier);
}

std::shared_ptr<const KRVScriptSpecifier>
KRVScriptSpecifier::property(const QString& key,
                             std::shared_ptr<const KRVScriptSpecifier> container)
{
    return std::make_shared<KRVScriptSpecifier>(Form::Property, key, QVariant(),
                                                std::move(container));
}

std::shared_ptr<const KRVScriptSpecifier>
KRVScriptSpecifier::index(const QString& key, long scriptIndex,
                          std::shared_ptr<const KRVScriptSpecifier> container)
{
    return std::make_shared<KRVScriptSpecifier>(Form::Index, key, QVariant::fromValue(scriptIndex),
                                                std::move(container));
}

std::shared_ptr<const KRVScriptSpecifier>
KRVScriptSpecifier::named(const QString& key, const QString& name,
                          std::shared_ptr<const KRVScriptSpecifier> container)
{
    return std::make_shared<KRVScriptSpecifier>(Form::Name, key, name, std::move(container));
}

std::shared_ptr<const KRVScriptSpecifier>
KRVScriptSpecifier::uniqueID(const QString& key, const QString& uniqueID,
                             std::shared_ptr<const KRVScriptSpecifier> container)
{
    return std::make_shared<KRVScriptSpecifier>(Form::UniqueID, key, uniqueID,
                                                std::move(container));
}

std::shared_ptr<pf::KeyValueCoding>
KRVScriptSpecifier::resolveContainer(pf::KeyValueCoding& application, int& error) const
{
    QString failure;
    return resolveContainer(application, error, failure);
}

std::shared_ptr<pf::KeyValueCoding>
KRVScriptSpecifier::resolveContainer(pf::KeyValueCoding& application, int& error,
                                     QString& failure) const
{
    if (!m_container) {
        // The application is not owned here: an aliasing pointer with no owner.
        return std::shared_ptr<pf::KeyValueCoding>(std::shared_ptr<void>(), &application);
    }
    // The container is resolved first, which walks the chain outward until the application is
    // reached; when it gives nothing, error and failure are already set and pass through
    // unchanged.
    const std::optional<QVariant> container = m_container->resolve(application, error, failure);
    if (!container)
        return nullptr;
    std::shared_ptr<pf::KeyValueCoding> object = pf::objectFromVariant(*container);
    // A record whose owner stands an object for it (a document's print settings) is reached
    // through that object: its entries, and its identity as an item.
    if (!object && m_container->m_form == Form::Property)
        if (const auto owner = m_container->resolveContainer(application, error, failure))
            object = KRVScriptContainer::objectOfRecord(*owner, m_container->m_key);
    if (!object) {
        error = KRVScriptCommand::errorNoSuchObject;
        failure = QStringLiteral("%1 is a value, not an object with properties or lists")
                      .arg(m_container->path());
    }
    return object;
}

std::optional<QVariant> KRVScriptSpecifier::resolve(pf::KeyValueCoding& application,
                                                    int& error) const
{
    QString failure;
    return resolve(application, error, failure);
}

std::optional<QVariant> KRVScriptSpecifier::resolve(pf::KeyValueCoding& application, int& error,
                                                    QString& failure) const
{
    const std::shared_ptr<pf::KeyValueCoding> container =
        resolveContainer(application, error, failure);
    if (!container)
        return std::nullopt;
    // Handled apart from the elements because a listed property may hold an invalid QVariant and
    // is still answered; below, an invalid value means that the element is missing.
    if (m_form == Form::Property) {
        // Only what the scripting definition lists: the model's own keys are not for scripts.
        if (!container->propertyTable().containsKey(m_key) ||
            !KRVIsScriptKeyOfObject(*container, m_key)) {
            error = KRVScriptCommand::errorNoSuchObject;
            failure = KRVScriptNoSuchKeyText(*container, m_key);
            return std::nullopt;
        }
        return container->valueForKey(m_key);
    }
    QVariant value;
    switch (m_form) {
    case Form::Property:
        break;
    case Form::Index: {
        bool ok = false;
        const long scriptIndex = m_selector.toLongLong(&ok);
        const long count = KRVScriptContainer::countOfValues(*container, m_key);
        // Script indexes become 0-based: with five elements, 1 gives 0, -1 gives 4 and -5 gives 0,
        // while 6 gives 5 and -6 gives -1, both out of range. Zero names no element.
        const long index = scriptIndex > 0 ? scriptIndex - 1 : count + scriptIndex;
        if (ok && scriptIndex != 0 && index >= 0 && index < count)
            value = KRVScriptContainer::valueAtIndex(*container, index, m_key);
        else if (KRVScriptContainer::answersInvalidIndex(*container, m_key))
            error = KRVScriptCommand::errorInvalidIndex;
        break;
    }
    case Form::Name:
        value = KRVScriptContainer::valueWithName(*container, m_selector.toString(), m_key);
        break;
    case Form::UniqueID:
        value = KRVScriptContainer::valueWithUniqueID(*container, m_selector.toString(), m_key);
        break;
    }
    if (value.isValid())
        return value;
    // Keeps the invalid-index error that the index case sets for lists that answer it. error is
    // read here, so it must not hold that number on entry.
    if (error != KRVScriptCommand::errorInvalidIndex)
        error = KRVScriptCommand::errorNoSuchObject;
    // Counted only for a list the object has: the model warns of a key it lacks.
    failure =
        KRVIsScriptKeyOfObject(*container, m_key)
            ? missingElementText(*container, KRVScriptContainer::countOfValues(*container, m_key))
            : KRVScriptNoSuchKeyText(*container, m_key);
    return std::nullopt;
}

QString KRVScriptSpecifier::missingElementText(const pf::KeyValueCoding& container,
                                               long count) const
{
    const QString owner = m_container ? m_container->path() : QStringLiteral("the application");
    const QString one = KRVScriptElementsInWords(container, m_key, 1);
    QString missing;
    switch (m_form) {
    case Form::Index:
        missing = QStringLiteral("%1 %2").arg(one).arg(m_selector.toLongLong());
        break;
    case Form::Name:
        missing = QStringLiteral("%1 named \"%2\"").arg(one, m_selector.toString());
        break;
    case Form::UniqueID:
        missing = QStringLiteral("%1 with the identifier \"%2\"").arg(one, m_selector.toString());
        break;
    case Form::Property:
        break;
    }
    // One pass: a name may hold "%1" itself.
    return QStringLiteral("%1 has no %2; it has %3 %4")
        .arg(owner, missing, QString::number(count),
             KRVScriptElementsInWords(container, m_key, count));
}

// Writes the form fromPath reads: the outermost container comes first and slashes separate the
// segments, as in layers[-1]/shapes["A"]/.name.
QString KRVScriptSpecifier::path() const
{
    QString segment;
    switch (m_form) {
    case Form::Property:
        segment = (m_container ? QStringLiteral(".") : QString()) + m_key;
        break;
    case Form::Index:
        segment = m_key + QStringLiteral("[%1]").arg(m_selector.toLongLong());
        break;
    case Form::Name: {
        QString name = m_selector.toString();
        // Backslashes are doubled before quotes are escaped. In the other order A"B would become
        // A\"B and then A\\"B, and fromPath would end the name at that quote.
        name.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        name.replace(QLatin1Char('"'), QLatin1String("\\\""));
        segment = m_key + QStringLiteral("[\"") + name + QStringLiteral("\"]");
        break;
    }
    case Form::UniqueID:
        segment = m_key + QStringLiteral("[id:") + m_selector.toString() + QLatin1Char(']');
        break;
    }
    return m_container ? m_container->path() + QLatin1Char('/') + segment : segment;
}

namespace {

bool isKeyCharacter(QChar c)
{
    // Letters and digits of any alphabet count, as QChar judges by Unicode; the dots, slashes and
    // brackets that structure a path do not.
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

// Reads the path from left to right; each segment becomes the container of the next.
// layers[-1]/.name gives an index specifier on the application, then a property held by it. A null
// result comes with error set; on success error is left alone.
std::shared_ptr<const KRVScriptSpecifier> KRVScriptSpecifier::fromPath(const QString& path,
                                                                       QString& error)
{
    std::shared_ptr<const KRVScriptSpecifier> specifier;
    qsizetype at = 0;
    const qsizetype end = path.size();
    auto fail = [&](const QString& why) {
        error = QStringLiteral("%1 at %2 of the path").arg(why).arg(at + 1);
        return nullptr;
    };
    while (true) {
        // A leading dot marks a property, so a bracket after its key is refused; a key without a
        // dot is a property too when the path ends or a slash follows.
        const bool dotted = at < end && path[at] == QLatin1Char('.');
        if (dotted)
            ++at;
        const qsizetype keyStart = at;
        while (at < end && isKeyCharacter(path[at]))
            ++at;
        // Catches an empty path, a doubled slash and a slash at the end.
        if (at == keyStart)
            return fail(QStringLiteral("a key is expected"));
        const QString key = path.mid(keyStart, at - keyStart);
        if (dotted || at == end || path[at] == QLatin1Char('/')) {
            specifier = property(key, specifier);
        } else if (path[at] == QLatin1Char('[')) {
            ++at;
            if (at < end && path[at] == QLatin1Char('"')) {
                ++at;
                QString name;
                while (at < end && path[at] != QLatin1Char('"')) {
                    // The character after a backslash is taken as it stands, so an escaped quote
                    // does not end the name; this undoes the escaping in path().
                    if (path[at] == QLatin1Char('\\') && at + 1 < end)
                        ++at;
                    name += path[at++];
                }
                if (at >= end)
                    return fail(QStringLiteral("an unclosed name"));
                ++at;
                specifier = named(key, name, specifier);
            } else if (path.mid(at, 3) == QLatin1String("id:")) {
                // The identifier runs to the first closing bracket and has no escapes, so it must
                // not hold one. A missing bracket is caught below.
                at += 3;
                const qsizetype idStart = at;
                while (at < end && path[at] != QLatin1Char(']'))
                    ++at;
                specifier = uniqueID(key, path.mid(idStart, at - idStart), specifier);
            } else {
                const qsizetype numberStart = at;
                while (at < end && path[at] != QLatin1Char(']'))
                    ++at;
                bool ok = false;
                // Blanks around the number are allowed; zero is refused here because counting
                // starts at 1 or -1.
                const long number = path.mid(numberStart, at - numberStart).trimmed().toLong(&ok);
                if (!ok || number == 0)
                    return fail(QStringLiteral("an index (1 the first, -1 the last) is expected"));
                specifier = index(key, number, specifier);
            }
            // Shared by the three bracket forms; after a quoted name it also refuses anything
            // between the quote and the bracket.
            if (at >= end || path[at] != QLatin1Char(']'))
                return fail(QStringLiteral("\"]\" is expected"));
            ++at;
        } else {
            return fail(QStringLiteral("an unexpected character"));
        }
        if (at == end)
            return specifier;
        if (path[at] != QLatin1Char('/'))
            return fail(QStringLiteral("\"/\" is expected"));
        ++at;
    }
}

std::shared_ptr<const KRVScriptSpecifier>
KRVScriptSpecifier::ofObject(const pf::KeyValueCoding& object)
{
    // Objects of neither kind have no specifier, so callers must expect null.
    if (auto* scripting = dynamic_cast<const KRVScriptingObject*>(&object))
        return std::make_shared<KRVScriptSpecifier>(scripting->objectSpecifier());
    if (auto* document = dynamic_cast<const KRVScriptingDocument*>(&object))
        return std::make_shared<KRVScriptSpecifier>(document->objectSpecifier());
    return nullptr;
}

bool operator==(const KRVScriptSpecifier& a, const KRVScriptSpecifier& b)
{
    // The pointer test settles two null containers and a shared one at once; otherwise the chains
    // are compared by value, step by step. A null container never equals a present one.
    const bool sameContainer = a.m_container == b.m_container ||
                               (a.m_container && b.m_container && *a.m_container == *b.m_container);
    // Compares the way to the object, not the object: the same layer reached by index and by name
    // is unequal.
    return sameContainer && a.m_form == b.m_form && a.m_key == b.m_key &&
           a.m_selector == b.m_selector && a.m_containerClassName == b.m_containerClassName;
}
