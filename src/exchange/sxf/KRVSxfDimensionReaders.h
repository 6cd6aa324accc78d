#pragma once

#include <memory>

class KRVAngleDimension;
class KRVBalloon;
class KRVDiameterDimension;
class KRVDimension;
class KRVGeneralManager;
class KRVLeaderNote;
class KRVRadiusDimension;
class KRVStraightDimension;
struct AngularDim_StructDF;
struct Balloon_StructDF;
struct DiameterDim_StructDF;
struct Label_StructDF;
struct LinearDim_StructDF;
struct RadiusDim_StructDF;

// The readers that rebuild a dimension, leader note or balloon and its style of its own from
// the drawn pieces an SXF record gives: the ends of the dimension line, the support lines,
// the arrows and the text. Each takes the shape by its shared pointer because the style it
// makes points back to it. Lengths are section millimetres, angles degrees; the caller pauses
// undo registration.
//
// The text block is taken for text flag 1 (the radius dimension: any flag but 0); otherwise the
// shape keeps the measured text it was made with. A text that is not CP932 becomes empty.

// The side of the line the support lines stand on decides which measured point is which: a
// line whose supports stand clockwise of it reads reversed, its style sides exchanged.
void KRVUnArchiveFromSxfStruct(const std::shared_ptr<KRVStraightDimension>& dimension,
                               const LinearDim_StructDF& record, KRVGeneralManager& general);
// Start and sweep from the support lines' ends, else from the record's angles. The corners
// are the arcs between the support lines and the record's angles, each taken the short way
// round, so that a corner across 0 degrees stays small.
void KRVUnArchiveFromSxfStruct(const std::shared_ptr<KRVAngleDimension>& dimension,
                               const AngularDim_StructDF& record, KRVGeneralManager& general);
void KRVUnArchiveFromSxfStruct(const std::shared_ptr<KRVRadiusDimension>& dimension,
                               const RadiusDim_StructDF& record, KRVGeneralManager& general);
void KRVUnArchiveFromSxfStruct(const std::shared_ptr<KRVDiameterDimension>& dimension,
                               const DiameterDim_StructDF& record, KRVGeneralManager& general);
// The points without repeats of the point before (compared in single precision).
void KRVUnArchiveFromSxfStruct(const std::shared_ptr<KRVLeaderNote>& note,
                               const Label_StructDF& record, KRVGeneralManager& general);
// The leader's points but the last (which lies on the circle), then the centre; a record of no
// points gives the centre alone.
void KRVUnArchiveFromSxfStruct(const std::shared_ptr<KRVBalloon>& balloon,
                               const Balloon_StructDF& record, KRVGeneralManager& general);

// A file gives a text that follows its line only as a text where following puts it: the line's
// angle, its lower-left corner (placement 1) at one of the nine arrangements. Once a read has
// placed its shapes, a shown free text of a dimension or leader note that stands so, to the
// file's precision, follows its line again, in that arrangement and at the gaps from the line
// that put it there; any other stays free as read.
void KRVSxfFollowLineWhereTextStands(KRVDimension& dimension);
