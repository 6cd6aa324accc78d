#pragma once

#include <cstddef>

// The fixed-layout table, assembly and placement records exchanged by address
// with the SXF library. Their sizes and offsets are the library's interface: int
// is 32 bits, double 64, fields naturally aligned, nothing packed. A text field is
// a NUL-terminated CP932 string of at most 256 bytes (fill it with
// pf::copyToCP932, which cuts between characters).

inline constexpr std::size_t SXFTextFieldSize = 257;

// Table type 1. flag: 1 visible, 0 hidden (any other value reads as hidden).
struct Layer_StructDF {
    char name[SXFTextFieldSize];
    int flag;

    bool operator==(const Layer_StructDF&) const = default;
};

// Table type 2: one of the sixteen predefined colour names.
struct Predefined_Colour_StructDF {
    char name[SXFTextFieldSize];

    bool operator==(const Predefined_Colour_StructDF&) const = default;
};

// Table type 3: components 0 to 255.
struct Userdefined_Colour_StructDF {
    int red;
    int green;
    int blue;

    bool operator==(const Userdefined_Colour_StructDF&) const = default;
};

// Table type 4: the name of a predefined line type.
struct Predefined_Linetype_StructDF {
    char name[SXFTextFieldSize];

    bool operator==(const Predefined_Linetype_StructDF&) const = default;
};

// Table type 5: segment dash and gap lengths in millimetres.
struct Userdefined_Linetype_StructDF {
    char name[SXFTextFieldSize];
    int segment;
    double pitch[8];

    bool operator==(const Userdefined_Linetype_StructDF&) const = default;
};

// Table type 6: millimetres.
struct Line_Width_StructDF {
    double width;

    bool operator==(const Line_Width_StructDF&) const = default;
};

// Table type 7: a font name of the target system.
struct Text_Font_StructDF {
    char name[SXFTextFieldSize];

    bool operator==(const Text_Font_StructDF&) const = default;
};

// Assembly type 1: the sheet. width and height in whole millimetres.
struct Sheet_StructDF {
    char name[SXFTextFieldSize];
    int sheet_type;
    int orient;
    int width;
    int height;

    bool operator==(const Sheet_StructDF&) const = default;
};

// Assembly type 2: a composite figure. flag: 1 section, 3 group, 4 part item.
struct Sfigorg_StructDF {
    char name[SXFTextFieldSize];
    int flag;

    bool operator==(const Sfigorg_StructDF&) const = default;
};

// Assembly type 3: how a composite curve is drawn. flag 1: stroked.
struct Ccurve_Org_StructDF {
    int color;
    int type;
    int line_width;
    int flag;

    bool operator==(const Ccurve_Org_StructDF&) const = default;
};

// The placement of a composite figure (feature "SFIG_LOCATE").
struct Sfigloc_StructDF {
    int layer;
    char name[SXFTextFieldSize];
    double x;
    double y;
    double angle;
    double ratio_x;
    double ratio_y;

    bool operator==(const Sfigloc_StructDF&) const = default;
};

static_assert(sizeof(int) == 4 && sizeof(double) == 8);
static_assert(sizeof(Layer_StructDF) == 264 && offsetof(Layer_StructDF, flag) == 260);
static_assert(sizeof(Predefined_Colour_StructDF) == 257);
static_assert(sizeof(Userdefined_Colour_StructDF) == 12 &&
              offsetof(Userdefined_Colour_StructDF, green) == 4 &&
              offsetof(Userdefined_Colour_StructDF, blue) == 8);
static_assert(sizeof(Predefined_Linetype_StructDF) == 257);
static_assert(sizeof(Userdefined_Linetype_StructDF) == 328 &&
              offsetof(Userdefined_Linetype_StructDF, segment) == 260 &&
              offsetof(Userdefined_Linetype_StructDF, pitch) == 264);
static_assert(sizeof(Line_Width_StructDF) == 8);
static_assert(sizeof(Text_Font_StructDF) == 257);
static_assert(sizeof(Sheet_StructDF) == 276 && offsetof(Sheet_StructDF, sheet_type) == 260 &&
              offsetof(Sheet_StructDF, orient) == 264 && offsetof(Sheet_StructDF, width) == 268 &&
              offsetof(Sheet_StructDF, height) == 272);
static_assert(sizeof(Sfigorg_StructDF) == 264 && offsetof(Sfigorg_StructDF, flag) == 260);
static_assert(sizeof(Ccurve_Org_StructDF) == 16 && offsetof(Ccurve_Org_StructDF, flag) == 12);
static_assert(sizeof(Sfigloc_StructDF) == 304 && offsetof(Sfigloc_StructDF, name) == 4 &&
              offsetof(Sfigloc_StructDF, x) == 264 && offsetof(Sfigloc_StructDF, y) == 272 &&
              offsetof(Sfigloc_StructDF, angle) == 280 &&
              offsetof(Sfigloc_StructDF, ratio_x) == 288 &&
              offsetof(Sfigloc_StructDF, ratio_y) == 296);
