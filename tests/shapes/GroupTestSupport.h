#pragma once

#include "ShapeTestSupport.h"

#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVRectangle.h"

#include <initializer_list>
#include <memory>

namespace grouptest {

// A rectangle in no section: its setters register nothing.
inline std::shared_ptr<KRVRectangle> looseMember(KRVRect rect)
{
    auto shape = std::make_shared<KRVRectangle>();
    shape->setRectangle(rect);
    return shape;
}

inline KRVRect memberRect(double x, double y, double width, double height)
{
    return KRVRect{{x, y, 0}, {width, height}};
}

// A group of rectangles in a section of a document with undo; the members reach the section
// through the group.
struct GroupDocument : SectionDocument {
    std::shared_ptr<KRVGroup> group = std::make_shared<KRVGroup>();

    explicit GroupDocument(std::initializer_list<KRVRect> members = {})
    {
        group->setSectionItem(section);
        for (const KRVRect& rect : members)
            group->addChild(looseMember(rect));
        group->makeRealBounds();
    }

    std::shared_ptr<KRVRectangle> member(std::size_t index) const
    {
        return std::dynamic_pointer_cast<KRVRectangle>(group->children().at(index));
    }

    // Closes the step and tells whether there is one.
    bool stepRecorded()
    {
        undo().endEventGroup();
        return undo().canUndo();
    }
};

// Sets "reflectChildren" for the lifetime of the value, then back to its registered NO.
class ReflectChildren {
public:
    explicit ReflectChildren(bool on)
    {
        pf::UserDefaults::standardUserDefaults().registerDefaults(
            {{QStringLiteral("reflectChildren"), on}});
    }
    ~ReflectChildren()
    {
        pf::UserDefaults::standardUserDefaults().registerDefaults(
            {{QStringLiteral("reflectChildren"), false}});
    }
    ReflectChildren(const ReflectChildren&) = delete;
    ReflectChildren& operator=(const ReflectChildren&) = delete;
};

} // namespace grouptest
