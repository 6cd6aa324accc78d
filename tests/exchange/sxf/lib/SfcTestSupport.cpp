#include "SfcTestSupport.h"

#include "exchange/sxf/lib/RecordFields.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sfctest {

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "sfc-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& path, std::string_view text)
{
    std::ofstream file(path, std::ios::binary);
    file.write(text.data(), std::streamsize(text.size()));
}

void setText(char (&field)[SXFTextFieldSize], std::string_view text)
{
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

std::string sfcFile(std::string_view blocks, bool end)
{
    std::string text = "ISO-10303-21;\n"
                       "HEADER;\n"
                       "FILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');\n"
                       "FILE_NAME('t.sfc','2026-01-01T00:00:00',('a'),('o'),'v$$3.1','t','');\n"
                       "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\n"
                       "ENDSEC;\n"
                       "DATA;\n";
    text += blocks;
    if (end)
        text += "ENDSEC;\nEND-ISO-10303-21;\n";
    return text;
}

namespace {

class Filler {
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

} // namespace

template <class Record> Record sampleRecord()
{
    Record record{};
    Filler filler;
    sxf::fields::fields(record, filler);
    return record;
}

// Every record kind the library knows.
template <class... T> void instantiate(std::variant<T...>*)
{
    (void(&sampleRecord<T>), ...);
}
template void instantiate(sxf::FeatureRecord*);
template void instantiate(sxf::TableRecord*);
template void instantiate(sxf::AssemblyRecord*);

} // namespace sfctest
