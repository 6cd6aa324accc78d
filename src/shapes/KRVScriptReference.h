#pragma once

#include <QString>

#include <memory>

// How a script refers to an object by identity: the element with this unique identifier
// among those its container lists under the key. A null container specifier stands for the
// application, the top of every chain.
struct KRVScriptReference {
    // The class of the container as scripts know it; empty for the application.
    QString containerClassName;
    std::shared_ptr<const KRVScriptReference> containerSpecifier;
    QString key;
    QString uniqueID;

    friend bool operator==(const KRVScriptReference& a, const KRVScriptReference& b)
    {
        const bool sameContainer = a.containerSpecifier == b.containerSpecifier ||
                                   (a.containerSpecifier && b.containerSpecifier &&
                                    *a.containerSpecifier == *b.containerSpecifier);
        return sameContainer && a.containerClassName == b.containerClassName && a.key == b.key &&
               a.uniqueID == b.uniqueID;
    }
};
