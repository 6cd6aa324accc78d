#pragma once

#include "geometry/KRVPoint.h"
#include "geometry/KRVTolerances.h"
#include "platform/Color.h"

#include <QVariant>
#include <QVariantList>

#include <algorithm>
#include <iterator>
#include <memory>
#include <typeinfo>

// Helpers on lists: circular next and previous with wrap-round, finding points, anchors and
// elements of one exact class, and number search. Generic ones work on any list whose
// elements compare with == (QVariantList, std::vector<std::shared_ptr<T>>, ...); "nil" is a
// default-constructed element (an invalid QVariant, a null pointer).

// The element after the first element equal to o, the first when o is the last; nil when o
// is absent.
template <class List>
typename List::value_type KRVNextObject(const List& list, const typename List::value_type& o)
{
    const auto found = std::find(list.begin(), list.end(), o);
    if (found == list.end())
        return {};
    const auto next = std::next(found);
    return next == list.end() ? *list.begin() : *next;
}

// The element before the first element equal to o, the last when o is the first; nil when o
// is absent.
template <class List>
typename List::value_type KRVBeforeObject(const List& list, const typename List::value_type& o)
{
    const auto found = std::find(list.begin(), list.end(), o);
    if (found == list.end())
        return {};
    return found == list.begin() ? *std::prev(list.end()) : *std::prev(found);
}

template <class List> unsigned long KRVNextIndex(const List& list, unsigned long i)
{
    return i + 1 == static_cast<unsigned long>(std::size(list)) ? 0 : i + 1;
}

template <class List> unsigned long KRVBeforeIndex(const List& list, unsigned long i)
{
    return i == 0 ? static_cast<unsigned long>(std::size(list)) - 1 : i - 1;
}

// Index of the element that is that very anchor object (identity, never equality);
// KRVNotFound otherwise. Elements and anchor are pointers or smart pointers.
template <class List, class AnchorPointer>
long KRVIndexOfAnchor(const List& list, const AnchorPointer& anchor)
{
    const auto* target = std::to_address(anchor);
    long i = 0;
    for (const auto& element : list) {
        if (std::to_address(element) == target)
            return i;
        ++i;
    }
    return KRVNotFound;
}

// First index whose element's curveToPoint() equals the anchor's by KRVEqualPoints.
template <class List, class AnchorPointer>
long KRVIndexOfCurveToAnchor(const List& list, const AnchorPointer& anchor)
{
    const KRVPoint target = anchor->curveToPoint();
    long i = 0;
    for (const auto& element : list) {
        if (element && KRVEqualPoints(element->curveToPoint(), target))
            return i;
        ++i;
    }
    return KRVNotFound;
}

template <class List, class AnchorPointer>
void KRVRemoveAnchor(List& list, const AnchorPointer& anchor)
{
    const long i = KRVIndexOfAnchor(list, anchor);
    if (i != KRVNotFound)
        list.erase(std::next(list.begin(), i));
}

// Moves the first element equal to o to index i, counted after its removal. False, and the
// list unchanged, when o is absent or i lies outside the shortened list.
template <class List> bool KRVReplaceObject(List& list, const typename List::value_type& o, int i)
{
    const auto found = std::find(list.begin(), list.end(), o);
    if (found == list.end())
        return false;
    const auto shortenedCount = static_cast<long long>(std::size(list)) - 1;
    if (i < 0 || i > shortenedCount)
        return false;
    auto element = *found;
    list.erase(found);
    list.insert(std::next(list.begin(), i), std::move(element));
    return true;
}

// Whether every element is an instance of exactly C (a subclass does not count; a null
// element is no instance). True for an empty list.
template <class C, class List> bool KRVIsOnlyClass(const List& list)
{
    return std::all_of(list.begin(), list.end(), [](const auto& element) {
        return element && typeid(*element) == typeid(C);
    });
}

// Appends to receiver every element of list that is an instance of exactly C, taking list
// from its last element to its first, so that they arrive in reverse order.
template <class C, class Receiver, class List>
void KRVSelectOnlyClass(Receiver& receiver, const List& list)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it && typeid(**it) == typeid(C))
            receiver.push_back(*it);
    }
}

// The first colour of the list that color matches by isEqualToColor (channels
// within single precision); KRVNotFound when none does.
long KRVIndexOfColor(const QList<pf::Color>& list, const pf::Color& color);

// Boxed KRVPoint lists: the first element equal to p by KRVEqualPoints; elements of another
// kind never match.
long KRVIndexOfPoint(const QVariantList& list, KRVPoint p);
QVariant KRVNextPoint(const QVariantList& list, KRVPoint p);
QVariant KRVBeforePoint(const QVariantList& list, KRVPoint p);
void KRVRemovePoint(QVariantList& list, KRVPoint p);

// Number search, false for an empty list. Double: |v - x| <= |v| DBL_EPSILON (relative to
// the element); float: |v - x| <= |x| FLT_EPSILON in single precision (relative to x); int:
// the element's 32-bit integer value (a fraction truncated) equals x.
bool KRVContainsNumberWithDouble(const QVariantList& list, double x);
bool KRVContainsNumberWithFloat(const QVariantList& list, float x);
bool KRVContainsNumberWithInt(const QVariantList& list, int x);
