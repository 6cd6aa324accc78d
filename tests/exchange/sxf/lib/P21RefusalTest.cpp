#include "SfcTestSupport.h"

#include <gtest/gtest.h>

using namespace sfctest;

namespace {

struct P21Case {
    const char* what;
    std::string file;
    const char* message; // part of the error's message
    long id;
};

class P21Refusal : public ::testing::TestWithParam<P21Case> {};

TEST_P(P21Refusal, IsRefusedWithTheInstanceId)
{
    const P21Case& c = GetParam();
    sxf::Reader reader;
    sxf::Header header;
    const auto error = reader.openData(c.file, sxf::Form::Part21, header);
    ASSERT_TRUE(error) << c.what;
    EXPECT_EQ(error->call, "open");
    EXPECT_NE(error->message.find(c.message), std::string::npos) << error->text();
    EXPECT_EQ(error->id, c.id) << error->text();
    EXPECT_TRUE(reader.readAssembly(sxf::AssemblyType::Sheet).error);
}

// A sheet holding one curve occurrence of the given curve.
std::string curveOnSheet(std::string_view instances)
{
    return "#900=DRAWING_SHEET_REVISION('s',(#800),$,'x');\n"
           "#800=(ANNOTATION_CURVE_OCCURRENCE()ANNOTATION_OCCURRENCE()"
           "GEOMETRIC_REPRESENTATION_ITEM()REPRESENTATION_ITEM('')STYLED_ITEM((),#10));\n" +
           std::string(instances);
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, P21Refusal,
    ::testing::Values(
        P21Case{"the SFC form", sfcFile(""), "not a file of the Part 21 form", 0},
        P21Case{"unterminated instance", p21File("#10=CIRCLE('',#20,5.)", false),
                "unterminated instance", 10},
        P21Case{"unterminated string", p21File("#10=A('abc);\n", false), "unterminated string", 10},
        P21Case{"a reference to a missing instance", p21File("#10=A(#20);\n#30=B(#99);\n"),
                "refers to #20, which the file does not hold", 10},
        P21Case{"a wrongly typed reference",
                p21File(curveOnSheet("#10=CIRCLE('',#20,5.);\n#20=DIRECTION('',(1.,0.));\n")),
                "refers to #20, which is not a AXIS2_PLACEMENT_2D", 10},
        P21Case{"a wrongly typed table reference",
                p21File("#10=CARTESIAN_POINT('',(0.,0.));\n#20=CURVE_STYLE_FONT('x',(#10));\n"),
                "which is not a CURVE_STYLE_FONT_PATTERN", 20},
        P21Case{"a reference cycle", p21File("#10=A(#20);\n#20=B((1,#10));\n"), "a reference cycle",
                20},
        P21Case{"lists deeper than 64",
                p21File("#10=A(" + std::string(70, '(') + std::string(70, ')') + ");\n"),
                "deeper than 64", 10},
        // Each typed value once began its depth afresh: deep enough, it overran
        // the stack.
        P21Case{"typed values nested deeper than 64",
                p21File("#10=A(" +
                        [] {
                            std::string nested;
                            for (int i = 0; i < 100000; ++i)
                                nested += "B(";
                            return nested + "1" + std::string(100000, ')');
                        }() +
                        ");\n"),
                "deeper than 64", 10},
        P21Case{"a parameter count that disagrees", p21File("#10=COLOUR_RGB('',0.5);\n"),
                "COLOUR_RGB has 2 parameters, 4 expected", 10},
        P21Case{"a point of three coordinates",
                p21File(curveOnSheet("#10=POLYLINE('',(#20,#20));\n"
                                     "#20=CARTESIAN_POINT('',(1.,2.,3.));\n")),
                "a point of 3 coordinates", 20},
        P21Case{"a non-finite number", p21File("#10=A(1.0E999);\n"), "not finite", 10},
        P21Case{"a number too large for the records",
                p21File(curveOnSheet("#10=CIRCLE('',#20,1.E20);\n"
                                     "#20=AXIS2_PLACEMENT_2D('',#30,$);\n"
                                     "#30=CARTESIAN_POINT('',(0.,0.));\n")),
                "not below 1e15", 10},
        P21Case{"a second instance of an id", p21File("#10=A(1);\n#10=B(2);\n"),
                "a second instance", 10},
        P21Case{"a second sheet",
                p21File("#10=DRAWING_SHEET_REVISION('a',(),$,'x');\n"
                        "#20=DRAWING_SHEET_REVISION('b',(),$,'x');\n"),
                "a second sheet", 20},
        P21Case{"no end", p21File("#10=A(1);\nENDSEC;\n", false), "END-ISO-10303-21", 0},
        // A record's text ends at a NUL: a figure named so read as one without
        // a name, which no placement can name.
        P21Case{"a string holding a NUL",
                p21File("#10=DRAUGHTING_PRE_DEFINED_CURVE_FONT('a\\X2\\0000\\X0\\b');\n"), "NUL",
                10},
        P21Case{"a figure without a name",
                p21File("#10=DRAUGHTING_SUBFIGURE_REPRESENTATION('$$SXF_4_',(),$);\n"),
                "a figure without a name", 10},
        // Both once read into records that the writer refused.
        P21Case{"a placement's scale below the records' digits",
                p21File("#1=CARTESIAN_POINT(' ',(0.,0.));\n#2=AXIS2_PLACEMENT_2D(' ',#1,$);\n"
                        "#3=DRAUGHTING_SUBFIGURE_REPRESENTATION('$$SXF_P_p',(#2),$);\n"
                        "#4=SYMBOL_REPRESENTATION_MAP(#2,#3);\n"
                        "#5=SYMBOL_TARGET(' ',#2,1E-300,1.);\n"
                        "#6=(ANNOTATION_SYMBOL()GEOMETRIC_REPRESENTATION_ITEM()MAPPED_ITEM(#4,#5)"
                        "REPRESENTATION_ITEM(' '));\n"
                        "#7=DRAWING_SHEET_REVISION('FREE',(#6),$,'01');\n"),
                "a figure placed at scale 0", 5},
        P21Case{
            "a hatch angle too large for the records",
            p21File("#1=CARTESIAN_POINT(' ',(0.,0.));\n#2=CARTESIAN_POINT(' ',(1.,0.));\n"
                    "#3=POLYLINE(' ',(#1,#2,#1));\n"
                    "#4=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#3);\n"
                    "#5=COMPOSITE_CURVE(' ',(#4),.F.);\n#6=ANNOTATION_FILL_AREA(' ',(#5));\n"
                    "#7=DIRECTION(' ',(0.,1.));\n#8=VECTOR(' ',#7,1.);\n"
                    "#9=ONE_DIRECTION_REPEAT_FACTOR(' ',#8);\n#10=CURVE_STYLE(' ',$,$,$);\n"
                    "#11=FILL_AREA_STYLE_HATCHING(' ',#10,#9,#1,#1,1.0E14);\n"
                    "#12=FILL_AREA_STYLE(' ',(#11));\n#13=PRESENTATION_STYLE_ASSIGNMENT((#12));\n"
                    "#14=(ANNOTATION_FILL_AREA_OCCURRENCE(#1)ANNOTATION_OCCURRENCE()"
                    "GEOMETRIC_REPRESENTATION_ITEM()REPRESENTATION_ITEM(' ')"
                    "STYLED_ITEM((#13),#6));\n"
                    "#15=DRAWING_SHEET_REVISION('FREE',(#14),$,'01');\n"),
            "not below 1e15", 14}),
    [](const ::testing::TestParamInfo<P21Case>& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

} // namespace
