#pragma once

#include "exchange/sxf/lib/Reader.h"
#include "exchange/sxf/lib/RecordFields.h"
#include "exchange/sxf/lib/Writer.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace sfctest {

// A folder of its own under the system's temporary folder, removed at the end.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    std::filesystem::path path(std::string_view name) const { return m_path / name; }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view text);

// Fails the test with the error's text when there is one.
void expectOk(const std::optional<sxf::Error>& error);

// Copies text into a text field (at most 256 bytes, as the caller ensures).
void setText(char (&field)[SXFTextFieldSize], std::string_view text);

// An SFC file with the given DATA blocks, LF line ends; the first block starts
// on line 8 (its record on line 9). Without end, the file stops after the blocks.
std::string sfcFile(std::string_view blocks, bool end = true);

// A file of the Part 21 form with the given instances, LF line ends; the first
// instance starts on line 8. Without end, the file stops after them.
std::string p21File(std::string_view instances, bool end = true);

// Every field of the record set to a value of its own kind that differs from
// the others (counts match their lists, codes are in range, areas name curves
// 1 and 2, texts are "t" and a number).
template <class Record> Record sampleRecord();

class SampleFiller {
public:
    void integer(int& value, sxf::fields::Code code)
    {
        using sxf::fields::Code;
        ++m_n;
        switch (code) {
        case Code::Layer:
        case Code::Colour:
            value = 1 + m_n % 200;
            break;
        case Code::LineType:
            value = 1 + m_n % 15;
            break;
        case Code::LineWidth:
            value = 1 + m_n % 9;
            break;
        case Code::Font:
            value = 1 + m_n % 1000;
            break;
        case Code::Component:
            value = m_n % 256;
            break;
        case Code::FigureKind:
            value = 1 + m_n % 4;
            break;
        case Code::Plain:
        case Code::Visibility:
            value = m_n;
            break;
        }
    }
    void length(double& value) { value = ++m_n * 1.5; }
    void real(double& value) { value = ++m_n * 0.25; }
    void text(char (&field)[SXFTextFieldSize], sxf::fields::Name name)
    {
        setText(field,
                name == sxf::fields::Name::PredefinedColour ? "red" : "t" + std::to_string(++m_n));
    }
    void points(int& count, std::vector<double>& xs, std::vector<double>& ys)
    {
        count = 3;
        for (int i = 0; i < count; ++i) {
            xs.push_back(++m_n * 0.5);
            ys.push_back(++m_n * -0.5);
        }
    }
    void pitches(int& segment, double (&pitch)[8])
    {
        segment = 4;
        for (int i = 0; i < segment; ++i)
            pitch[i] = ++m_n;
    }
    void hatching(Fill_area_style_hatching_StructDF& r)
    {
        r.line_count = 2;
        for (int i = 0; i < r.line_count; ++i) {
            r.line_colors[i] = 1 + i;
            r.line_types[i] = 2 + i;
            r.line_widths[i] = 3 + i;
            r.start_xs[i] = ++m_n;
            r.start_ys[i] = ++m_n;
            r.spacings[i] = ++m_n;
            r.angles[i] = 45 + i;
        }
    }
    void area(int& outline, int& count, std::vector<int>& ids)
    {
        outline = 1;
        ids = {2};
        count = 1;
    }

private:
    int m_n = 0;
};

template <class Record> Record sampleRecord()
{
    Record record{};
    SampleFiller filler;
    sxf::fields::fields(record, filler);
    return record;
}

} // namespace sfctest
