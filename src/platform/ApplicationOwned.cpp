#include "platform/ApplicationOwned.h"

#include <vector>

namespace pf {

namespace {

std::vector<QPointer<QObject>>& applicationOwnedObjects()
{
    static std::vector<QPointer<QObject>> objects;
    return objects;
}

bool& applicationOwnedRoutineAdded()
{
    static bool added = false;
    return added;
}

void applicationOwnedDeleteAll()
{
    // Deleting one may delete others it parents: each goes at most once.
    std::vector<QPointer<QObject>> objects = std::exchange(applicationOwnedObjects(), {});
    for (const QPointer<QObject>& object : objects)
        delete object.data();
    // A later application object gets a routine of its own.
    applicationOwnedRoutineAdded() = false;
}

} // namespace

void deleteWithApplication(QObject* object)
{
    if (!object)
        return;
    std::erase_if(applicationOwnedObjects(),
                  [](const QPointer<QObject>& held) { return held.isNull(); });
    applicationOwnedObjects().emplace_back(object);
    if (!applicationOwnedRoutineAdded() && QCoreApplication::instance()) {
        qAddPostRoutine(applicationOwnedDeleteAll);
        applicationOwnedRoutineAdded() = true;
    }
}

} // namespace pf
